/*
 * Drives a raw-mode terminal as a plain stream console. Typed keys come from input_; while line
 * input is on they pass through edit_, and the finished line is queued in entered_, from which
 * ReadKey hands out one key per call. Program text goes through out_, but editing echo and the
 * bell go straight to editFd_, so out_ is flushed first to keep the order.
 */
#include "host/line_terminal.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "host/fd_write.h"
#include "host/terminal_info.h"
#include "host/terminal_signals.h"

namespace kalmir {

namespace {

constexpr auto kToneInterval = std::chrono::milliseconds(250);

}  // namespace

std::unique_ptr<ConsoleBackend> LineTerminal::Open(int inFd, int outFd, CodePage cp,
                                                   std::string& why) {
  termios original;
  if (::tcgetattr(inFd, &original) != 0) {
    why = "standard input is not a terminal";
    return nullptr;
  }
  int editFd = outFd;
  // If this open fails, editFd is -1: WriteToTerminal then drops its bytes and TerminalWidth
  // answers 80, but keys are still read and edited.
  if (!::isatty(outFd)) editFd = ::open("/dev/tty", O_WRONLY | O_CLOEXEC);
  return std::unique_ptr<ConsoleBackend>(new LineTerminal(inFd, outFd, editFd, cp, original));
}

LineTerminal::LineTerminal(int inFd, int outFd, int editFd, CodePage cp, const termios& original)
    : inFd_(inFd), outFd_(outFd), editFd_(editFd), ownEditFd_(editFd != outFd && editFd >= 0),
      original_(original), out_(outFd, cp), input_(inFd, [cp, inFd] {
        KeyDecoder d(cp);
        if (LoadTerminfo(inFd)) d.AddTerminfoKeys();
        return d;
      }()),
      edit_(cp) {
  raw_ = original;
  // With ICRNL off, Enter arrives as 0x0D, the code LineEdit takes as Enter. c_oflag stays as
  // found, so output processing is unchanged.
  raw_.c_iflag &= ~tcflag_t(BRKINT | ICRNL | INLCR | IGNCR | ISTRIP | IXON | IXOFF);
  raw_.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw_.c_cc[VMIN] = 1;
  raw_.c_cc[VTIME] = 0;
  EnterRawMode();
  input_.Start();
}

void LineTerminal::EnterRawMode() {
  ::tcsetattr(inFd_, TCSADRAIN, &raw_);
  ArmTerminalSignals(inFd_, TerminalModes{original_, raw_, "", ""});
}

// The stream writes out what is left when it goes, after the terminal is back.
LineTerminal::~LineTerminal() {
  input_.Stop();
  ::tcsetattr(inFd_, TCSADRAIN, &original_);
  DisarmTerminalSignals();
  if (ownEditFd_) ::close(editFd_);
}

// ---- Keys ---------------------------------------------------------------------------------

void LineTerminal::SetLineInput(bool on, const LineInputContext& context) {
  lineInput_ = on;
  context_ = context;
}

// During line input only a queued line counts as waiting; keys still to be edited do not.
bool LineTerminal::KeyWaiting() {
  return !entered_.empty() || (!lineInput_ && input_.KeyWaiting());
}

int LineTerminal::PeekKey() { return entered_.empty() ? input_.PeekKey() : entered_.front(); }

int LineTerminal::ReadKey() {
  out_.Flush();
  if (entered_.empty()) {
    if (!lineInput_) return WaitRawKey();
    int k = EditLine();
    // In the other case EditLine has queued at least one key, so front() below has something to
    // take.
    if (k == kPrintScreenKey) return k;
  }
  int k = entered_.front();
  entered_.pop_front();
  return k;
}

int LineTerminal::WaitRawKey() {
  for (;;) {
    int k = input_.WaitKey(tone_ ? int(kToneInterval.count()) : -1);
    if (k == TerminalInput::kNoKey) {
      if (tone_ && std::chrono::steady_clock::now() - lastBell_ >= kToneInterval) Beep();
    } else if (k != TerminalInput::kRedraw) {
      return k;
    }
  }
}

// Edits a line until it is entered or abandoned, and queues its keys. The
// print-screen key goes to the console at once; the edit goes on after it.
int LineTerminal::EditLine() {
  // An edit interrupted by the print-screen key goes on with its text; only a fresh one calls
  // Begin. After a 3-column prompt on an 80-column terminal, the first row has room for 77 bytes.
  if (!editing_) {
    edit_.Begin(showsTyping() ? int(out_.column()) : 0, TerminalWidth());
    editing_ = true;
  }
  for (;;) {
    int k = WaitRawKey();
    if (k == kPrintScreenKey) return k;
    std::string shown;
    LineEdit::Outcome o = edit_.Key(k, context_, shown);
    WriteToTerminal(shown);
    if (o == LineEdit::Outcome::Editing) continue;
    editing_ = false;
    if (o == LineEdit::Outcome::Entered) {
      // The cast keeps bytes from 0x80 up positive where char is signed: 0x82 is queued as 130,
      // not -126.
      for (char c : edit_.text()) entered_.push_back(uint8_t(c));
      entered_.push_back(0x0D);
    } else {
      entered_.push_back(0x03);
    }
    return 0;
  }
}

// ---- Output -------------------------------------------------------------------------------

void LineTerminal::WriteToTerminal(const std::string& bytes) {
  if (editFd_ >= 0) WriteFully(editFd_, bytes.data(), bytes.size());
}

int LineTerminal::TerminalWidth() const {
  winsize ws;
  if (editFd_ >= 0 && ::ioctl(editFd_, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0) return ws.ws_col;
  return 80;
}

void LineTerminal::Service(const ScreenView&) {
  input_.ClearAttention();
  out_.Flush();
  // Keeps a tone repeating while the program runs without waiting for a key.
  if (tone_ && std::chrono::steady_clock::now() - lastBell_ >= kToneInterval) Beep();
}

void LineTerminal::Beep() {
  out_.Flush();
  WriteToTerminal("\a");
  lastBell_ = std::chrono::steady_clock::now();
}

void LineTerminal::SetTone(bool on) {
  tone_ = on;
  if (on) Beep();
}

// Unlike the destructor, this leaves the descriptors open and keeps queued keys and a half-edited
// line for Resume.
void LineTerminal::Suspend() {
  out_.Flush();
  input_.Stop();
  ::tcsetattr(inFd_, TCSADRAIN, &original_);
  DisarmTerminalSignals();
}

void LineTerminal::Resume() {
  EnterRawMode();
  input_.Start();
}

}  // namespace kalmir
