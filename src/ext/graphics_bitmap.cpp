/*
 * Fills spans, searches rows and copies the screen, reaching the memory through row() so that the
 * split into even and odd rows stays hidden.
 */
#include "ext/graphics_bitmap.h"

namespace kalmir {

void Bitmap::FillSpan(int y, int x1, int x2, uint8_t pattern) const {
  uint8_t* r = row(y);
  int b1 = x1 >> 3, b2 = x2 >> 3;
  // The masks protect the pixels outside the span: x1 = 3 gives head 0x1F, x2 = 9 gives tail 0xC0.
  // When both ends share a byte, only the bits in both masks change.
  uint8_t head = uint8_t(0xFF >> (x1 & 7));
  uint8_t tail = uint8_t(0xFF << (7 - (x2 & 7)));
  if (b1 == b2) {
    uint8_t m = head & tail;
    r[b1] = uint8_t((r[b1] & ~m) | (pattern & m));
    return;
  }
  r[b1] = uint8_t((r[b1] & ~head) | (pattern & head));
  if (b2 > b1 + 1) std::memset(r + b1 + 1, pattern, size_t(b2 - b1 - 1));
  r[b2] = uint8_t((r[b2] & ~tail) | (pattern & tail));
}

int Bitmap::Find(int y, int x, int limit, int step, bool value) const {
  const uint8_t* r = row(y);
  const uint8_t skip = value ? 0x00 : 0xFF;   // a byte holding no pixel of that value
  while (step > 0 ? x <= limit : x >= limit) {
    // Whole bytes without the value are passed over at once.
    if ((x & 7) == (step > 0 ? 0 : 7) && r[x >> 3] == skip) {
      int next = step > 0 ? x + 8 : x - 8;
      // A byte is skipped only when its far edge is within the limit: from x = 8 with limit 15,
      // next is 16 and the loop ends, returning 16.
      if (step > 0 ? next - 1 <= limit : next + 1 >= limit) {
        x = next;
        continue;
      }
    }
    if (((r[x >> 3] >> (7 - (x & 7))) & 1) == value) return x;
    x += step;
  }
  return limit + step;
}

void Bitmap::CopyRowsOut(uint8_t* out) const {
  for (int y = 0; y < kScreenHeight; ++y) std::memcpy(out + y * kRowBytes, row(y), kRowBytes);
}

void Bitmap::CopyRowsIn(const uint8_t* in) const {
  for (int y = 0; y < kScreenHeight; ++y) std::memcpy(row(y), in + y * kRowBytes, kRowBytes);
}

}  // namespace kalmir
