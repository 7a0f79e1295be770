/*
 * Merges two key sources: while the window is open its queue is asked first, and the text back end
 * answers when that queue is empty or no window is open. Pictures go the other way, to the text
 * back end first and then to the window.
 */
#include "host/graphics_console.h"

namespace kalmir {

namespace {

constexpr int kWaitSliceMillis = 10;

}  // namespace

GraphicsConsole::GraphicsConsole(ConsoleBackend& inner, bool innerPolls)
    : inner_(inner), innerPolls_(innerPolls), attention_(inner.attention()) {
  if (attention_ == &kNeverAttention) attention_ = &ownAttention_;
}

void GraphicsConsole::SetDisplay(GraphicsDisplay* display) {
  display_ = display;
  if (!display_) return;
  // The flag may have been armed before this display was set, so the stored pointer is passed on.
  display_->ArmBreakOn(breakFlag_);
  if (attention_ == &ownAttention_) display_->RaiseAttention(&ownAttention_);
}

void GraphicsConsole::ArmBreakOn(volatile std::sig_atomic_t* flag) {
  breakFlag_ = flag;
  inner_.ArmBreakOn(flag);
  if (display_) display_->ArmBreakOn(flag);
}

bool GraphicsConsole::KeyWaiting() {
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
    if (!windowOpen()) return inner_.ReadKey();
    if (display_->TakeKey(&k)) return k.key;
    // A back end that does not poll is read at once; otherwise the wait runs in 10 ms slices, so
    // that terminal keys and a closed window are noticed.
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
  WindowKey k;
  if (windowOpen() && display_->PeekKey(&k)) return k.control;
  return inner_.ControlHeld();
}

void GraphicsConsole::Service(const ScreenView& view) {
  // Cleared before the picture is shown, so a raise during Show stays set for the next round.
  ownAttention_.store(false, std::memory_order_relaxed);
  inner_.Service(view);
  if (windowOpen()) display_->Show();
}

void GraphicsConsole::Present(const ScreenView& view) {
  inner_.Present(view);
  if (windowOpen()) display_->Show();
}

}  // namespace kalmir
