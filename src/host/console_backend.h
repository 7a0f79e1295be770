// What the console needs of a host: a keyboard that delivers keys, a place
// the screen model can be shown, and (for line-oriented hosts) a text stream
// that receives the text as it is written to the screen. The screen model
// itself lives in console/; a back end never changes it, it only shows it.
//
// Back ends: BatchConsole (standard input is not a terminal), LineTerminal
// (a terminal shown as a stream, with a line editor of its own),
// CursesConsole (the full screen in a terminal); a graphics window is one
// more of the same kind: it draws the ScreenView it is given and puts its
// keys into the same key loop.
#pragma once

#include <atomic>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "host/code_page.h"

namespace kalmir {

// Thrown by the keyboard when its input has ended (batch mode, a terminal
// that hung up): the interpreter then leaves as `system` does.
struct EndOfInput {};

// Thrown when standard output can no longer be written (a closed pipe, a
// full disk): the session ends with a failure status. The back end has
// told the user on standard error already.
struct OutputFailed {};

// A key as the PC keyboard delivers it: the character code in the low byte;
// an extended key (cursor, editing and function keys) has character code 0
// and its scan code in the high byte.
inline constexpr int ExtendedKey(uint8_t scan) { return int(scan) << 8; }
inline constexpr uint8_t KeyChar(int key) { return uint8_t(key); }
inline constexpr uint8_t KeyScan(int key) { return uint8_t(key >> 8); }
// The byte `inkey` and `input$(` give for a key: its character code, or its
// scan code when the character code is 0.
inline constexpr uint8_t KeyByte(int key) { return KeyChar(key) ? KeyChar(key) : KeyScan(key); }

// The print-screen key. It is no key of the keyboard buffer: the console
// takes it out wherever keys are read and hands it to the screen dump.
// Back ends deliver it ahead of keys typed before it.
inline constexpr int kPrintScreenKey = 0x10000;

enum class CursorShape : uint8_t { Hidden, Normal, Block };

// The screen as a drawing back end sees it.
struct ScreenView {
  const uint8_t* cells;   // rows x columns cells, row by row: character byte, attribute byte
  int columns;
  int rows;
  int cursorColumn;       // 0..columns (columns only until the next sync)
  int cursorRow;
  CursorShape cursor;
};

// What a back end with a line editor of its own needs while the console
// reads a line: the strings of the function keys (1..10).
struct LineInputContext {
  std::function<std::string_view(int)> functionKey;
};

// The output text stream of a line-oriented host. Characters collect in a
// fixed buffer that is handed on in large blocks, so long output costs few
// system calls. A subclass delivers the blocks and calls Flush() in its
// destructor.
class TextStream {
 public:
  TextStream() = default;
  TextStream(const TextStream&) = delete;
  TextStream& operator=(const TextStream&) = delete;
  virtual ~TextStream() = default;

  void Put(uint8_t c) {
    if (used_ == kCapacity) Flush();
    buffer_[used_++] = c;
  }
  void Flush() {
    if (used_ == 0) return;
    size_t n = used_;
    used_ = 0;
    Deliver(buffer_, n);
  }
  bool empty() const { return used_ == 0; }

 protected:
  virtual void Deliver(const uint8_t* data, size_t n) = 0;

 private:
  static constexpr size_t kCapacity = 32 * 1024;
  uint8_t buffer_[kCapacity];
  size_t used_ = 0;
};

class ConsoleBackend {
 public:
  virtual ~ConsoleBackend() = default;

  // The text screen the host offers.
  virtual int columns() const { return 80; }
  virtual int rows() const { return 25; }
  // The code page the screen's bytes are shown in.
  virtual CodePage codePage() const { return CodePage::Bytes; }

  // ---- Keyboard ---------------------------------------------------------------
  // Whether a key can be read without waiting for the user. A batch host
  // reads ahead to know (its input is all type-ahead).
  virtual bool KeyWaiting() = 0;
  // The key that ReadKey would return, without taking it; only after
  // KeyWaiting() said true.
  virtual int PeekKey() = 0;
  // Waits for a key and takes it; throws EndOfInput when input has ended.
  virtual int ReadKey() = 0;
  // Discards keys typed ahead, where the host allows it.
  virtual void FlushTypeAhead() = 0;
  // The Ctrl key held down (the BIOS shift-state bit 0x04). A terminal
  // cannot tell; it says true, so that the polls look at the waiting key.
  virtual bool ControlHeld() { return false; }
  // Where a Ctrl-C typed at any time arms the asynchronous break (the
  // Ctrl-Break of the PC keyboard). Hosts without a keyboard of their own
  // ignore it.
  virtual void ArmBreakOn(volatile std::sig_atomic_t* flag) {}
  // The console reads a line with its key loop from now (`on`) or has read
  // it. A host with a line editor of its own edits the line while on.
  virtual void SetLineInput(bool on, const LineInputContext& context) {}

  // ---- Attention ------------------------------------------------------------------
  // A flag the host sets when it wants the console's attention while a
  // program runs: keys have arrived, or the screen is due to be shown. The
  // statement loop looks at it at every line start, so it must be cheap to
  // read; the console then calls Service().
  virtual const std::atomic<bool>* attention() const { return &kNeverAttention; }
  // Shows the screen if it is due, takes in what the keyboard has sent, and
  // clears the flag.
  virtual void Service(const ScreenView& view) {}

  // ---- Output -------------------------------------------------------------------
  // The text stream, or nullptr when the host shows the screen model instead.
  virtual TextStream* stream() { return nullptr; }
  // True when the host shows typed keys itself (its own line editor has
  // shown the line already), so the console must not echo them again.
  virtual bool showsTyping() const { return false; }
  // True when the host edits a line itself before the console's key loop
  // gets its keys (the line back end): the line typed is then all there is,
  // whatever the screen model holds after the cursor.
  virtual bool editsLines() const { return false; }
  // Shows the screen model; called before the console waits for a key and
  // when output is flushed. Line-oriented hosts ignore it.
  virtual void Present(const ScreenView& view) {}
  // One short beep (about 55 ms of the PC speaker).
  virtual void Beep() {}
  // The continuous tone of `beep n`: on until switched off.
  virtual void SetTone(bool on) {}
  // A write of the output failed (OutputFailed was thrown); nothing more
  // goes out.
  virtual bool outputFailed() const { return false; }
  // Writes out everything buffered.
  virtual void Flush() {
    if (TextStream* s = stream()) s->Flush();
  }
  // Leaves the terminal to another program for a while (a command run on
  // it) and takes it back, redrawing what it showed.
  virtual void Suspend() {}
  virtual void Resume() {}
  // Whether keys come from a terminal that another program can be given.
  virtual bool hasTerminal() const { return false; }
  // Between Suspend and Resume, after the other program: a host whose
  // screen would cover that program's output waits for a key first.
  virtual void HoldOutput() {}

 protected:
  static inline const std::atomic<bool> kNeverAttention{false};
};

}  // namespace kalmir
