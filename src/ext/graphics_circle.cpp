/*
 * Turns the point pairs of StepOutline into pixels clipped to the view. The filled figure also
 * collects interior bounds for each row while stepping and fills them once the stepping has ended.
 */
#include "ext/graphics_circle.h"

#include <algorithm>

namespace kalmir {

namespace {

// The figure's box lies wholly beside the view: nothing of it shows.
bool OutsideView(const PixelRect& v, const Ellipse& f) {
  const Point c = f.centre;
  return c.x + f.rx < v.x1 || c.x - f.rx > v.x2 || c.y + f.ry < v.y1 || c.y - f.ry > v.y2;
}

}  // namespace

void DrawOutline(const Bitmap& bm, const PixelRect& view, const Ellipse& f, bool colour) {
  if (OutsideView(view, f)) return;
  const Point c = f.centre;
  StepOutline(f.rx, f.ry, [&](int dy, int half) {
    bm.Plot(c.x - half, c.y + dy, colour, view);
    bm.Plot(c.x + half, c.y + dy, colour, view);
  });
}

void DrawFilledEllipse(const Bitmap& bm, const PixelRect& view, const Ellipse& f, bool colour,
                       const FillPattern& fill) {
  RowBounds left, right;
  left.fill(kNoBound);
  right.fill(kNoBound);
  const Point c = f.centre;
  StepOutline(f.rx, f.ry, [&](int dy, int half) {
    int y = c.y + dy;
    // This also guards the index below, as the bounds have one entry per screen row.
    if (y < view.y1 || y > view.y2) return;
    int a = c.x - half, b = c.x + half;
    if (b < view.x1 || a > view.x2) return;
    int l = std::max(a + 1, view.x1), r = std::min(b - 1, view.x2);
    // Several pairs can fall on one row and the narrowest wins: centre 100 with halves 10 and 8
    // gives 93 to 107, so the fill stays off the outline.
    left[y] = left[y] == kNoBound ? l : std::max(left[y], l);
    right[y] = right[y] == kNoBound ? r : std::min(right[y], r);
    bm.Plot(a, y, colour, view);
    bm.Plot(b, y, colour, view);
  });
  for (int y = view.y1; y <= view.y2; ++y)
    if (left[y] != kNoBound && left[y] <= right[y]) bm.FillSpan(y, left[y], right[y], fill.RowByte(y));
}

}  // namespace kalmir
