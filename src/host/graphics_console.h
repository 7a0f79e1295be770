// The console back end of a session that can show graphics in a window. It
// passes everything to the text back end underneath (the terminal, or the
// batch streams) and, while the graphics window is open, also reads the keys
// typed into the window, so that both feed the one key loop. Before the
// console waits for a key it hands the window the current picture.
#pragma once

#include <functional>

#include "host/console_backend.h"
#include "host/graphics_display.h"

namespace kalmir {

class GraphicsConsole final : public ConsoleBackend {
 public:
  // `innerPolls`: the text back end's KeyWaiting() never waits (a
  // terminal), so a wait for a key can watch the window and the terminal at
  // once. Otherwise (batch input) the window's keys are taken when there are
  // some and the text back end is read as it is.
  GraphicsConsole(ConsoleBackend& inner, bool innerPolls) : inner_(inner), innerPolls_(innerPolls) {}

  void SetDisplay(GraphicsDisplay* display) { display_ = display; }
  // What Shift and Print Screen in the window start (the screen dump).
  void SetPrintScreen(std::function<void()> dump) { printScreen_ = std::move(dump); }

  int columns() const override { return inner_.columns(); }
  int rows() const override { return inner_.rows(); }
  bool KeyWaiting() override;
  int PeekKey() override;
  int ReadKey() override;
  void FlushTypeAhead() override;
  bool ControlHeld() override;
  TextStream* stream() override { return inner_.stream(); }
  bool showsTyping() const override { return inner_.showsTyping(); }
  void Present(const ScreenView& view) override;
  void Beep() override { inner_.Beep(); }
  void Flush() override { inner_.Flush(); }

 private:
  bool windowOpen() const { return display_ && display_->isOpen(); }
  void ServePrintScreen();

  ConsoleBackend& inner_;
  bool innerPolls_;
  GraphicsDisplay* display_ = nullptr;
  std::function<void()> printScreen_;
};

}  // namespace kalmir
