// Lines and boxes. A line whose horizontal extent M (pixels, both ends
// included) is at least its vertical extent N is drawn as one horizontal run
// per row, a steeper one as one vertical run per column: with the 16.16
// fixed-point step s = 2M/N and an accumulator starting at s, the first run
// (from the start point) has (int(acc) + 1) / 2 pixels, and each further
// run, after acc = acc + s, takes (int(acc) + 1) / 2 minus the pixels
// before it. Lines are clipped to the view pixel by pixel, so a clipped
// line keeps the pixels of the whole one.
#pragma once

#include <cstdint>

#include "ext/graphics_bitmap.h"
#include "ext/graphics_coords.h"

namespace kalmir {

// How a line's pixels are drawn: in the pen colour, or by a line style, a
// 16-bit pattern whose bits set (1) or clear (0) the pixels. In a horizontal
// run the pixel of column x takes bit 15 - (x mod 16); the k-th pixel of a
// vertical run that starts on row y0 takes bit 15 - ((y0 / 2 + k) mod 16).
struct LinePen {
  bool colour = true;
  bool styled = false;
  uint16_t style = 0;
};

// Calls row(y, xStart, count, step) for every horizontal run of the line,
// or column(x, yStart, count, step) for every vertical run of a steep one;
// each run goes from its start by `step` (+1 or -1) per pixel.
template <class Row, class Column>
void RasterLine(Point a, Point b, Row&& row, Column&& column) {
  int dx = b.x - a.x, dy = b.y - a.y;
  int stepX = dx < 0 ? -1 : 1, stepY = dy < 0 ? -1 : 1;
  int64_t m = int64_t(dx < 0 ? -dx : dx) + 1;
  int64_t n = int64_t(dy < 0 ? -dy : dy) + 1;
  bool shallow = m >= n;
  int64_t along = shallow ? m : n, across = shallow ? n : m;
  uint64_t s = (uint64_t(2 * along) << 16) / uint64_t(across);
  uint64_t acc = s;
  int64_t before = 0;
  int runStart = shallow ? a.x : a.y;
  for (int64_t k = 0; k < across; ++k, acc += s) {
    int64_t total = (int64_t(acc >> 16) + 1) / 2;
    int count = int(total - before);
    if (shallow) row(a.y + int(k) * stepY, runStart, count, stepX);
    else column(a.x + int(k) * stepX, runStart, count, stepY);
    runStart += count * (shallow ? stepX : stepY);
    before = total;
  }
}

void DrawLine(const Bitmap& bm, const PixelRect& clip, Point a, Point b, const LinePen& pen);
// The outline of the rectangle with these corners: its top, bottom, left
// and right edges, drawn as lines in that order.
void DrawBox(const Bitmap& bm, const PixelRect& clip, Point a, Point b, const LinePen& pen);
// The rectangle with these corners filled, clipped.
void FillBox(const Bitmap& bm, const PixelRect& clip, Point a, Point b, const FillPattern& fill);

}  // namespace kalmir
