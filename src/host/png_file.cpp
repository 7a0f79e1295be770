/*
 * Turns a one-bit-per-pixel screen image into a PNG held in memory, and writes byte blocks to
 * files. libpng hands its output to Append, which grows the vector that EncodeScreenPng returns; a
 * failure reported by libpng yields an empty vector instead.
 */
#include "host/png_file.h"

#include <png.h>

#include <cstdio>

namespace kalmir {

namespace {

void Append(png_structp png, png_bytep data, png_size_t n) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}

void NoFlush(png_structp) {}

}  // namespace

std::vector<uint8_t> EncodeScreenPng(const uint8_t* rows, Rgb background, Rgb foreground) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return {};
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return {};
  }
  // libpng reports its failures by a long jump back here.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, Append, NoFlush);
  png_set_IHDR(png, info, 640, 2 * kPngRows, 1, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // A clear bit picks entry 0, the background; a set bit picks the foreground.
  png_color palette[2] = {{background.r, background.g, background.b},
                          {foreground.r, foreground.g, foreground.b}};
  png_set_PLTE(png, info, palette, 2);
  png_write_info(png, info);
  for (int y = 0; y < kPngRows; ++y) {
    png_bytep row = const_cast<png_bytep>(rows + y * kPngRowBytes);
    png_write_row(png, row);
    png_write_row(png, row);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

bool WriteHostFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first so that the file is closed even after a short write; its result also
  // catches data that fails in the final flush.
  return std::fclose(f) == 0 && ok;
}

}  // namespace kalmir
