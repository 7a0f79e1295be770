// Coordinates: how the values a statement gives become screen pixels.
//
// A coordinate value is a number (an integer or a real; a string, rational
// or complex value is "Illegal parameter") rounded to the nearest integer,
// halves away from zero, and clamped to -10,000..10,000. With a window on,
// a point (x, y) is mapped first: x becomes the coordinate of (x - wx1) * sx
// and y of (y - wy1) * sy, computed with the interpreter's own arithmetic.
// Then the view origin is added: x + x1, and y + y1, or in school mode
// y2 - y, so that y grows upward from the view's bottom.
#pragma once

#include <cstdint>

#include "ext/graphics_state.h"
#include "value/interp.h"
#include "value/value.h"

namespace kalmir {

inline Graphics& Gfx(Interp& I) { return *I.graphics; }
Bitmap ScreenBitmap(Interp& I);

inline constexpr int kCoordinateLimit = 10000;

struct Point {
  int x = 0, y = 0;
};

// "Illegal parameter" unless v is an integer or a real.
void RequireNumber(ValueRef v);
// The coordinate value of a number.
int CoordinateOf(ValueRef v, uint16_t point);
// Evaluates an expression (ended by "," or ")", not consumed) as a coordinate value.
int EvalCoordinate(Interp& I);

// A number kept by the window, and pushed back as a value at the POINT in force now.
CutNumber CutOf(ValueRef v, uint16_t point);
void PushCut(Interp& I, const CutNumber& c);

// `(x, y)` at the TextPointer: both values pushed ("Syntax error" for a
// missing parenthesis or comma).
void EvalPointValues(Interp& I);
// The coordinate on one axis of the value v, through the window when it is
// on (v itself is left as it is).
int AxisCoordinate(Interp& I, ValueRef v, bool yAxis);
// A point as the statements take it: `(x, y)` read, mapped through the
// window, and placed in the view.
Point EvalScreenPoint(Interp& I);
// The same for the two values on top of the stack (x above y), which are popped.
Point TakeScreenPoint(Interp& I);
// The view origin added to a mapped point.
Point ToScreen(const Graphics& G, bool school, Point mapped);
// `(x, y)` as plain coordinate values, neither mapped nor placed in the
// view (`view` takes screen pixels; `get` and `put` pixels from the view's
// top left).
Point EvalPixelPoint(Interp& I);

}  // namespace kalmir
