/*
 * Draws characters into the graphics bitmap by two separate routes. GraphicsTextDevice takes one
 * byte at a time, runs it through a small state machine for script marks, and draws at the cursor
 * in Gfx(I).text, wrapping and rolling inside the view. ConsoleTextMirror follows changes to the
 * console's text screen and repeats them as 8 x 8 cells at fixed places, without regard to the
 * view. Both use the same font, and RollView also serves the `roll` statement.
 */
#include "ext/graphics_text.h"

#include <algorithm>
#include <cstring>

#include "ext/graphics_coords.h"
#include "ext/graphics_font.h"
#include "value/interp.h"

namespace kalmir {

namespace {

constexpr int kTextColumns = 80;   // the text cells the graphics screen has room for
constexpr int kTextRows = 25;
constexpr int kCell = 8;

// Copies columns x1..x2 of row `from` to row `to`.
void CopyRowSpan(const Bitmap& bm, int to, int from, int x1, int x2) {
  // When the span covers whole bytes, the row is copied bytewise: columns 8 to 31 are bytes 1 to
  // 3. Other spans share their edge bytes with pixels outside, which must stay unchanged, and go
  // pixel by pixel.
  if ((x1 & 7) == 0 && (x2 & 7) == 7) {
    std::memmove(bm.row(to) + (x1 >> 3), bm.row(from) + (x1 >> 3), size_t((x2 - x1 + 1) >> 3));
    return;
  }
  for (int x = x1; x <= x2; ++x) bm.Set(x, to, bm.Get(x, from));
}

// Moves row y's columns x1..x2 left by dx (right when negative), clearing
// what is uncovered.
void ShiftRowSpan(const Bitmap& bm, int y, int x1, int x2, int dx) {
  // The copy runs towards the side the pixels come from, so none is overwritten before it is read.
  // With columns 0 to 9 and dx = 3, columns 0 to 6 are filled from 3 to 9, and 7 to 9 are cleared.
  if (dx > 0) {
    for (int x = x1; x + dx <= x2; ++x) bm.Set(x, y, bm.Get(x + dx, y));
    bm.FillSpan(y, std::max(x1, x2 - dx + 1), x2, 0x00);
  } else {
    for (int x = x2; x + dx >= x1; --x) bm.Set(x, y, bm.Get(x + dx, y));
    bm.FillSpan(y, x1, std::min(x2, x1 - dx - 1), 0x00);
  }
}

}  // namespace

void DrawGlyph(const Bitmap& bm, const PixelRect& view, const GraphicsTextState& t, int x, int y,
               uint8_t c) {
  const auto& glyph = GlyphFont()[c];
  const int hs = t.glyphWidth / kCell, vs = t.glyphHeight / kCell;
  const bool transparent = (t.colour & GraphicsTextState::kTransparent) != 0;
  const bool colour = (t.colour & 1) != 0;
  const int left = view.x1 + x, top = view.y1 + y;
  for (int r = 0; r < kCell * vs; ++r) {
    int py = top + r;
    if (py < view.y1 || py > view.y2) continue;
    // Each font row is repeated vs times and each font column hs times: at twice the height, rows
    // 0 and 1 both come from font row 0.
    uint8_t bits = glyph[r / vs];
    for (int col = 0; col < kCell * hs; ++col) {
      int px = left + col;
      if (px < view.x1 || px > view.x2) continue;
      bool on = (bits >> (7 - col / hs)) & 1;
      if (transparent) {
        // Transparent text only sets pixels, so with colour 0 it draws nothing. Opaque text writes
        // the whole cell, and colour 0 blanks it.
        if (on && colour) bm.Set(px, py, true);
      } else {
        bm.Set(px, py, on && colour);
      }
    }
  }
}

void RollView(const Bitmap& bm, const PixelRect& v, int dy, int dx) {
  if (dy != 0) {
    if (std::abs(dy) >= v.height()) {
      bm.FillRect(v, FillPattern::Colour(false));
    } else if (dy > 0) {
      // Rolling up copies from the top row down and rolling down from the bottom row up, so each
      // source row is read before it is replaced.
      for (int y = v.y1; y + dy <= v.y2; ++y) CopyRowSpan(bm, y, y + dy, v.x1, v.x2);
      bm.FillRect({v.x1, v.y2 - dy + 1, v.x2, v.y2}, FillPattern::Colour(false));
    } else {
      for (int y = v.y2; y + dy >= v.y1; --y) CopyRowSpan(bm, y, y + dy, v.x1, v.x2);
      bm.FillRect({v.x1, v.y1, v.x2, v.y1 - dy - 1}, FillPattern::Colour(false));
    }
  }
  if (dx != 0) {
    if (std::abs(dx) >= v.width()) return bm.FillRect(v, FillPattern::Colour(false));
    for (int y = v.y1; y <= v.y2; ++y) ShiftRowSpan(bm, y, v.x1, v.x2, dx);
  }
}

// ---- Graphics text ----------------------------------------------------------------------

bool GraphicsTextDevice::Write(uint8_t c) {
  const bool script = I_.con.stringText && Gfx(I_).text.scriptMode;
  // Script marks count only inside strings with script mode on. Any other byte drops a mark or
  // group still open, so it cannot affect text after the string.
  if (!script) {
    mode_ = Mode::Plain;
    joinPending_ = false;
    if (c < 0x20) Control(c);
    else Printable(c, 0);
    return true;
  }
  switch (mode_) {
    case Mode::Plain:
      if (c == '\\') {
        mode_ = Mode::Escape;
      } else if (c == '^' || c == '_') {
        StartScript(c == '^' ? 1 : -1);
        mode_ = Mode::ScriptNext;
      } else {
        joinPending_ = false;
        if (c < 0x20) Control(c);
        else Printable(c, 0);
      }
      break;
    case Mode::Escape:
      // The escaped character is drawn as a glyph whatever its code, so \^ shows the caret itself.
      mode_ = Mode::Plain;
      joinPending_ = false;
      Printable(c, 0);
      break;
    case Mode::ScriptNext:
      if (c == '{') {
        mode_ = Mode::ScriptGroup;
      } else if (c == '\\') {
        mode_ = Mode::ScriptEscape;
      } else {
        // Without a brace the script is one character long: in x^2y only the 2 is raised.
        Printable(c, direction_);
        EndScript();
      }
      break;
    case Mode::ScriptEscape:
      Printable(c, direction_);
      EndScript();
      break;
    case Mode::ScriptGroup:
      // Inside a group, ^ and _ are drawn like other characters; scripts do not nest.
      if (c == '}') EndScript();
      else if (c == '\\') mode_ = Mode::GroupEscape;
      else if (c < 0x20) Control(c);
      else Printable(c, direction_);
      break;
    case Mode::GroupEscape:
      Printable(c, direction_);
      mode_ = Mode::ScriptGroup;
      break;
  }
  return true;
}

void GraphicsTextDevice::StartScript(int direction) {
  // In x^2_i the subscript goes back to where the 2 began, so the two stand one above the other. A
  // second script in the same direction continues to the right instead.
  if (joinPending_ && joinDirection_ == -direction) Gfx(I_).text.x = joinX_;
  joinPending_ = false;
  direction_ = direction;
  scriptFirst_ = true;
}

void GraphicsTextDevice::EndScript() {
  mode_ = Mode::Plain;
  // scriptFirst_ is still set when nothing was drawn, as in ^{}; there is then no start position
  // to go back to.
  if (scriptFirst_) return;   // an empty script
  joinPending_ = true;
  joinDirection_ = direction_;
  joinX_ = scriptStartX_;
}

void GraphicsTextDevice::Control(uint8_t c) {
  Graphics& G = Gfx(I_);
  GraphicsTextState& t = G.text;
  switch (c) {
    case 0x0D:
      t.x = 0;
      break;
    case 0x0A:
      t.y += t.lineHeight;
      break;
    case 0x09: {
      int step = 8 * t.advance;
      // `gsize` accepts an advance of 0, which would divide by zero here. With an advance of 8 the
      // stops are 64 apart, and x = 64 moves on to 128.
      if (step > 0) t.x = (t.x / step + 1) * step;
      break;
    }
    case 0x19: {
      PixelRect r{G.view.x1 + t.x, G.view.y1 + t.y, G.view.x2, G.view.y1 + t.y + t.lineHeight - 1};
      // The cursor can lie outside the view, for instance above it after `glocate` in school mode,
      // so the strip to clear is cut to the view and skipped when empty.
      r.x1 = std::max(r.x1, G.view.x1);
      r.y1 = std::max(r.y1, G.view.y1);
      r.y2 = std::min(r.y2, G.view.y2);
      if (r.x1 <= r.x2 && r.y1 <= r.y2) ScreenBitmap(I_).FillRect(r, FillPattern::Colour(false));
      break;
    }
    default:
      break;   // other control codes do nothing
  }
}

void GraphicsTextDevice::Printable(uint8_t c, int raise) {
  Graphics& G = Gfx(I_);
  GraphicsTextState& t = G.text;
  const Bitmap bm = ScreenBitmap(I_);
  // Wrapping and rolling happen before a character is drawn, not after, so text that exactly fills
  // the last line does not roll the view until more follows.
  if (t.x + t.glyphWidth > G.view.width()) {
    t.x = 0;
    t.y += t.lineHeight;
  }
  if (t.y + t.glyphHeight > G.view.height()) {
    RollView(bm, G.view, t.lineHeight, 0);
    t.y -= t.lineHeight;
  }
  // Recorded after a possible wrap, so a joined script returns to where this one was really drawn.
  if (raise != 0 && scriptFirst_) {
    scriptStartX_ = t.x;
    scriptFirst_ = false;
  }
  int y = t.y;
  if (raise > 0) y -= t.scriptOffset;
  // A subscript is lowered only as far as the view has room, and never raised above its line. With
  // height 200, glyph height 16, offset 9 and y = 180 it lands on 184, not 189.
  if (raise < 0) y = std::min(y + t.scriptOffset, std::max(y, G.view.height() - t.glyphHeight));
  DrawGlyph(bm, G.view, t, t.x, y, c);
  t.x += t.advance;
}

// ---- Console text -----------------------------------------------------------------------

void ConsoleTextMirror::CellsWritten(int first, int last) {
  const Screen& screen = I_.con.screen();
  const int w = screen.width();
  const Bitmap bm = ScreenBitmap(I_);
  const FontTable& font = GlyphFont();
  for (int i = first; i <= last; ++i) {
    int col = i % w, row = i / w;
    if (col >= kTextColumns || row >= kTextRows) continue;
    uint16_t cell = screen.cell(col, row);
    uint8_t attr = uint8_t(cell >> 8);
    const auto& glyph = font[cell & 0xFF];
    const bool xorMode = (attr & 0x80) != 0;
    const bool colour = (attr & 1) != 0;
    for (int r = 0; r < kCell; ++r) {
      // One bitmap byte holds 8 pixels, the width of a cell, so the text column is also the byte
      // index.
      uint8_t& b = bm.row(row * kCell + r)[col];
      uint8_t bits = colour ? glyph[r] : 0;
      // Attribute bit 7 combines the glyph with what is there, so drawing it twice restores the
      // picture; otherwise the cell is replaced.
      b = xorMode ? uint8_t(b ^ bits) : bits;
    }
  }
}

void ConsoleTextMirror::RowsMoved(int to, int from, int count) {
  const Bitmap bm = ScreenBitmap(I_);
  const int bytes = std::min(I_.con.screen().width(), kTextColumns);
  auto move = [&](int k) {
    for (int r = 0; r < kCell; ++r) {
      int dst = (to + k) * kCell + r, src = (from + k) * kCell + r;
      if (dst < kScreenHeight && src < kScreenHeight) std::memmove(bm.row(dst), bm.row(src), size_t(bytes));
    }
  };
  // The ranges may overlap, so the order of rows depends on the direction of the move.
  if (to < from) {
    for (int k = 0; k < count; ++k) move(k);
  } else {
    for (int k = count - 1; k >= 0; --k) move(k);
  }
  // Rows that come from beyond the graphics screen are drawn from the shadow.
  const int w = I_.con.screen().width();
  // Such rows have no pixels to copy. CellsWritten reads the console's cells at their new place,
  // so the text screen must already have been moved when this is called.
  for (int k = 0; k < count; ++k)
    if (from + k >= kTextRows && to + k < kTextRows) CellsWritten((to + k) * w, (to + k + 1) * w - 1);
}

}  // namespace kalmir
