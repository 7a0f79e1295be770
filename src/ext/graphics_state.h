// The state of the graphics screen: the mode flag, the view and the window,
// the last point, the graphics text settings and the palette. The pixels
// themselves live in the CGA memory of the image (ext/graphics_bitmap.h), so
// `peek` and `poke` see them. Entering graphics mode resets everything here
// but the palette table.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>

#include "ext/graphics_bitmap.h"

namespace kalmir {

class GraphicsDisplay;
class GraphicsTextDevice;
class ScreenObserver;
struct Interp;

// A number of the window as it is kept: its header word and its two most
// significant data words (the lower words read as zero), with the POINT
// setting in force when it was stored.
struct CutNumber {
  uint16_t header = 0;
  uint16_t high = 0;     // word L
  uint16_t low = 0;      // word L - 1 (when L >= 2)
  uint16_t point = 4;
};

struct GraphicsWindow {
  bool on = false;
  CutNumber wx1, wy1, wx2, wy2;
  CutNumber sx, sy;      // (x2 - x1) / (wx2 - wx1), (y2 - y1) / (wy2 - wy1)
};

struct GraphicsTextState {
  static constexpr int kDefaultSize = 8;
  static constexpr int kDefaultAdvance = 8;
  static constexpr int kDefaultLineHeight = 10;
  static constexpr int kDefaultScriptOffset = 5;
  static constexpr uint8_t kTransparent = 0x80;   // bit 7 of the colour byte

  int x = 0, y = 0;                      // cursor, relative to the view
  int glyphWidth = kDefaultSize;         // 8, 16, 24 or 32: horizontal scale 1..4
  int glyphHeight = kDefaultSize;        // 8, 16 or 32: vertical scale 1, 2 or 4
  int advance = kDefaultAdvance;
  int lineHeight = kDefaultLineHeight;
  int scriptOffset = kDefaultScriptOffset;
  bool scriptMode = true;
  uint8_t colour = 1;                    // bit 7: transparent; bit 0: the colour

  void ResetSize() {
    glyphWidth = glyphHeight = kDefaultSize;
    advance = kDefaultAdvance;
    lineHeight = kDefaultLineHeight;
    scriptOffset = kDefaultScriptOffset;
    scriptMode = true;
  }
};

// The 17 bytes of the video BIOS call that sets all palette registers at
// once: sixteen registers (EGA colours, 00rgbRGB) and the border. In the
// two-colour mode pixel 0 shows register 0 and pixel 1 register 1.
using Palette = std::array<uint8_t, 17>;
inline constexpr Palette kPaletteTable{0x00, 0x3F, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38,
                                       0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x00};

struct Graphics {
  bool on = false;              // graphics mode
  bool modeSet = false;         // the display is in the graphics video mode
  PixelRect view;
  GraphicsWindow window;
  int lastX = 0, lastY = 0;     // the last point, in screen pixels
  GraphicsTextState text;
  Palette palette = kPaletteTable;   // the registers as set now
  uint8_t planeMask = 1;        // `screen` a, b: only the one plane exists
  uint8_t visiblePage = 1;
  bool dumping = false;         // a printer dump is running

  // Where the picture is shown, when there is a window; may be null.
  GraphicsDisplay* display = nullptr;
  std::chrono::steady_clock::time_point lastShown{};
  // The graphics text device and the drawer of console text (ext/graphics_text.h).
  GraphicsTextDevice* textDevice = nullptr;
  ScreenObserver* consoleMirror = nullptr;
};

}  // namespace kalmir
