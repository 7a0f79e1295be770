// The console: the text screen model with its shadow buffer, the output
// router that sends every character to the devices of the current mask, and
// the key loop that reads a logical line back from the shadow. Every mode
// (the prompt, `input`, listings, program output) works on this one model;
// back ends only draw it and deliver keys.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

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

// Thrown by the keyboard when its input has ended (batch mode): the
// interpreter then leaves as `system` does.
struct EndOfInput {};

// What the pause/break poll saw.
enum class PollResult { None, Break };

class ConsoleBackend;   // screen and keyboard of one kind of host (batch, terminal)
class PrinterDevice;    // the printer (host)

class Console {
 public:
  Console(Memory& mem, ConsoleBackend& backend, PrinterDevice& printer);
  ~Console();

  // ---- Output through the router ----------------------------------------------
  void Put(uint8_t c);                 // one character to every device in `mask`
  void PutString(std::string_view s);
  void NewLine();                      // CR LF to every device in `mask`
  void CondNewLine();                  // NewLine unless the cursor is in column 0
  uint8_t mask = kDevScreen;           // current device mask
  uint8_t printMask = kDevScreen;      // mask `print` uses
  uint8_t lprintMask = kDevPrinter;    // mask `lprint` uses
  void SetFileSink(uint8_t deviceBit, OutputSink* sink);
  bool printerUsed = false;            // something went to the printer since the last `end`

  // ---- Screen only ----------------------------------------------------------------
  void ScreenPut(uint8_t c);           // printable characters and control codes
  int column() const;                  // K
  int row() const;                     // L
  int width() const;                   // W
  int height() const;                  // R
  void SetCursor(int col, int row);
  void ShowCursor();
  void HideCursor();

  // ---- Keyboard and the line editor --------------------------------------------------
  // Reads one logical line with the key loop into the input line of the image
  // (count word, text, 0x0D at mm::kInputLine) and returns the count: text
  // bytes + 1, 1 for an empty line, 0 when abandoned with Ctrl-C. Raises
  // "Line too long" for a logical line of more than five rows. Throws
  // EndOfInput when the keyboard has no more keys.
  uint16_t ReadLine();
  bool KeyWaiting();
  int ReadKey();                       // waits; throws EndOfInput
  void FlushTypeAhead();               // never discards input not yet read in batch mode
  PollResult PollListing();            // Ctrl-S pauses; Ctrl-C breaks the listing
  PollResult PollNumberOutput();       // Ctrl-S pauses; Ctrl-C (after Ctrl-S) breaks
  bool breakAllowed = true;            // Ctrl-C abandons a line / breaks only when set
  bool insertMode = false;

  // Suppresses the echo of typed keys on the output stream (scripts).
  bool quiet = false;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kalmir
