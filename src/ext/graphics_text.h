// Text on the graphics screen, in two forms.
//
// Graphics text (the device of `gprint`): characters drawn at the graphics
// text cursor inside the view, scaled by the glyph size, opaque or
// transparent by the text colour, with line wrap, rolling at the view's
// bottom and, in strings, superscripts and subscripts.
//
// Console text in graphics mode: what the console writes to its text screen
// is drawn as the video BIOS draws it in a graphics mode, each text cell an
// 8 x 8 glyph at (8 * column, 8 * row), scrolling moving the pixel rows.
#pragma once

#include <cstdint>

#include "console/console.h"
#include "console/screen.h"
#include "ext/graphics_bitmap.h"
#include "ext/graphics_state.h"

namespace kalmir {

struct Interp;

// Draws character c with the text settings, its cell's top left at (x, y)
// of the view, clipped to the view.
void DrawGlyph(const Bitmap& bm, const PixelRect& view, const GraphicsTextState& t, int x, int y,
               uint8_t c);

// Moves the view's content up by dy rows (down when negative) and then left
// by dx columns (right when negative), clearing what is uncovered.
void RollView(const Bitmap& bm, const PixelRect& view, int dy, int dx);

// The graphics text device of the output router.
class GraphicsTextDevice final : public OutputSink {
 public:
  explicit GraphicsTextDevice(Interp& I) : I_(I) {}
  bool Write(uint8_t c) override;
  void Close() override {}
  // Forgets a script mark still waiting (the graphics state was reset).
  void Reset() { mode_ = Mode::Plain; joinPending_ = false; }

 private:
  enum class Mode : uint8_t { Plain, Escape, ScriptNext, ScriptEscape, ScriptGroup, GroupEscape };
  void Control(uint8_t c);
  // `raise`: +1 superscript, -1 subscript, 0 on the line.
  void Printable(uint8_t c, int raise);
  void StartScript(int direction);
  void EndScript();

  Interp& I_;
  Mode mode_ = Mode::Plain;
  int direction_ = 0;        // +1 raised, -1 lowered
  bool scriptFirst_ = false; // no character of the script drawn yet
  int scriptStartX_ = 0;
  // A script just ended: a script of the other direction directly after it
  // starts at the same x.
  bool joinPending_ = false;
  int joinDirection_ = 0;
  int joinX_ = 0;
};

// Console text drawn onto the graphics screen while graphics mode is on.
class ConsoleTextMirror final : public ScreenObserver {
 public:
  ConsoleTextMirror(Interp& I) : I_(I) {}
  void CellsWritten(int first, int last) override;
  void RowsMoved(int to, int from, int count) override;

 private:
  Interp& I_;
};

}  // namespace kalmir
