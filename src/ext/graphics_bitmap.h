// The graphics screen as the drawing routines see it: 640 x 200 pixels of one
// bit in the CGA memory of the image, 80 bytes a row, bit 7 of a byte the
// leftmost pixel. Even rows lie from offset 0, odd rows from 0x2000, so that
// row y starts at (y & 1) * 0x2000 + (y / 2) * 80.
//
// A fill pattern is one byte per screen row: a colour (0x00 clear, 0xFF set)
// or a row of a tile, taken as it stands for the eight pixels of each byte
// column, so tiles line up with the screen's columns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kalmir {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 200;
inline constexpr int kRowBytes = 80;
inline constexpr uint32_t kCgaBytes = 0x4000;      // both banks
inline constexpr uint16_t kOddBank = 0x2000;

// A rectangle of pixels, both corners included.
struct PixelRect {
  int x1 = 0, y1 = 0, x2 = kScreenWidth - 1, y2 = kScreenHeight - 1;
  bool Contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
  int width() const { return x2 - x1 + 1; }
  int height() const { return y2 - y1 + 1; }
};

inline constexpr PixelRect kWholeScreen{};

// What fills a span: a colour, or a tile whose bytes are successive pixel
// rows repeated downward (screen row r uses byte r mod length).
struct FillPattern {
  uint8_t colour = 0xFF;            // the byte of every row when there is no tile
  const uint8_t* tile = nullptr;
  size_t tileLength = 0;

  static FillPattern Colour(bool set) { return FillPattern{uint8_t(set ? 0xFF : 0x00)}; }
  // The byte pattern of a colour number c: not(c - 1), so that 0 clears,
  // 1 sets and other numbers give partly set rows.
  static FillPattern ColourNumber(unsigned c) { return FillPattern{uint8_t(~(c - 1))}; }
  static FillPattern Tile(const uint8_t* bytes, size_t n) {
    return n ? FillPattern{0, bytes, n} : Colour(false);
  }
  uint8_t RowByte(int y) const { return tile ? tile[size_t(y) % tileLength] : colour; }
};

class Bitmap {
 public:
  explicit Bitmap(uint8_t* cga) : base_(cga) {}

  uint8_t* row(int y) const { return base_ + ((y & 1) ? kOddBank : 0) + (y >> 1) * kRowBytes; }
  bool Get(int x, int y) const { return (row(y)[x >> 3] >> (7 - (x & 7))) & 1; }
  void Set(int x, int y, bool on) const {
    uint8_t bit = uint8_t(0x80 >> (x & 7));
    uint8_t& b = row(y)[x >> 3];
    b = on ? uint8_t(b | bit) : uint8_t(b & ~bit);
  }
  // A pixel that may lie anywhere: drawn only inside `clip`.
  void Plot(int x, int y, bool on, const PixelRect& clip) const {
    if (clip.Contains(x, y)) Set(x, y, on);
  }

  // Columns x1..x2 of row y (on the screen, x1 <= x2) take the pattern byte:
  // each pixel becomes the bit of its column.
  void FillSpan(int y, int x1, int x2, uint8_t pattern) const;
  // The same, clipped to `clip` (nothing when the span lies outside it or
  // ends left of its start).
  void FillSpanClipped(int y, int x1, int x2, const FillPattern& fill, const PixelRect& clip) const {
    if (y < clip.y1 || y > clip.y2) return;
    if (x1 < clip.x1) x1 = clip.x1;
    if (x2 > clip.x2) x2 = clip.x2;
    if (x1 <= x2) FillSpan(y, x1, x2, fill.RowByte(y));
  }
  void FillRect(const PixelRect& r, const FillPattern& fill) const {
    for (int y = r.y1; y <= r.y2; ++y) FillSpan(y, r.x1, r.x2, fill.RowByte(y));
  }
  // The first pixel of row y whose bit is `value`, from x toward `step` (+1
  // or -1) up to and including `limit`; limit + step when there is none.
  int Find(int y, int x, int limit, int step, bool value) const;

  void Clear() const { std::memset(base_, 0, kCgaBytes); }
  // The 200 rows top to bottom, 80 bytes each, into `out` (16,000 bytes), and back.
  void CopyRowsOut(uint8_t* out) const;
  void CopyRowsIn(const uint8_t* in) const;

 private:
  uint8_t* base_;
};

}  // namespace kalmir
