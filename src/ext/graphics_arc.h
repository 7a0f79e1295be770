// Arcs and filled sectors. An angle (radians, counterclockwise on the screen
// from the positive x direction) becomes a direction (c, s) = (cos a,
// -sin a) of 15-bit fractions by a 16-bit fixed-point series; the start and
// end directions give the start and end pixels on the digital circle of the
// larger radius R, and the arc is walked from the start counterclockwise,
// one pixel per step, until the end pixel, the shorter axis of an ellipse
// scaled. A filled sector adds the two radii and fills between them and
// the arc row by row.
#pragma once

#include <cstdint>

#include "ext/graphics_bitmap.h"
#include "ext/graphics_circle.h"
#include "value/value.h"

namespace kalmir {

// An angle as a signed 16.16 fixed-point number: for a real its lowest
// integer word (15 bits) and highest fraction word, for an integer its
// lowest word; other values are "Illegal parameter".
struct FixedAngle {
  bool negative = false;
  uint32_t magnitude = 0;
};
FixedAngle AngleOf(ValueRef v, uint16_t point);

// cos a and -sin a as 15-bit fractions (32,767 is 1).
struct Direction {
  int c = 0, s = 0;
};
Direction DirectionOf(FixedAngle a);

// The pixel (X, Y), an offset from the centre, where a direction meets the
// digital circle of radius r.
Point CirclePixel(Direction d, int r);

void DrawArc(const Bitmap& bm, const PixelRect& view, const Ellipse& f, Direction start,
             Direction end, bool colour);
void DrawSector(const Bitmap& bm, const PixelRect& view, const Ellipse& f, Direction start,
                Direction end, bool colour, const FillPattern& fill);

}  // namespace kalmir
