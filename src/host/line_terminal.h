// The terminal shown as a stream: the line back end, for a terminal that
// cannot have the full screen, for `--line`, and when standard output is
// not the terminal. The text goes out as the batch back end writes it (in
// the code page's UTF-8); keys are read raw from the terminal (signals
// off: Ctrl-C, Ctrl-S, Ctrl-\ and Ctrl-Z are keys) through a TerminalInput.
//
// While the console reads a line, a LineEdit edits it on the terminal and
// hands the finished line to the console's key loop as keys, followed by
// Enter (or Ctrl-C alone when it was abandoned); otherwise keys reach the
// program one by one as they are typed (`inkey`, a Ctrl-S pause). When
// standard output is not the terminal, the editor draws on the terminal
// and the console echoes the entered line into the output, so that the
// output reads like a batch transcript.
#pragma once

#include <termios.h>

#include <chrono>
#include <deque>
#include <memory>
#include <string>

#include "host/batch_console.h"
#include "host/code_page.h"
#include "host/console_backend.h"
#include "host/line_edit.h"
#include "host/terminal_input.h"

namespace kalmir {

class LineTerminal final : public ConsoleBackend {
 public:
  // The terminal on `inFd` (put into raw mode until the back end is
  // destroyed) with the text going to `outFd`; nullptr with the reason in
  // `why` when `inFd` is no terminal.
  static std::unique_ptr<ConsoleBackend> Open(int inFd, int outFd, CodePage cp, std::string& why);
  ~LineTerminal() override;

  bool KeyWaiting() override;
  int PeekKey() override;
  int ReadKey() override;
  void FlushTypeAhead() override { input_.FlushTypeAhead(); }
  bool ControlHeld() override { return true; }
  void ArmBreakOn(volatile std::sig_atomic_t* flag) override { input_.ArmBreakOn(flag); }
  void SetLineInput(bool on, const LineInputContext& context) override;

  const std::atomic<bool>* attention() const override { return input_.attention(); }
  void Service(const ScreenView& view) override;

  TextStream* stream() override { return &out_; }
  CodePage codePage() const override { return out_.codePage(); }
  bool outputFailed() const override { return out_.failed(); }
  bool showsTyping() const override { return editFd_ == outFd_; }
  bool editsLines() const override { return true; }
  void Beep() override;
  void SetTone(bool on) override;
  void Flush() override { out_.Flush(); }
  void Suspend() override;
  void Resume() override;
  bool hasTerminal() const override { return true; }

 private:
  LineTerminal(int inFd, int outFd, int editFd, CodePage cp, const termios& original);
  int WaitRawKey();
  int EditLine();
  void WriteToTerminal(const std::string& bytes);
  int TerminalWidth() const;
  void EnterRawMode();

  int inFd_, outFd_, editFd_;
  bool ownEditFd_;
  termios original_;
  termios raw_;
  FdTextStream out_;
  TerminalInput input_;
  LineEdit edit_;
  bool lineInput_ = false;
  bool editing_ = false;
  LineInputContext context_;
  std::deque<int> entered_;     // the keys of an entered line, for the key loop
  bool tone_ = false;
  std::chrono::steady_clock::time_point lastBell_;
};

}  // namespace kalmir
