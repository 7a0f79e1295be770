// Graphics mode: entering and leaving it, the palette, and handing the
// picture to the display.
//
// Entering: the graphics video mode is set (clearing the screen) unless it
// is set already, the graphics state is reset, the text attributes become
// the foreground colour, the text screen is cleared and its window reset
// (console text is drawn on the graphics screen from then on), the view is
// the whole screen and the palette is loaded; the window opens when there is
// a display. Leaving: the text attributes back to 0x07, the text screen
// cleared with its window reset and the cursor home, the window closed. The
// pixels stay in the CGA memory until graphics mode is entered again.
#pragma once

#include <cstdint>

#include "ext/graphics_state.h"
#include "ext/graphics_text.h"

namespace kalmir {

class GraphicsDisplay;
struct Interp;

// What one session's graphics owns: the state, the graphics text device and
// the drawer of console text. Made at start-up; it sets I.graphics.
class GraphicsSession {
 public:
  GraphicsSession(Interp& I, GraphicsDisplay* display);
  ~GraphicsSession();
  GraphicsSession(const GraphicsSession&) = delete;
  GraphicsSession& operator=(const GraphicsSession&) = delete;

 private:
  Interp& I_;
  Graphics state_;
  GraphicsTextDevice text_;
  ConsoleTextMirror mirror_;
};

bool GraphicsModeOn(const Interp& I);
// Enters graphics mode, or enters it afresh when it is on.
void EnterGraphics(Interp& I);
// What every graphics statement does first: enters graphics mode when it is off.
void EnsureGraphics(Interp& I);
// Back to the text display when graphics mode is on.
void LeaveGraphics(Interp& I);

// The graphics state's defaults: the view the whole screen, no window, the
// last point (0, 0), the graphics text settings.
void ResetGraphicsState(Graphics& G);
// The view back to the whole screen; the window off.
void ResetView(Graphics& G);

// `color` alone in graphics: the palette registers from the palette table.
void LoadPalette(Interp& I);
// `color = (n, c)`: palette register n (0..16) to c.
void SetPaletteRegister(Interp& I, unsigned n, uint8_t c);

// Hands the display the picture: at once when `now`, otherwise at most
// sixty times a second (drawing statements call it after drawing).
void ShowPicture(Interp& I, bool now = false);

// `cls 2` and `cls 3` in graphics mode: the view cleared.
void ClearGraphicsView(Interp& I);

}  // namespace kalmir
