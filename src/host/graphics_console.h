// The console back end of a session that can show graphics in a window. It
// passes everything to the text back end underneath (the terminal, or the
// batch streams) and, while the graphics window is open, also reads the keys
// typed into it, so that both feed the one key loop. Whenever the console
// shows the screen (before it waits for a key, and at its attention while a
// program runs) the window is handed the current picture too.
#pragma once

#include <atomic>

#include "host/console_backend.h"
#include "host/graphics_display.h"

namespace kalmir {

class GraphicsConsole final : public ConsoleBackend {
 public:
  // `innerPolls`: the text back end's KeyWaiting() never waits (a
  // terminal), so a wait for a key can watch the window and the terminal at
  // once. Otherwise (batch input) the window's keys are taken when there are
  // some and the text back end is read as it is.
  GraphicsConsole(ConsoleBackend& inner, bool innerPolls);

  // The window, or none. A text back end without an attention flag of its
  // own (batch) takes the window's, so that a running program still hands
  // the window its pictures.
  void SetDisplay(GraphicsDisplay* display);

  int columns() const override { return inner_.columns(); }
  int rows() const override { return inner_.rows(); }
  CodePage codePage() const override { return inner_.codePage(); }
  bool KeyWaiting() override;
  int PeekKey() override;
  int ReadKey() override;
  void FlushTypeAhead() override;
  bool ControlHeld() override;
  void ArmBreakOn(volatile std::sig_atomic_t* flag) override;
  void SetLineInput(bool on, const LineInputContext& context) override {
    inner_.SetLineInput(on, context);
  }
  const std::atomic<bool>* attention() const override { return attention_; }
  void Service(const ScreenView& view) override;
  TextStream* stream() override { return inner_.stream(); }
  bool showsTyping() const override { return inner_.showsTyping(); }
  bool editsLines() const override { return inner_.editsLines(); }
  void Present(const ScreenView& view) override;
  void Beep() override { inner_.Beep(); }
  void SetTone(bool on) override { inner_.SetTone(on); }
  bool outputFailed() const override { return inner_.outputFailed(); }
  void Flush() override { inner_.Flush(); }
  void Suspend() override { inner_.Suspend(); }
  void Resume() override { inner_.Resume(); }
  bool hasTerminal() const override { return inner_.hasTerminal(); }
  void HoldOutput() override { inner_.HoldOutput(); }

 private:
  bool windowOpen() const { return display_ && display_->isOpen(); }

  ConsoleBackend& inner_;
  bool innerPolls_;
  GraphicsDisplay* display_ = nullptr;
  volatile std::sig_atomic_t* breakFlag_ = nullptr;
  std::atomic<bool> ownAttention_{false};
  const std::atomic<bool>* attention_;
};

}  // namespace kalmir
