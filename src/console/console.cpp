// The console's output side: the router with its device masks, the screen
// operations that statements call, the window and the function-key line.
#include "console/console.h"

#include <algorithm>

#include "host/error.h"
#include "host/printer.h"

namespace kalmir {

namespace {

// Index of a device bit in the sink table.
int SinkIndex(uint8_t bit) {
  switch (bit) {
    case kDevPrintFile: return 0;
    case kDevLprintFile: return 1;
    case kDevDataFile: return 2;
    case kDevGraphics: return 3;
    default: return -1;
  }
}

constexpr uint8_t kFileDevices[] = {kDevPrintFile, kDevLprintFile, kDevDataFile};

}  // namespace

Console::Console(Memory& mem, ConsoleBackend& backend, PrinterDevice& printer)
    : mem_(mem), backend_(backend), printer_(printer),
      screen_(mem, backend.columns(), backend.rows()), attention_(backend.attention()) {
  screen_.AttachStream(backend.stream());
  DrawKeyLine();
}

Console::~Console() {
  try {
    Flush();
  } catch (const OutputFailed&) {
    // told on standard error already; nothing more can be written
  }
}

// ---- Router ---------------------------------------------------------------------------

void Console::SetFileSink(uint8_t deviceBit, OutputSink* sink) {
  int i = SinkIndex(deviceBit);
  if (i >= 0) sinks_[i] = sink;
}

OutputSink* Console::fileSink(uint8_t deviceBit) const {
  int i = SinkIndex(deviceBit);
  return i >= 0 ? sinks_[i] : nullptr;
}

void Console::WriteSink(int index, uint8_t bit, uint8_t c) {
  OutputSink* sink = sinks_[index];
  if (sink && sink->Write(c)) return;
  if (sink) sink->Close();
  sinks_[index] = nullptr;
  mask &= uint8_t(~bit);
  printMask &= uint8_t(~bit);
  Raise(ErrorCode::DiskError);
}

void Console::PutToOthers(uint8_t c) {
  if (mask & kDevPrinter) {
    printer_.Put(c);
    printerUsed = true;
  }
  for (int i = 0; i < 3; ++i)
    if (mask & kFileDevices[i]) WriteSink(i, kFileDevices[i], c);
  if ((mask & kDevGraphics) && sinks_[3]) sinks_[3]->Write(c);
}

void Console::Route(uint8_t c) {
  if (mask & kDevScreen) ScreenPut(c);
  PutToOthers(c);
}

void Console::PutString(std::string_view s) {
  for (char c : s) Put(uint8_t(c));
}

void Console::NewLineToDevices() {
  if (mask & kDevScreen) {
    ScreenPut('\r');
    ScreenPut('\n');
  }
  if (mask & ~kDevScreen) {
    PutToOthers('\r');
    PutToOthers('\n');
  }
}

// Where the screen wrapped by itself the cursor is in column 0 although the
// text asked for no new line; the stream still ends its line there, so that
// its lines are the screen's logical lines.
void Console::CondNewLine() {
  if (screen_.column() != 0) NewLine();
  else if (mask & kDevScreen) screen_.EndStreamLine();
}

// ---- Screen ---------------------------------------------------------------------------

void Console::ScreenControl(uint8_t c) {
  switch (c) {
    case 0x07: case 0x08:   // delete: then type-ahead is dropped and the cursor shown
      screen_.Control(c);
      backend_.FlushTypeAhead();
      ShowCursor();
      break;
    case 0x12:
      if (typing_) RunEditorAction(&EditorActions::PageBack);
      break;
    case 0x16:
      insertMode = !insertMode;
      ShowCursor();
      break;
    case 0x17:
      RunEditorAction(&EditorActions::LineBack);
      backend_.FlushTypeAhead();
      break;
    case 0x1A:
      RunEditorAction(&EditorActions::LineForward);
      backend_.FlushTypeAhead();
      break;
    case 0x1C:
      RunEditorAction(&EditorActions::Help);
      break;
    default:
      screen_.Control(c);
      break;
  }
}

// An editor action lists program lines through this console; a control code
// inside a listed line (a string literal can hold any byte) must not start
// another action from within it, or the listing would call itself forever.
void Console::RunEditorAction(void (EditorActions::*action)()) {
  if (!actions_ || inEditorAction_) return;
  inEditorAction_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{inEditorAction_};
  (actions_->*action)();
}

void Console::SetCursor(int col, int row) { screen_.SetCursor(col, row); }

void Console::Sync() { screen_.Sync(); }

void Console::ShowCursor() {
  screen_.state().cursor = insertMode ? CursorShape::Block : CursorShape::Normal;
}

void Console::HideCursor() { screen_.state().cursor = CursorShape::Hidden; }

void Console::ClearScreen() { screen_.ClearScreen(); }

void Console::Locate(uint8_t devices, std::optional<int> x, std::optional<int> y) {
  if (devices & kDevScreen) {
    int k = x ? std::clamp(*x, 0, width() - 1) : column();
    int l = y ? std::clamp(*y, 0, bottom() - 1) : row();
    screen_.SetCursor(k, l);
    screen_.Sync();
  }
  if ((devices & kDevPrinter) && x) {
    if (*x < 0 || *x > 149) Raise(ErrorCode::IllegalParameter);
    printer_.Put('\r');
    for (int i = 0; i < *x; ++i) printer_.Put(' ');
    printerUsed = true;
  }
}

void Console::ResetWindow() {
  ScreenState& s = screen_.state();
  s.top = 0;
  s.bottom = uint16_t(s.rows - 1);
  s.keyLineOn = true;
  s.row = int16_t(std::clamp(int(s.row), int(s.top), s.bottom - 1));
  DrawKeyLine();
  screen_.Sync();
}

void Console::SetWindow(std::optional<int> top, std::optional<int> lines,
                        std::optional<int> keyLine) {
  ScreenState& s = screen_.state();
  int r = s.rows;
  long long t = top.value_or(0);
  long long b = t + lines.value_or(s.bottom - s.top);
  if (t < 0 || t + 5 > r || (lines && *lines < 5) || b > r) {
    ResetWindow();
    Raise(ErrorCode::IllegalParameter);
  }
  bool on = keyLine ? *keyLine != 0 : s.keyLineOn;
  if (on && b == r) b = r - 1;
  s.top = uint16_t(t);
  s.bottom = uint16_t(b);
  s.keyLineOn = on;
  if (s.row < t) s.row = int16_t(t);
  if (s.row >= b) s.row = int16_t(b - 1);
  if (on) DrawKeyLine();
  else EraseKeyLine();
  screen_.Sync();
}

void Console::SetTextAttribute(uint8_t attr, bool alsoFill) {
  screen_.state().textAttribute = attr;
  if (alsoFill) screen_.state().fillAttribute = attr;
}

void Console::ResetAttributes() {
  screen_.state().textAttribute = 0x07;
  screen_.state().fillAttribute = 0x07;
}

void Console::Beep() { backend_.Beep(); }

void Console::SetTone(bool on) { backend_.SetTone(on); }

// ---- Function keys --------------------------------------------------------------------

void Console::SetFunctionKey(int n, std::string_view text) {
  if (n < 1 || n > FunctionKeys::kKeys) Raise(ErrorCode::IllegalParameter);
  keys_.Set(n, text);
  if (keyLineOn()) DrawKeyLine();
}

// From column 3 each label takes 6 cells and one blank; two more blanks
// follow F4 and F8.
void Console::DrawKeyLine() {
  if (!keyLineOn()) return;
  int row = height() - 1;
  screen_.FillRow(row, 0, Screen::kKeyLineBlank);
  int col = 3;
  for (int n = 1; n <= FunctionKeys::kKeys; ++n) {
    uint8_t label[FunctionKeys::kLabelCells];
    keys_.Label(n, label);
    for (uint8_t c : label) {
      if (col < width()) screen_.SetCell(col, row, uint16_t(c | (keyLabelAttribute << 8)));
      ++col;
    }
    col += (n == 4 || n == 8) ? 3 : 1;
  }
}

void Console::EraseKeyLine() { screen_.FillRow(height() - 1, 0, Screen::kKeyLineBlank); }

void Console::Flush() {
  Present();
  backend_.Flush();
  printer_.Flush();
}

ScreenView Console::View() const {
  const ScreenState& s = screen_.state();
  return ScreenView{screen_.shadow(), s.columns, s.rows, s.col, s.row, s.cursor};
}

void Console::Present() { backend_.Present(View()); }

void Console::StreamText(std::string_view line) {
  TextStream* s = backend_.stream();
  if (s == nullptr) return;
  screen_.EndStreamLine();
  for (char c : line) s->Put(uint8_t(c));
  s->Put('\n');
}

void Console::RunOutside(const std::function<void()>& outside) {
  Flush();
  backend_.Suspend();
  try {
    outside();
  } catch (...) {
    backend_.Resume();
    throw;
  }
  backend_.HoldOutput();
  backend_.Resume();
}

void Console::Service() {
  backend_.Service(View());
  int key;
  WaitingKey(key);   // serves a print-screen request
}

}  // namespace kalmir
