/*
 * Converts values on the calculator stack into integer pixel coordinates. A point is evaluated as
 * two stacked values, x below y; each is shifted and scaled when a window is on, then rounded,
 * limited and placed in the view.
 */
#include "ext/graphics_coords.h"

#include "host/error.h"
#include "text/tokens.h"
#include "value/eval.h"

namespace kalmir {

Bitmap ScreenBitmap(Interp& I) { return Bitmap(I.mem.para(mm::kCgaSegment)); }

void RequireNumber(ValueRef v) {
  uint16_t t = v.type();
  if (!v.isZero() && t != kTypeInteger && t != kTypeReal) Raise(ErrorCode::IllegalParameter);
}

int CoordinateOf(ValueRef v, uint16_t point) {
  RequireNumber(v);
  uint16_t h = v.header();
  if (h == 0) return 0;
  unsigned len = h & kLenMask;
  uint32_t magnitude;
  if (v.isInteger()) {
    magnitude = len > 1 ? kCoordinateLimit : v.word(1);
  } else {
    unsigned intWords = len > point ? len - point : 0;
    if (intWords > 1) {
      magnitude = kCoordinateLimit;
    } else {
      magnitude = intWords ? v.word(point + 1) : 0;
      // Rounding acts on the magnitude, before the sign: 2.5 gives 3 and -2.5 gives -3. With len
      // below point the highest fraction word is absent and counts as 0.
      if (len >= point && (v.word(point) & 0x8000)) ++magnitude;   // a half or more rounds up
    }
  }
  int c = magnitude > kCoordinateLimit ? kCoordinateLimit : int(magnitude);
  return v.negative() ? -c : c;
}

int EvalCoordinate(Interp& I) {
  EvalExpression(I);
  int c = CoordinateOf(TopValue(I), I.prec.point);
  I.calc.Pop();
  return c;
}

CutNumber CutOf(ValueRef v, uint16_t point) {
  CutNumber c;
  c.header = v.header();
  c.point = point;
  // Only the two highest words are kept; PushCut restores the length from the header and puts
  // zeros below them.
  unsigned len = v.len();
  if (len >= 1) c.high = v.word(len);
  if (len >= 2) c.low = v.word(len - 1);
  return c;
}

void PushCut(Interp& I, const CutNumber& c) {
  ValueRef v = PushSlot(I);
  unsigned len = c.header & kLenMask;
  for (unsigned i = 1; i <= len; ++i) v.setWord(i, 0);
  if (len >= 1) v.setWord(len, c.high);
  if (len >= 2) v.setWord(len - 1, c.low);
  v.setHeader(c.header);
  uint16_t now = I.prec.point;
  // The current point may differ from the one stored with the cut, so a real is moved by whole
  // words to match it.
  if (v.isReal() && c.point != now) {
    if (now > c.point) ShiftUpWords(v, uint16_t(now - c.point));
    else ShiftDownWords(v, uint16_t(c.point - now));
    Normalize(v);
  }
}

void EvalPointValues(Interp& I) {
  Expect(I, tok::kOpenParen);
  EvalExpression(I);
  RequireNumber(TopValue(I));
  Expect(I, tok::kComma);
  EvalExpression(I);
  RequireNumber(TopValue(I));
  Expect(I, tok::kCloseParen);
}

int AxisCoordinate(Interp& I, ValueRef v, bool yAxis) {
  const GraphicsWindow& w = Gfx(I).window;
  if (!w.on) return CoordinateOf(v, I.prec.point);
  RequireNumber(v);
  PushValue(I, v);
  PushCut(I, yAxis ? w.wy1 : w.wx1);
  // Computes (v - origin) * scale, rounding last: 5 with origin 2 and scale 10 becomes 30.
  ApplyBinary(I, tok::kMinus);
  PushCut(I, yAxis ? w.sy : w.sx);
  ApplyBinary(I, tok::kMul);
  int c = CoordinateOf(TopValue(I), I.prec.point);
  I.calc.Pop();
  return c;
}

// In school mode y counts upward from the view's bottom row: with y2 = 199, 10 becomes 189.
Point ToScreen(const Graphics& G, bool school, Point mapped) {
  return Point{mapped.x + G.view.x1, school ? G.view.y2 - mapped.y : mapped.y + G.view.y1};
}

Point TakeScreenPoint(Interp& I) {
  Point p;
  // Both values stay stacked until both axes are done; AxisCoordinate works on a copy above them
  // and removes it.
  p.x = AxisCoordinate(I, SecondValue(I), false);
  p.y = AxisCoordinate(I, TopValue(I), true);
  I.calc.Pop();
  I.calc.Pop();
  return ToScreen(Gfx(I), I.prec.school, p);
}

Point EvalScreenPoint(Interp& I) {
  EvalPointValues(I);
  return TakeScreenPoint(I);
}

Point EvalPixelPoint(Interp& I) {
  EvalPointValues(I);
  // Neither the window nor the view's offset is applied here.
  Point p{CoordinateOf(SecondValue(I), I.prec.point), CoordinateOf(TopValue(I), I.prec.point)};
  I.calc.Pop();
  I.calc.Pop();
  return p;
}

}  // namespace kalmir
