// Where the graphics screen is shown: a window on the host's display. The
// interpreter draws into the CGA memory of its image; the display copies
// that memory when it is handed a picture and shows it on its own, so
// drawing never waits for the screen. Keys typed into the window come back
// through TakeKey and join the keyboard (host/graphics_console.h).
#pragma once

#include <atomic>
#include <csignal>
#include <cstdint>

namespace kalmir {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
};

// The colour an EGA palette register value (00rgbRGB) stands for.
constexpr Rgb EgaColour(uint8_t v) {
  auto level = [v](int high, int low) {
    return uint8_t(((v >> high) & 1) * 0x55 + ((v >> low) & 1) * 0xAA);
  };
  return Rgb{level(5, 2), level(4, 1), level(3, 0)};
}

// A key typed into the window, as the PC keyboard gives it (see
// host/console_backend.h), and whether Ctrl was held.
struct WindowKey {
  int key = 0;
  bool control = false;
};

class GraphicsDisplay {
 public:
  virtual ~GraphicsDisplay() = default;

  // Shows the window for the CGA memory at `cga` (16 KB, read only while
  // Show runs). False when no window can be shown; drawing then goes on
  // unseen.
  virtual bool Open(const uint8_t* cga) = 0;
  virtual void Close() = 0;
  virtual bool isOpen() const = 0;
  // The colours of pixel 0 and pixel 1.
  virtual void SetColours(Rgb background, Rgb foreground) = 0;
  // Copies the picture now; the window shows it as soon as it can.
  virtual void Show() = 0;

  // Keys typed into the window, oldest first.
  virtual bool PeekKey(WindowKey* key) = 0;
  virtual bool TakeKey(WindowKey* key) = 0;
  virtual void DropKeys() = 0;
  // Waits until a key arrives or `ms` milliseconds have passed.
  virtual void WaitForKey(int ms) = 0;
  // Where Ctrl-C and Ctrl-Break typed into the window arm the break, as at
  // a terminal (null: nowhere).
  virtual void ArmBreakOn(volatile std::sig_atomic_t* flag) = 0;
  // A flag the window raises while it is open, about 30 times a second and
  // when keys arrive, so that a running program hands it the picture.
  virtual void RaiseAttention(std::atomic<bool>* flag) = 0;
};

}  // namespace kalmir
