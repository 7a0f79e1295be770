/*
 * Carries out the graphics statements: their arguments are read from the program at I.tp, the
 * shared state behind Gfx (view, window, last point, text settings) is updated, and drawing goes
 * into the bitmap from ScreenBitmap. Graphics mode must be on before that state is used, so the
 * statements call EnsureGraphics or EnterGraphics first; the two palette entry points at the end
 * do not. Lines, rolling, put and text work inside the current view. A window's scale is computed
 * from the view in force, which is why setting a new view turns the window off.
 */
#include "ext/graphics_statements.h"

#include <algorithm>

#include "ext/graphics_arguments.h"
#include "ext/graphics_coords.h"
#include "ext/graphics_line.h"
#include "ext/graphics_mode.h"
#include "ext/graphics_text.h"
#include "host/error.h"
#include "text/tokens.h"
#include "value/eval.h"
#include "value/print.h"
#include "value/strings.h"

namespace kalmir {

namespace {

constexpr int kMaxTextSize = 32;

// ---- screen --------------------------------------------------------------------------

void TakePlanes(Interp& I) {
  Graphics& G = Gfx(I);
  // Both numbers are optional and only their low bit counts, so 3 selects 1. An empty position
  // keeps the old setting: `, , 1` changes the visible page alone.
  if (!TakeComma(I)) return;
  if (ValueGiven(I)) G.planeMask = uint8_t(EvalWord(I) & 1);
  if (!TakeComma(I)) return;
  if (ValueGiven(I)) G.visiblePage = uint8_t(EvalWord(I) & 1);
}

// ---- view ------------------------------------------------------------------------------

// The view must hold graphics text: half its width the glyph width and the
// advance, its height the glyph height and the line height.
bool HoldsText(const GraphicsTextState& t, const PixelRect& v) {
  int half = v.width() / 2;
  return half >= t.glyphWidth && half >= t.advance && v.height() >= t.glyphHeight &&
         v.height() >= t.lineHeight;
}

// Raise does not return, so the view is reset first. A rectangle refused here leaves the reset
// view in force, not the one set before.
[[noreturn]] void BadView(Graphics& G) {
  ResetView(G);
  Raise(ErrorCode::IllegalParameter);
}

// ---- line ------------------------------------------------------------------------------

enum class BoxKind { None, Outline, Filled };

struct LineArguments {
  LinePen pen;
  BoxKind kind = BoxKind::None;
  // Tells a missing fill from a given one; without a fill, LineStatement fills the box with the
  // pen colour.
  bool fillGiven = false;
  FillValue fill;
};

// After the end point: [, [colour][, kind[, tile or style]]].
LineArguments EvalLineArguments(Interp& I) {
  LineArguments a;
  if (!TakeComma(I)) return a;
  if (ValueGiven(I)) a.pen.colour = EvalPenColour(I);
  if (!TakeComma(I)) return a;
  // A quoted kind decides what the last argument means: a tile for BF, a line style for B.
  if (PeekItem(I) == tok::kQuote) {
    std::vector<uint8_t> kind = TakeQuotedWord(I);
    if (kind == std::vector<uint8_t>{'B'}) a.kind = BoxKind::Outline;
    else if (kind == std::vector<uint8_t>{'B', 'F'}) a.kind = BoxKind::Filled;
    else Raise(ErrorCode::SyntaxError);
    if (!TakeComma(I)) return a;
    if (a.kind == BoxKind::Filled) {
      a.fill = EvalFill(I);
      a.fillGiven = true;
    } else {
      a.pen.styled = true;
      a.pen.style = EvalLineStyle(I);
    }
    return a;
  }
  // A style in the kind's place, or after an empty kind position.
  TakeComma(I);
  a.pen.styled = true;
  a.pen.style = EvalLineStyle(I);
  return a;
}

// ---- gsize -----------------------------------------------------------------------------

// One gsize value: a non-negative one-word integer ("Syntax error") not
// above 32 ("Illegal parameter").
int EvalTextSize(Interp& I) {
  EvalExpression(I);
  WordResult w = ValueAsWord(TopValue(I));
  // The word is already held in w, so the stack slot can be released before either error is
  // raised.
  I.calc.Pop();
  if (!w.ok) Raise(ErrorCode::SyntaxError);
  if (w.value > kMaxTextSize) Raise(ErrorCode::IllegalParameter);
  return w.value;
}

}  // namespace

void ScreenStatement(Interp& I) {
  Graphics& G = Gfx(I);
  if (AtStatementEnd(PeekItem(I))) return EnterGraphics(I);
  // A leading comma means no mode was given: only the planes change, while palette and view stay
  // as they are. With a mode, both are set afresh after the planes have been read.
  bool leadingComma = PeekItem(I) == tok::kComma;
  if (leadingComma) {
    EnsureGraphics(I);
  } else {
    EvalExpression(I);            // the mode: checked, then ignored
    RequireNumber(TopValue(I));
    I.calc.Pop();
    EnterGraphics(I);
  }
  TakePlanes(I);
  if (!leadingComma) {
    LoadPalette(I);
    ResetView(G);
  }
  ShowPicture(I);
}

void ViewStatement(Interp& I) {
  EnsureGraphics(I);
  Graphics& G = Gfx(I);
  if (AtStatementEnd(PeekItem(I))) return ResetView(G);
  Point a = EvalPixelPoint(I);
  Expect(I, tok::kMinus);
  Point b = EvalPixelPoint(I);
  bool fillGiven = false, fill = false, borderGiven = false, border = false;
  if (TakeComma(I)) {
    if (ValueGiven(I)) {
      fillGiven = true;
      fill = EvalPenColour(I);
    }
    if (TakeComma(I)) {
      borderGiven = true;
      border = EvalPenColour(I);
    }
  }
  // A left or top edge off the screen is refused too: nothing could be drawn there.
  if (a.x < 0 || a.y < 0 || a.x >= kScreenWidth - 1 || a.y >= kScreenHeight - 1) BadView(G);
  // Only the right and bottom edges are cut to the screen. An end point left of or above the start
  // gives a negative difference and fails the size test below, where 17 is the smallest difference
  // accepted.
  PixelRect v{a.x, a.y, std::min(b.x, kScreenWidth - 1), std::min(b.y, kScreenHeight - 1)};
  if (v.x2 - v.x1 < 17 || v.y2 - v.y1 < 17) BadView(G);
  // School mode counts rows from the bottom, so the edges swap roles: on a screen of 200 rows, 10
  // to 50 becomes 149 to 189, and y1 stays the upper edge.
  if (I.prec.school) v = PixelRect{v.x1, kScreenHeight - 1 - v.y2, v.x2, kScreenHeight - 1 - v.y1};
  const Bitmap bm = ScreenBitmap(I);
  if (fillGiven) bm.FillRect(v, FillPattern::Colour(fill));
  if (borderGiven) {
    LinePen pen{border};
    // The border runs one pixel outside the view, so later drawing in the view does not touch it.
    // It is clipped to the screen, and a side that falls beyond the edge is not seen.
    DrawBox(bm, kWholeScreen, {v.x1 - 1, v.y1 - 1}, {v.x2 + 1, v.y2 + 1}, pen);
  }
  // Fill and border are already in the bitmap here, so the picture is shown before the error. The
  // text sizes go back to their defaults and G.view keeps its old value.
  if (!HoldsText(G.text, v)) {
    G.text.ResetSize();
    ShowPicture(I);
    Raise(ErrorCode::IllegalParameter);
  }
  G.view = v;
  G.window.on = false;
  ShowPicture(I);
}

void WindowStatement(Interp& I) {
  EnsureGraphics(I);
  Graphics& G = Gfx(I);
  EvalPointValues(I);
  Expect(I, tok::kMinus);
  EvalPointValues(I);
  const uint16_t p = I.prec.point;
  GraphicsWindow w;
  // The four values are still stacked in the order they were read, the first x deepest. They are
  // cut to the current point precision before the scales are derived, so scales and stored corners
  // agree.
  w.wx1 = CutOf(ValueRef(I.mem.ds(I.calc.above(3))), p);
  w.wy1 = CutOf(ValueRef(I.mem.ds(I.calc.above(2))), p);
  w.wx2 = CutOf(SecondValue(I), p);
  w.wy2 = CutOf(TopValue(I), p);
  for (int k = 0; k < 4; ++k) I.calc.Pop();
  // sx = (x2 - x1) / (wx2 - wx1), sy likewise, with the numbers as kept.
  auto scale = [&](int pixels, const CutNumber& from, const CutNumber& to) {
    // Operands go on in the order pixels, to, from: the minus leaves to - from on top, and the
    // division then yields pixels / (to - from). A pixel span of 639 over a window from 0 to 10
    // gives 63.9.
    SetSmallInt(PushSlot(I), uint16_t(pixels));
    PushCut(I, to);
    PushCut(I, from);
    ApplyBinary(I, tok::kMinus);
    ApplyBinary(I, tok::kDiv);
    CutNumber s = CutOf(TopValue(I), p);
    I.calc.Pop();
    return s;
  };
  w.sx = scale(G.view.x2 - G.view.x1, w.wx1, w.wx2);
  w.sy = scale(G.view.y2 - G.view.y1, w.wy1, w.wy2);
  w.on = true;
  // Stored only when complete, so an error raised while evaluating or scaling leaves the previous
  // window in force.
  G.window = w;
}

void PsetStatement(Interp& I) {
  EnsureGraphics(I);
  Graphics& G = Gfx(I);
  Point p = EvalScreenPoint(I);
  bool colour = true;
  if (TakeComma(I)) colour = EvalPenColour(I);
  // The last point moves even when the pixel is off the screen, since a later `line` may start
  // from it. The limit here is the whole screen, not the view.
  G.lastX = p.x;
  G.lastY = p.y;
  if (kWholeScreen.Contains(p.x, p.y)) ScreenBitmap(I).Set(p.x, p.y, colour);
  ShowPicture(I);
}

void LineStatement(Interp& I) {
  EnsureGraphics(I);
  Graphics& G = Gfx(I);
  Point a{G.lastX, G.lastY};
  // A minus sign in first place means the start point was left out, and the line continues from
  // the last point saved above.
  if (PeekItem(I) == tok::kMinus) {
    ++I.tp;
  } else {
    a = EvalScreenPoint(I);
    Expect(I, tok::kMinus);
  }
  Point b = EvalScreenPoint(I);
  // The end point becomes the new last point before the remaining arguments are read, so an error
  // in those still leaves it moved.
  G.lastX = b.x;
  G.lastY = b.y;
  LineArguments args = EvalLineArguments(I);
  const Bitmap bm = ScreenBitmap(I);
  switch (args.kind) {
    case BoxKind::None:
      DrawLine(bm, G.view, a, b, args.pen);
      break;
    case BoxKind::Outline:
      DrawBox(bm, G.view, a, b, args.pen);
      break;
    case BoxKind::Filled: {
      DrawBox(bm, G.view, a, b, args.pen);
      FillPattern inside = args.fillGiven ? args.fill.pattern() : FillPattern::Colour(args.pen.colour);
      int left = std::min(a.x, b.x), right = std::max(a.x, b.x);
      int top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
      // The outline is drawn with the pen, so the fill covers only what lies strictly inside it.
      // Corners (10, 10) and (12, 12) leave the single pixel (11, 11); a difference below 2 leaves
      // no interior.
      if (right - left >= 2 && bottom - top >= 2)
        FillBox(bm, G.view, {left + 1, top + 1}, {right - 1, bottom - 1}, inside);
      break;
    }
  }
  ShowPicture(I);
}

void GprintStatement(Interp& I) {
  EnsureGraphics(I);
  uint16_t start = uint16_t(I.tp - 2);   // the prefix and the token
  try {
    PrintToDevices(I, start, kDevGraphics);
  } catch (...) {
    // Characters drawn before the error are shown before it is passed on.
    ShowPicture(I, true);
    throw;
  }
  ShowPicture(I);
}

void GlocateStatement(Interp& I) {
  EnsureGraphics(I);
  Graphics& G = Gfx(I);
  GraphicsTextState& t = G.text;
  // An omitted coordinate keeps the cursor where it is; a given one is clamped into the view.
  if (ValueGiven(I)) t.x = std::clamp(EvalCoordinate(I), 0, G.view.width() - 1);
  if (TakeComma(I) && ValueGiven(I)) {
    int y = std::clamp(EvalCoordinate(I), 0, G.view.height() - 1);
    // School mode measures y upwards from the view's bottom row and places the glyph above that
    // row. In a view 200 high with 16-row glyphs, y = 0 gives 183 and y = 199 gives -16, where
    // DrawGlyph clips the character away.
    t.y = I.prec.school ? G.view.height() - 1 - y - t.glyphHeight : y;
  }
}

void GsizeStatement(Interp& I) {
  EnsureGraphics(I);
  Graphics& G = Gfx(I);
  GraphicsTextState& t = G.text;
  if (AtStatementEnd(PeekItem(I))) return t.ResetSize();
  const int width = G.view.width(), height = G.view.height();
  // The five values are positional: an empty position keeps its setting, and the first missing
  // comma ends the list. Each value takes effect as soon as it is read, so an error in a later one
  // does not undo those before it.
  for (int k = 0; k < 5; ++k) {
    if (k > 0 && !TakeComma(I)) break;
    if (!ValueGiven(I)) continue;
    int v = EvalTextSize(I);
    switch (k) {
      case 0: {
        // Glyphs are scaled by whole factors of the 8-pixel font, so the width is rounded down to
        // a multiple of 8: 20 becomes 16, and anything below 8 selects the default.
        int w = v / 8 * 8;
        if (w == 0) w = GraphicsTextState::kDefaultSize;
        if (2 * w - 1 > width) Raise(ErrorCode::IllegalParameter);
        t.glyphWidth = w;
        break;
      }
      case 1: {
        // Heights go in steps of 16, and the script offset follows the height: 20 becomes 16 with
        // an offset of 8 + 2 - 1 = 9.
        int h = v / 16 * 16;
        if (h > height) Raise(ErrorCode::IllegalParameter);
        t.glyphHeight = h == 0 ? GraphicsTextState::kDefaultSize : h;
        t.scriptOffset = h == 0 ? GraphicsTextState::kDefaultScriptOffset : h / 2 + h / 8 - 1;
        break;
      }
      case 2:
        if (2 * v - 1 > width) Raise(ErrorCode::IllegalParameter);
        t.advance = v;
        break;
      case 3:
        if (v > height) Raise(ErrorCode::IllegalParameter);
        t.lineHeight = v;
        break;
      case 4:
        t.scriptMode = v != 0;
        break;
    }
  }
}

void GcolorStatement(Interp& I) {
  EnsureGraphics(I);
  Graphics& G = Gfx(I);
  EvalExpression(I);
  ValueRef v = TopValue(I);
  WordResult w = ValueAsWord(v);
  if (w.ok) {
    G.text.colour = uint8_t(w.value);
  } else {
    // Anything else draws transparently.
    uint8_t low = (v.isInteger() && v.len() == 1) ? uint8_t(v.word(1)) : 1;
    G.text.colour = uint8_t(low | GraphicsTextState::kTransparent);
  }
  I.calc.Pop();
  I.con.keyLabelAttribute = uint8_t(G.text.colour | GraphicsTextState::kTransparent);
  I.con.DrawKeyLine();
  ShowPicture(I);
}

void RollStatement(Interp& I) {
  EnsureGraphics(I);
  Graphics& G = Gfx(I);
  int dy = 0, dx = 0;
  if (ValueGiven(I)) dy = EvalCoordinate(I);
  if (TakeComma(I) && ValueGiven(I)) dx = EvalCoordinate(I);
  // RollView clears the whole view once the distance reaches its size, so clamping larger
  // distances changes nothing on the screen.
  dy = std::clamp(dy, -G.view.height(), G.view.height());
  dx = std::clamp(dx, -G.view.width(), G.view.width());
  RollView(ScreenBitmap(I), G.view, dy, dx);
  ShowPicture(I);
}

void PutCommand(Interp& I) {
  EnsureGraphics(I);
  Graphics& G = Gfx(I);
  Point at = EvalPixelPoint(I);
  Expect(I, tok::kEq);
  EvalExpression(I);
  ValueRef v = TopValue(I);
  if (v.type() != kTypeString) Raise(ErrorCode::IllegalParameter);
  const uint8_t* s = v.data();
  size_t n = StringByteCount(v);
  // The string starts with two 16-bit words, width and height. This test also keeps n - 4 below
  // from wrapping around.
  if (n < 4) Raise(ErrorCode::IllegalParameter);
  int width = Memory::load16(s), height = Memory::load16(s + 2);
  // Rows are padded to whole bytes: a width of 10 takes 2 bytes per row. The full size is checked
  // before the first pixel is drawn, so a short string draws nothing.
  size_t rowBytes = (size_t(width) + 7) / 8;
  if (rowBytes * size_t(height) > n - 4) Raise(ErrorCode::IllegalParameter);
  const Bitmap bm = ScreenBitmap(I);
  const int left = G.view.x1 + at.x, top = G.view.y1 + at.y;
  for (int r = 0; r < height; ++r) {
    const uint8_t* row = s + 4 + size_t(r) * rowBytes;
    for (int c = 0; c < width; ++c)
      bm.Plot(left + c, top + r, (row[c >> 3] >> (7 - (c & 7))) & 1, G.view);
  }
  // The row pointers refer to the stacked string, so it is popped only after the last row is
  // drawn.
  I.calc.Pop();
  ShowPicture(I);
}

void ColorPaletteForm(Interp& I) {
  Expect(I, tok::kOpenParen);
  uint16_t n = EvalWord(I);
  Expect(I, tok::kComma);
  uint16_t c = EvalWord(I);
  Expect(I, tok::kCloseParen);
  // Register 16 is still accepted. The check comes after the closing parenthesis, so a malformed
  // form is reported before a number out of range.
  if (n > 16) Raise(ErrorCode::IllegalParameter);
  SetPaletteRegister(I, n, uint8_t(c));
}

void ResetGraphicsColours(Interp& I) {
  if (GraphicsModeOn(I)) LoadPalette(I);
}

}  // namespace kalmir
