// What the console needs of a host: a keyboard that delivers keys, a place
// the screen model can be shown, and (for line-oriented hosts) a text stream
// that receives the text as it is written to the screen. The screen model
// itself lives in console/; a back end never changes it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kalmir {

// Thrown by the keyboard when its input has ended (batch mode): the
// interpreter then leaves as `system` does.
struct EndOfInput {};

// A key as the PC keyboard delivers it: the character code in the low byte;
// an extended key (cursor, editing and function keys) has character code 0
// and its scan code in the high byte.
inline constexpr int ExtendedKey(uint8_t scan) { return int(scan) << 8; }
inline constexpr uint8_t KeyChar(int key) { return uint8_t(key); }
inline constexpr uint8_t KeyScan(int key) { return uint8_t(key >> 8); }
// The byte `inkey` and `input$(` give for a key: its character code, or its
// scan code when the character code is 0.
inline constexpr uint8_t KeyByte(int key) { return KeyChar(key) ? KeyChar(key) : KeyScan(key); }

enum class CursorShape : uint8_t { Hidden, Normal, Block };

// The screen as a drawing back end sees it.
struct ScreenView {
  const uint8_t* cells;   // rows x columns cells, row by row: character byte, attribute byte
  int columns;
  int rows;
  int cursorColumn;
  int cursorRow;
  CursorShape cursor;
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
  // The Ctrl key held down (the BIOS shift-state bit 0x04).
  virtual bool ControlHeld() { return false; }

  // ---- Output -------------------------------------------------------------------
  // The text stream, or nullptr when the host shows the screen model instead.
  virtual TextStream* stream() { return nullptr; }
  // True when the host shows typed keys itself (a terminal in line mode has
  // echoed the line already), so the console must not echo them again.
  virtual bool showsTyping() const { return false; }
  // Shows the screen model; called before the console waits for a key and
  // when output is flushed. Line-oriented hosts ignore it.
  virtual void Present(const ScreenView& view) {}
  virtual void Beep() {}
  // Writes out everything buffered.
  virtual void Flush() {
    if (TextStream* s = stream()) s->Flush();
  }
};

}  // namespace kalmir
