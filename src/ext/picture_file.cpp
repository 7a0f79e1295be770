/*
 * Converts between the screen's rows and the bytes of a picture file. EncodePicture builds header
 * and data in one go; a reader first passes the header to PictureDataSize, then that many bytes to
 * DecodePicture.
 */
#include "ext/picture_file.h"

#include <cstring>

#include "host/memory.h"

namespace kalmir {

namespace {

constexpr size_t kRowDeltaBytes = kPictureImageBytes - kPictureRowBytes;
constexpr size_t kMaxRun = 256;

void ZeroRuns(const uint8_t* in, std::vector<uint8_t>& out) {
  for (size_t i = 0; i < kPictureImageBytes;) {
    uint8_t b = in[i++];
    out.push_back(b);
    if (b != 0) continue;
    size_t more = 0;
    // The count leaves out the first zero and must fit a byte. A lone zero becomes 0, 0; a run of
    // 300 becomes 0, 255, 0, 43.
    while (i < kPictureImageBytes && more < kMaxRun - 1 && in[i] == 0) {
      ++more;
      ++i;
    }
    out.push_back(uint8_t(more));
  }
}

}  // namespace

std::vector<uint8_t> EncodePicture(const uint8_t* screenRows) {
  std::vector<uint8_t> image(kPictureImageBytes, 0);
  std::memcpy(image.data(), screenRows, kPictureScreenBytes);
  std::vector<uint8_t> work = image;
  // In place from the front, each byte is still unchanged when its
  // predecessor uses it.
  for (size_t i = 0; i + 1 < kPictureImageBytes; ++i) work[i] ^= work[i + 1];
  for (size_t i = 0; i < kRowDeltaBytes; ++i) work[i] ^= work[i + kPictureRowBytes];
  std::vector<uint8_t> data;
  data.reserve(kPictureImageBytes);
  ZeroRuns(work.data(), data);
  // A data size equal to the image size is the decoder's only sign of raw storage, so compressed
  // data of exactly that length must give way too.
  if (data.size() >= kPictureImageBytes) data = image;

  std::vector<uint8_t> file(kPictureHeaderBytes, 0);
  Memory::store16(&file[0], uint16_t(kPictureImageBytes));
  Memory::store16(&file[4], uint16_t(data.size()));
  Memory::store16(&file[8], kPictureRowBytes);
  file.insert(file.end(), data.begin(), data.end());
  return file;
}

int PictureDataSize(std::span<const uint8_t> header) {
  if (header.size() < kPictureHeaderBytes) return -1;
  if (Memory::load16(&header[0]) != kPictureImageBytes ||
      Memory::load16(&header[8]) != kPictureRowBytes)
    return -1;
  return Memory::load16(&header[4]);
}

bool DecodePicture(std::span<const uint8_t> data, uint8_t* image) {
  if (data.size() == kPictureImageBytes) {
    std::memcpy(image, data.data(), kPictureImageBytes);
    return true;
  }
  size_t out = 0;
  for (size_t i = 0; i < data.size(); ++i) {
    if (out == kPictureImageBytes) return false;
    uint8_t b = data[i];
    image[out++] = b;
    if (b != 0) continue;
    if (++i == data.size()) return false;     // a zero byte without its count
    size_t more = data[i];
    // Checked against the room left before writing, so a run cannot pass the end of the image.
    if (more > kPictureImageBytes - out) return false;
    std::memset(image + out, 0, more);
    out += more;
  }
  if (out != kPictureImageBytes) return false;
  // Both passes run from the back, because each byte needs the already restored value of the byte
  // it was XORed with. The row step was applied last and is undone first.
  for (size_t i = kRowDeltaBytes; i-- > 0;) image[i] ^= image[i + kPictureRowBytes];
  for (size_t i = kPictureImageBytes - 1; i-- > 0;) image[i] ^= image[i + 1];
  return true;
}

}  // namespace kalmir
