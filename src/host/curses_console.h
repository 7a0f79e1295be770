// The full-screen terminal back end: the screen model drawn with curses at
// the top left of the terminal, its attributes as colours (the intensity
// bit as bold, the blink bit as blink; light grey on black is the
// terminal's own colours), the function-key line on the model's last row,
// the cursor hidden, normal, or (insert mode) very visible. Only rows that
// changed are handed to curses, which sends only the cells that changed;
// while a program runs the screen is shown about 30 times a second, so
// long output costs little more than in batch mode.
//
// Keys come from a TerminalInput (raw mode, signals off: Ctrl-C, Ctrl-S,
// Ctrl-\ and Ctrl-Z are keys). A change of the window size redraws; a
// terminal smaller than the model shows its top left part.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "host/code_page.h"
#include "host/console_backend.h"
#include "host/terminal_input.h"
#include "host/terminal_signals.h"

namespace kalmir {

class CursesConsole final : public ConsoleBackend {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;

  // The full screen on the terminal of standard input and output; nullptr,
  // with the reason in `why`, when the terminal cannot have it (no
  // description of it, no cursor addressing, fewer than 80 x 25 cells, no
  // curses in this build).
  static std::unique_ptr<ConsoleBackend> Open(CodePage cp, std::string& why);
  ~CursesConsole() override;

  int columns() const override { return kColumns; }
  int rows() const override { return kRows; }
  CodePage codePage() const override { return cp_; }

  bool KeyWaiting() override { return input_.KeyWaiting(); }
  int PeekKey() override { return input_.PeekKey(); }
  int ReadKey() override;
  void FlushTypeAhead() override { input_.FlushTypeAhead(); }
  bool ControlHeld() override { return true; }
  void ArmBreakOn(volatile std::sig_atomic_t* flag) override { input_.ArmBreakOn(flag); }

  const std::atomic<bool>* attention() const override { return input_.attention(); }
  void Service(const ScreenView& view) override;

  void Present(const ScreenView& view) override;
  void Beep() override;
  void SetTone(bool on) override;
  void Flush() override;
  void Suspend() override;
  void Resume() override;
  bool hasTerminal() const override { return true; }
  void HoldOutput() override;

 private:
  struct Curses;   // the curses screen, kept out of this header
  CursesConsole(CodePage cp, std::unique_ptr<Curses> curses, KeyDecoder decoder,
                const TerminalModes& modes);

  void Draw(const ScreenView& view);
  void DrawRow(const ScreenView& view, int row, int width);
  void Redraw();
  void RingTone();

  CodePage cp_;
  std::unique_ptr<Curses> curses_;
  TerminalInput input_;
  TerminalModes modes_;
  ScreenView view_{};
  bool haveView_ = false;
  std::vector<uint8_t> drawn_;      // the cells as last handed to curses
  bool drawAll_ = true;
  CursorShape shownCursor_ = CursorShape::Hidden;
  bool tone_ = false;
  std::chrono::steady_clock::time_point lastBell_;
};

}  // namespace kalmir
