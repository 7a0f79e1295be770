// Circles and ellipses, outlined and filled, in integer arithmetic.
//
// A circle of radius R is stepped with the midpoint rule from (R, 0) with
// eight-fold symmetry. An ellipse steps a quarter of the circle of the
// larger radius L in (u, t) and scales the coordinate of the shorter axis by
// k = floor(min(rx, ry) * 65536 / L) / 65536. Every position gives point
// pairs (xc - X, y), (xc + X, y) on a row: an outline plots them, a filled
// figure also narrows the row's interior bounds to inside them and fills
// the interior row by row afterwards.
#pragma once

#include <array>
#include <climits>

#include "ext/graphics_bitmap.h"
#include "ext/graphics_coords.h"

namespace kalmir {

struct Ellipse {
  Point centre;
  int rx = 0, ry = 0;
  int larger() const { return rx > ry ? rx : ry; }
};

// The pairs of an outline: pair(y offset, half width) for each pair of
// points (xc - X, yc + y), (xc + X, yc + y), in stepping order.
template <class Pair>
void StepCircle(int r, Pair&& pair) {
  int x = r, y = 0;
  long long e = 0;
  auto emit = [&] {
    pair(y, x);
    pair(-y, x);
    pair(x, y);
    pair(-x, y);
  };
  emit();
  while (y <= x) {
    e += 2 * y + 1;
    long long e2 = e - (2 * x - 1);
    if (e2 >= 0 || -e2 < x) {
      --x;
      e = e2;
    }
    ++y;
    emit();
  }
}

template <class Pair>
void StepEllipse(int rx, int ry, Pair&& pair) {
  const int l = rx > ry ? rx : ry;
  const long long k = (long long)(rx < ry ? rx : ry) * 65536 / l;
  int u = l, t = 0;
  long long e = 0;
  auto emit = [&] {
    int x, y;
    if (rx > ry) {
      x = u;
      y = int((t * k + 32768) >> 16);
    } else {
      y = t;
      x = int(((long long)rx * 65536 + 32768 - (long long)(l - u) * k) >> 16);
    }
    pair(y, x);
    pair(-y, x);
  };
  emit();
  while (t < u) {
    e += 2 * t + 1;
    if (e > 0 && e >= u) {
      e -= 2 * u - 1;
      --u;
    }
    ++t;
    emit();
  }
  while (u > 0) {
    e -= 2 * u - 1;
    if (e < 0 && e < -t) {
      e += 2 * t + 1;
      ++t;
    }
    --u;
    emit();
  }
}

template <class Pair>
void StepOutline(int rx, int ry, Pair&& pair) {
  if (rx == ry) StepCircle(rx, pair);
  else StepEllipse(rx, ry, pair);
}

// Two bounds per screen row; kNoBound marks an empty one.
inline constexpr int kNoBound = INT_MIN;
using RowBounds = std::array<int, kScreenHeight>;

void DrawOutline(const Bitmap& bm, const PixelRect& view, const Ellipse& f, bool colour);
void DrawFilledEllipse(const Bitmap& bm, const PixelRect& view, const Ellipse& f, bool colour,
                       const FillPattern& fill);

}  // namespace kalmir
