// `circle` and `paint`: their arguments; the drawing is in graphics_circle,
// graphics_arc and graphics_paint.
#include <cstdlib>

#include "ext/graphics_arc.h"
#include "ext/graphics_arguments.h"
#include "ext/graphics_circle.h"
#include "ext/graphics_coords.h"
#include "ext/graphics_mode.h"
#include "ext/graphics_paint.h"
#include "ext/graphics_statements.h"
#include "host/error.h"
#include "value/eval.h"
#include "value/strings.h"

namespace kalmir {

namespace {

// "F" and the comma and fill value that must follow it.
FillValue EvalFilledMark(Interp& I) {
  if (TakeQuotedWord(I) != std::vector<uint8_t>{'F'}) Raise(ErrorCode::SyntaxError);
  Expect(I, tok::kComma);
  return EvalFill(I);
}

// The radius on one axis: a coordinate value, or through the window |r * s|.
int RadiusOf(Interp& I, ValueRef r, bool yAxis) {
  RequireNumber(r);
  const GraphicsWindow& w = Gfx(I).window;
  if (!w.on) return std::abs(CoordinateOf(r, I.prec.point));
  PushValue(I, r);
  PushCut(I, yAxis ? w.sy : w.sx);
  ApplyBinary(I, tok::kMul);
  int c = CoordinateOf(TopValue(I), I.prec.point);
  I.calc.Pop();
  return std::abs(c);
}

// r, (r) or (rx, ry).
void EvalRadius(Interp& I, Ellipse& f) {
  if (PeekItem(I) != tok::kOpenParen) {
    EvalExpression(I);
    f.rx = RadiusOf(I, TopValue(I), false);
    f.ry = RadiusOf(I, TopValue(I), true);
    I.calc.Pop();
    return;
  }
  ++I.tp;
  EvalExpression(I);
  if (TakeComma(I)) {
    EvalExpression(I);
    f.rx = RadiusOf(I, SecondValue(I), false);
    f.ry = RadiusOf(I, TopValue(I), true);
    I.calc.Pop();
  } else {
    f.rx = RadiusOf(I, TopValue(I), false);
    f.ry = RadiusOf(I, TopValue(I), true);
  }
  I.calc.Pop();
  Expect(I, tok::kCloseParen);
}

Direction EvalAngle(Interp& I) {
  EvalExpression(I);
  Direction d = DirectionOf(AngleOf(TopValue(I), I.prec.point));
  I.calc.Pop();
  return d;
}

}  // namespace

void CircleStatement(Interp& I) {
  EnsureGraphics(I);
  Graphics& G = Gfx(I);
  Ellipse f;
  f.centre = EvalScreenPoint(I);
  Expect(I, tok::kComma);
  EvalRadius(I, f);
  bool colour = true, arc = false, filled = false;
  Direction start, end;
  FillValue fill;
  if (TakeComma(I)) {
    if (ValueGiven(I)) colour = EvalPenColour(I);
    if (TakeComma(I)) {
      if (PeekItem(I) == tok::kQuote) {
        fill = EvalFilledMark(I);
        filled = true;
      } else {
        start = EvalAngle(I);
        Expect(I, tok::kComma);
        end = EvalAngle(I);
        arc = true;
        if (TakeComma(I)) {
          fill = EvalFilledMark(I);
          filled = true;
        }
      }
    }
  }
  if (f.larger() == 0) return;
  const Bitmap bm = ScreenBitmap(I);
  if (arc && filled) DrawSector(bm, G.view, f, start, end, colour, fill.pattern());
  else if (arc) DrawArc(bm, G.view, f, start, end, colour);
  else if (filled) DrawFilledEllipse(bm, G.view, f, colour, fill.pattern());
  else DrawOutline(bm, G.view, f, colour);
  ShowPicture(I);
}

void PaintStatement(Interp& I) {
  EnsureGraphics(I);
  Graphics& G = Gfx(I);
  const int topAtStart = I.calc.top;
  Point seed = EvalScreenPoint(I);
  FillValue tile;
  if (TakeComma(I)) {
    if (ValueGiven(I)) {
      EvalExpression(I);
      ValueRef v = TopValue(I);
      if (v.type() == kTypeString) {
        tile.isTile = true;
        tile.tile.assign(v.data(), v.data() + StringByteCount(v));
      } else {
        RequireNumber(v);   // a colour number has no effect: every set pixel bounds
      }
      I.calc.Pop();
    }
    if (TakeComma(I)) {
      EvalExpression(I);
      RequireNumber(TopValue(I));   // the border has no effect either
      I.calc.Pop();
    }
  }
  const Bitmap bm = ScreenBitmap(I);
  if (!G.view.Contains(seed.x, seed.y) || bm.Get(seed.x, seed.y)) return;
  // The records take the memory between the stack limit and the stack's
  // top slot, less the slot of a tile string.
  int freeBytes = topAtStart - 2 - (tile.isTile ? int(mm::kSlotBytes) : 0) - int(I.calc.limit);
  FillPattern pattern = tile.pattern();
  FloodFill(bm, G.view, seed, tile.isTile ? &pattern : nullptr, size_t(freeBytes > 0 ? freeBytes : 0),
            I.breakArmed);
  ShowPicture(I);
}

}  // namespace kalmir
