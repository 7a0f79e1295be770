/*
 * Draws lines and boxes into a bitmap within a clip rectangle. RasterLine breaks a line into
 * horizontal or vertical runs, and the two callbacks in DrawLine clip each run and write it, solid
 * or styled. Box outlines are four such lines, while filled boxes are clipped once and handed to
 * the bitmap whole.
 */
#include "ext/graphics_line.h"

#include <algorithm>

namespace kalmir {

namespace {

inline bool StyleBit(uint16_t style, int phase) { return (style >> (15 - (phase & 15))) & 1; }

// Rounds down for negative rows too: -3 gives -2 where plain division gives -1, so the style phase
// stays continuous across row 0.
inline int FloorHalf(int v) { return v >= 0 ? v / 2 : -((1 - v) / 2); }

}  // namespace

void DrawLine(const Bitmap& bm, const PixelRect& clip, Point a, Point b, const LinePen& pen) {
  auto row = [&](int y, int x, int count, int step) {
    if (y < clip.y1 || y > clip.y2) return;
    // With step -1 the run starts at its right end: x = 10 and count = 4 cover columns 7 to 10.
    int first = x, last = x + (count - 1) * step;
    int lo = std::max(std::min(first, last), clip.x1);
    int hi = std::min(std::max(first, last), clip.x2);
    if (lo > hi) return;
    if (!pen.styled) return bm.FillSpan(y, lo, hi, pen.colour ? 0xFF : 0x00);
    for (int px = lo; px <= hi; ++px) bm.Set(px, y, StyleBit(pen.style, px));
  };
  auto column = [&](int x, int y, int count, int step) {
    if (x < clip.x1 || x > clip.x2) return;
    int phase = FloorHalf(y);
    // k also advances over clipped rows, so clipping does not shift the style.
    for (int k = 0; k < count; ++k, y += step)
      if (y >= clip.y1 && y <= clip.y2) bm.Set(x, y, pen.styled ? StyleBit(pen.style, phase + k) : pen.colour);
  };
  RasterLine(a, b, row, column);
}

void DrawBox(const Bitmap& bm, const PixelRect& clip, Point a, Point b, const LinePen& pen) {
  // Sorting the corners makes a styled box look the same whichever corner is given first.
  int left = std::min(a.x, b.x), right = std::max(a.x, b.x);
  int top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
  DrawLine(bm, clip, {left, top}, {right, top}, pen);
  DrawLine(bm, clip, {left, bottom}, {right, bottom}, pen);
  DrawLine(bm, clip, {left, top}, {left, bottom}, pen);
  DrawLine(bm, clip, {right, top}, {right, bottom}, pen);
}

void FillBox(const Bitmap& bm, const PixelRect& clip, Point a, Point b, const FillPattern& fill) {
  PixelRect r{std::max(std::min(a.x, b.x), clip.x1), std::max(std::min(a.y, b.y), clip.y1),
              std::min(std::max(a.x, b.x), clip.x2), std::min(std::max(a.y, b.y), clip.y2)};
  if (r.x1 > r.x2 || r.y1 > r.y2) return;
  bm.FillRect(r, fill);
}

}  // namespace kalmir
