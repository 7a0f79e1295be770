#include "host/graphics_console.h"

namespace kalmir {

namespace {

constexpr int kWaitSliceMillis = 10;

}  // namespace

void GraphicsConsole::ServePrintScreen() {
  if (display_ && display_->TakePrintScreen() && printScreen_) printScreen_();
}

bool GraphicsConsole::KeyWaiting() {
  ServePrintScreen();
  WindowKey k;
  if (windowOpen() && display_->PeekKey(&k)) return true;
  return inner_.KeyWaiting();
}

int GraphicsConsole::PeekKey() {
  WindowKey k;
  if (windowOpen() && display_->PeekKey(&k)) return k.key;
  return inner_.PeekKey();
}

int GraphicsConsole::ReadKey() {
  WindowKey k;
  for (;;) {
    ServePrintScreen();
    if (!windowOpen()) return inner_.ReadKey();
    if (display_->TakeKey(&k)) return k.key;
    if (!innerPolls_ || inner_.KeyWaiting()) return inner_.ReadKey();
    display_->WaitForKey(kWaitSliceMillis);
  }
}

void GraphicsConsole::FlushTypeAhead() {
  if (display_) display_->DropKeys();
  inner_.FlushTypeAhead();
}

// A key typed into the window with Ctrl held counts as held while it waits,
// so that Ctrl-C and Ctrl-S from the window reach the polls.
bool GraphicsConsole::ControlHeld() {
  ServePrintScreen();
  WindowKey k;
  if (windowOpen() && display_->PeekKey(&k)) return k.control;
  return inner_.ControlHeld();
}

void GraphicsConsole::Present(const ScreenView& view) {
  inner_.Present(view);
  if (windowOpen()) display_->Show();
}

}  // namespace kalmir
