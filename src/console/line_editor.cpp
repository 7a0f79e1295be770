// The keyboard side of the console: the key loop of the screen editor, the
// read-back of the logical line under the cursor, the translation of
// extended keys, and the pause/break polls of long output.
#include "console/console.h"

#include "host/error.h"

namespace kalmir {

namespace {

constexpr int kMaxLineRows = 5;

}  // namespace

// Extended keys by scan code; F1-F10 (0x3B-0x44) start their strings and
// every key not listed acts as 0x06.
uint8_t EditingCodeOf(uint8_t scan) {
  switch (scan) {
    case 0x48: return 0x05;   // Up
    case 0x50: return 0x18;   // Down
    case 0x4B: return 0x13;   // Left
    case 0x4D: return 0x04;   // Right
    case 0x73: return 0x01;   // Ctrl-Left
    case 0x74: return 0x06;   // Ctrl-Right
    case 0x47: return 0x11;   // Home
    case 0x77: return 0x0C;   // Ctrl-Home
    case 0x49: return 0x12;   // PgUp
    case 0x51: return 0x03;   // PgDn
    case 0x52: return 0x16;   // Ins
    case 0x53: return 0x07;   // Del
    case 0x4E: return 0x06;   // grey plus
    default: return 0x06;
  }
}

namespace {

// Echoes typed keys (into the shadow always, into the stream by the echo
// rule) for as long as a line is being read, and tells the back end that
// the key loop reads a line.
class TypingScope {
 public:
  TypingScope(Screen& screen, ConsoleBackend& backend, bool& typing, bool echo,
              const LineInputContext& context)
      : screen_(screen), backend_(backend), typing_(typing) {
    typing_ = true;
    screen_.SetTyping(true, echo);
    backend_.SetLineInput(true, context);
  }
  ~TypingScope() {
    typing_ = false;
    screen_.SetTyping(false, true);
    backend_.SetLineInput(false, LineInputContext{});
  }

 private:
  Screen& screen_;
  ConsoleBackend& backend_;
  bool& typing_;
};

}  // namespace

int Console::TranslateExtended(int key) {
  uint8_t scan = KeyScan(key);
  if (scan >= 0x3B && scan <= 0x44) return keys_.Start(scan - 0x3B + 1);
  return EditingCodeOf(scan);
}

// The next key for the editor: the rest of a function-key string first,
// then the keyboard; LF is ignored and extended keys become control codes.
int Console::NextEditorKey() {
  for (;;) {
    if (keys_.pending()) {
      uint8_t c = keys_.Next();
      if (c != 0) return c;
      continue;
    }
    Present();
    int key = ReadKeyFromBackend();
    uint8_t c = KeyChar(key);
    if (c == 0x0A) continue;
    if (c == 0 && KeyScan(key) != 0) {
      int code = TranslateExtended(key);
      if (code == 0) continue;
      return code;
    }
    return c;
  }
}

uint16_t Console::ReadLine() {
  LineInputContext context{[this](int n) { return keys_.get(n); }};
  TypingScope scope(screen_, backend_, typing_, !quiet && !backend_.showsTyping(), context);
  ShowCursor();
  // A line edited by the host replaces whatever the model has from the
  // cursor on, which its user did not see.
  if (backend_.editsLines()) screen_.EraseToEndOfLine();
  bool typed = false;
  for (;;) {
    screen_.Sync();
    int key;
    try {
      key = NextEditorKey();
    } catch (const EndOfInput&) {
      // A last line without its line end is entered all the same; the
      // next read finds the input ended.
      if (!typed) throw;
      key = 0x0D;
    }
    typed = true;
    if (key == 0x0D) return FinishLine();
    if (key == 0x03) {
      if (!breakAllowed) continue;
      screen_.Sync();
      mem_.setWord(mm::kInputLine, 0);
      return 0;
    }
    if (insertMode && key >= 0x20) screen_.OpenCell();
    ScreenPut(uint8_t(key));
  }
}

// Enter: the logical line under the cursor, at most five rows, becomes the
// input line; the cursor goes to column 0 of the row after it.
uint16_t Console::FinishLine() {
  screen_.StreamEnter(backend_.showsTyping(), quiet);
  insertMode = false;
  ShowCursor();

  const int w = width();
  const int b = bottom();
  uint8_t* text = mem_.ds(mm::kInputLineText);
  int n = 0;
  int r = screen_.LineFirstRow(row());
  int rowsCopied = 0;
  bool tooLong = false;
  for (;;) {
    for (int c = 0; c < w; ++c) {
      uint8_t ch = screen_.charAt(c, r);
      if (ch != 0xFF) text[n++] = ch;
    }
    ++rowsCopied;
    if (!screen_.RowContinues(r)) break;
    if (rowsCopied == kMaxLineRows) {
      tooLong = true;
      break;
    }
    if (r + 1 >= b) break;
    ++r;
  }
  if (tooLong) r = screen_.LineLastRow(r);
  if (r + 1 >= b) {
    screen_.ScrollUp();
    screen_.SetCursor(0, b - 1);
  } else {
    screen_.SetCursor(0, r + 1);
  }
  if (tooLong) Raise(ErrorCode::LineTooLong);

  while (n > 0 && (text[n - 1] == 0 || text[n - 1] == ' ')) --n;
  for (int i = 0; i < n; ++i)
    if (text[i] == 0) text[i] = ' ';
  text[n] = 0x0D;
  mem_.setWord(mm::kInputLine, uint16_t(n + 1));
  return uint16_t(n + 1);
}

// ---- Keys from the back end -----------------------------------------------------------

void Console::OnPrintScreen() {
  if (dumping_ || !printScreen_) return;
  dumping_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{dumping_};
  printScreen_();
}

bool Console::WaitingKey(int& key) {
  for (;;) {
    if (!backend_.KeyWaiting()) return false;
    key = backend_.PeekKey();
    if (key != kPrintScreenKey) return true;
    backend_.ReadKey();
    OnPrintScreen();
  }
}

int Console::ReadKeyFromBackend() {
  for (;;) {
    int key = backend_.ReadKey();
    if (key != kPrintScreenKey) return key;
    OnPrintScreen();
  }
}

bool Console::KeyWaiting() {
  int key;
  return WaitingKey(key);
}

int Console::ReadKey() {
  Present();
  return ReadKeyFromBackend();
}

void Console::FlushTypeAhead() { backend_.FlushTypeAhead(); }

bool Console::TakeBreakKey() {
  if (attention()) Service();
  int key;
  if (!backend_.ControlHeld() || !WaitingKey(key) || KeyChar(key) != 0x03) return false;
  backend_.ReadKey();
  return true;
}

// Ctrl-S was waiting: take it, wait for the next key with the cursor shown;
// Ctrl-C there breaks.
PollResult Console::Pause() {
  ReadKeyFromBackend();
  screen_.Sync();
  ShowCursor();
  int key = ReadKey();
  HideCursor();
  return KeyChar(key) == 0x03 && breakAllowed ? PollResult::Break : PollResult::None;
}

// The polls look at the keyboard only while Ctrl is held, and take no key
// but Ctrl-S (and, listing, Ctrl-C).
PollResult Console::PollListing() {
  if (attention()) Service();
  int key;
  if (!backend_.ControlHeld() || !WaitingKey(key)) return PollResult::None;
  uint8_t c = KeyChar(key);
  if (c == 0x03) {
    backend_.ReadKey();
    return breakAllowed ? PollResult::Break : PollResult::None;
  }
  return c == 0x13 ? Pause() : PollResult::None;
}

PollResult Console::PollNumberOutput() {
  if (attention()) Service();
  int key;
  if (!backend_.ControlHeld() || !WaitingKey(key)) return PollResult::None;
  return KeyChar(key) == 0x13 ? Pause() : PollResult::None;
}

}  // namespace kalmir
