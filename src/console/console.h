// The console: the text screen model with its shadow buffer, the output
// router that sends every character to the devices of the current mask, and
// the key loop that reads a logical line back from the shadow. Every mode
// (the prompt, `input`, listings, program output) works on this one model;
// back ends only draw it and deliver keys.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "console/function_keys.h"
#include "console/screen.h"
#include "host/console_backend.h"   // the host's screen and keyboard; EndOfInput, keys
#include "host/memory.h"

namespace kalmir {

// Device bits of the output masks.
inline constexpr uint8_t kDevScreen = 0x01;
inline constexpr uint8_t kDevPrinter = 0x02;
inline constexpr uint8_t kDevPrintFile = 0x04;    // the file `print =` names
inline constexpr uint8_t kDevLprintFile = 0x08;   // the file `lprint =` names
inline constexpr uint8_t kDevDataFile = 0x10;     // the file of the `print #` being executed
inline constexpr uint8_t kDevGraphics = 0x20;     // graphics screen text

// A byte sink for the file devices; owned by the files layer.
class OutputSink {
 public:
  virtual ~OutputSink() = default;
  // Writes one byte; false on failure.
  virtual bool Write(uint8_t c) = 0;
  // Closes the file after a failed write.
  virtual void Close() = 0;
};

// The control code the editor gives an extended key (by its scan code):
// the cursor keys 0x05, 0x18, 0x13, 0x04 (up, down, left, right), Home 0x11,
// Ins 0x16, Del 0x07, ...; a key without a meaning of its own acts as 0x06.
uint8_t EditingCodeOf(uint8_t scan);

// What the pause/break poll saw.
enum class PollResult { None, Break };

// The editor's actions behind control codes, filled in by the layer that
// knows the program text (navigation) and the help provider. Each is called
// from the key loop; the default does nothing.
class EditorActions {
 public:
  virtual ~EditorActions() = default;
  virtual void PageBack() {}      // 0x12 (Ctrl-R, PgUp), only while a line is typed
  virtual void LineBack() {}      // 0x17 (Ctrl-W)
  virtual void LineForward() {}   // 0x1A (Ctrl-Z)
  virtual void Help() {}          // 0x1C, help for the keyword at the cursor
};

class PrinterDevice;    // the printer (host/printer.h)

class Console {
 public:
  Console(Memory& mem, ConsoleBackend& backend, PrinterDevice& printer);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // ---- Output through the router ----------------------------------------------
  void Put(uint8_t c) {                // one character to every device in `mask`
    if (mask == kDevScreen) ScreenPut(c);
    else Route(c);
  }
  void PutString(std::string_view s);
  void NewLine() {                     // CR LF to every device in `mask`
    NewLineToDevices();
    if (attention()) Service();
  }
  void CondNewLine();                  // NewLine unless the cursor is in column 0
  uint8_t mask = kDevScreen;           // current device mask
  uint8_t printMask = kDevScreen;      // mask `print` uses
  uint8_t lprintMask = kDevPrinter;    // mask `lprint` uses
  // The sink of a file device (kDevPrintFile, kDevLprintFile, kDevDataFile)
  // or of the graphics text (kDevGraphics, whose writes cannot fail);
  // nullptr removes it. A file device whose bit is set without a sink fails
  // as a write to a closed file does.
  void SetFileSink(uint8_t deviceBit, OutputSink* sink);
  OutputSink* fileSink(uint8_t deviceBit) const;
  bool printerUsed = false;            // something went to the printer since the last `end`
  // The characters being sent come from a string value: graphics text reads
  // "^", "_" and the backslash in them as script marks.
  bool stringText = false;

  // ---- Screen only ----------------------------------------------------------------
  void ScreenPut(uint8_t c) {          // printable characters and control codes
    if (c >= 0x20) screen_.PutPrintable(c);
    else ScreenControl(c);
  }
  int column() const { return screen_.column(); }   // K
  int row() const { return screen_.row(); }         // L
  int width() const { return screen_.width(); }     // W
  int height() const { return screen_.height(); }   // R
  int top() const { return screen_.top(); }         // T
  int bottom() const { return screen_.bottom(); }   // B
  void SetCursor(int col, int row);    // no sync; clamped to the screen
  void Sync();                         // K = W wraps to the next row
  void ShowCursor();                   // normal or block shape, by insert mode
  void HideCursor();
  CursorShape cursorShape() const { return screen_.state().cursor; }
  uint16_t cell(int col, int row) const { return screen_.cell(col, row); }
  void ClearScreen();                  // as control code 0x0C
  // `locate` / `llocate` for the devices in `devices`: the screen cursor to
  // (x, y) clamped to the window's last column and row; the printer to
  // column x (at most 149, else "Illegal parameter") by CR and x blanks.
  // An omitted coordinate stays.
  void Locate(uint8_t devices, std::optional<int> x, std::optional<int> y);
  // `console` [top][, [lines][, keyline]]; with no argument at all use
  // ResetWindow(). Invalid values reset the window and raise "Illegal parameter".
  void SetWindow(std::optional<int> top, std::optional<int> lines, std::optional<int> keyLine);
  void ResetWindow();                  // T = 0, B = R - 1, key line on and drawn
  // `color n`: the text attribute (and the blank cell), and the fill
  // attribute too when `alsoFill`; ResetAttributes() restores 0x07.
  void SetTextAttribute(uint8_t attr, bool alsoFill);
  void ResetAttributes();
  uint8_t textAttribute() const { return screen_.state().textAttribute; }
  void Beep();                         // one short beep, at once
  void SetTone(bool on);               // `beep n`: a tone until switched off

  // ---- Function keys and the key line -----------------------------------------------
  void SetFunctionKey(int n, std::string_view text);   // n 1..10, else "Illegal parameter"
  std::string_view functionKey(int n) const { return keys_.get(n); }
  bool keyLineOn() const { return screen_.state().keyLineOn; }
  void DrawKeyLine();                  // labels into row R-1
  void EraseKeyLine();                 // row R-1 blank
  uint8_t keyLabelAttribute = 0x70;    // graphics modes use their own

  // ---- Keyboard and the line editor --------------------------------------------------
  // Reads one logical line with the key loop into the input line of the image
  // (count word, text, 0x0D at mm::kInputLine) and returns the count: text
  // bytes + 1, 1 for an empty line, 0 when abandoned with Ctrl-C. Raises
  // "Line too long" for a logical line of more than five rows. Throws
  // EndOfInput when the keyboard has no more keys.
  uint16_t ReadLine();
  bool KeyWaiting();
  // Waits for a key and returns it as the keyboard delivers it (see
  // host/console_backend.h: KeyChar, KeyScan, KeyByte); throws EndOfInput.
  int ReadKey();
  void FlushTypeAhead();               // never discards input not yet read in batch mode
  PollResult PollListing();            // Ctrl-S pauses; Ctrl-C breaks the listing
  PollResult PollNumberOutput();       // Ctrl-S pauses; Ctrl-C (after Ctrl-S) breaks
  // The statement loop's check: with a held key flag set and Ctrl-C
  // waiting, takes the Ctrl-C and returns true; other keys stay.
  bool TakeBreakKey();
  bool breakAllowed = true;            // Ctrl-C abandons a line / breaks only when set
  bool insertMode = false;
  void SetEditorActions(EditorActions* actions) { actions_ = actions; }
  bool typing() const { return typing_; }   // inside ReadLine
  bool editsLines() const { return backend_.editsLines(); }
  CodePage codePage() const { return backend_.codePage(); }
  // What the print-screen key does (the screen dump); until one is set the
  // key is taken and nothing happens.
  void SetPrintScreenHandler(std::function<void()> handler) { printScreen_ = std::move(handler); }
  // Where a Ctrl-C typed at a terminal arms the asynchronous break.
  void ArmBreakOn(volatile std::sig_atomic_t* flag) { backend_.ArmBreakOn(flag); }

  // ---- Attention --------------------------------------------------------------------
  // The back end wants the console while a program runs (keys arrived, the
  // screen is due to be shown): a load of one flag, cheap enough for every
  // line start and line end. Service() answers it.
  bool attention() const { return attention_->load(std::memory_order_relaxed); }
  void Service();

  // Runs `outside` (another program) with the terminal handed over: output
  // is written out first, the back end suspended around it, and where the
  // full screen would cover that program's output it stays until a key.
  void RunOutside(const std::function<void()>& outside);
  // A host that shows the screen as a stream: `line` on a line of its own
  // there, outside the screen model (a window drawn over the model).
  void StreamText(std::string_view line);
  bool hasTerminal() const { return backend_.hasTerminal(); }

  // Suppresses the echo of typed keys on the output stream (scripts).
  bool quiet = false;

  // Writes out buffered output (screen stream and printer); done at exit too.
  void Flush();

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }
  PrinterDevice& printer() { return printer_; }

 private:
  void Route(uint8_t c);
  void NewLineToDevices();
  void PutToOthers(uint8_t c);         // every device of `mask` but the screen
  void WriteSink(int index, uint8_t bit, uint8_t c);
  void ScreenControl(uint8_t c);
  void RunEditorAction(void (EditorActions::*action)());
  ScreenView View() const;
  void Present();
  int NextEditorKey();
  int TranslateExtended(int key);
  uint16_t FinishLine();
  PollResult Pause();
  // The key the keyboard would deliver next, print-screen requests served
  // on the way; false when none is waiting.
  bool WaitingKey(int& key);
  int ReadKeyFromBackend();
  void OnPrintScreen();

  Memory& mem_;
  ConsoleBackend& backend_;
  PrinterDevice& printer_;
  Screen screen_;
  FunctionKeys keys_;
  OutputSink* sinks_[4] = {};          // print file, lprint file, data file, graphics text
  EditorActions* actions_ = nullptr;
  bool typing_ = false;
  bool inEditorAction_ = false;   // an editor action is listing lines
  const std::atomic<bool>* attention_;
  std::function<void()> printScreen_;
  bool dumping_ = false;               // a screen dump runs: the key does not start another
};

}  // namespace kalmir
