// Redirection of `print`, `lprint` and `input` to files.
//
// `print =` and `lprint =` each name a set of destinations joined by "+":
// `print` (the screen), `lprint` (the printer) and at most one file, which
// is opened for appending (positioned at its end, over a final Ctrl-Z). The
// files are written through the console's file devices kDevPrintFile and
// kDevLprintFile while a print statement runs (RedirectOutputScope).
// `input =` makes `input` and `strinput` read lines from a file; `input =
// input` returns to the keyboard.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "value/interp.h"

namespace kalmir {

// The statements, entered with the TextPointer on the "=".
void RedirectPrint(Interp& I);
void RedirectLprint(Interp& I);
void RedirectInput(Interp& I);

// Closes all three redirection files (what is still buffered is written
// first, a failure there is not reported) and clears their device bits.
void CloseRedirection(Interp& I);
// Closes the file of `print =` alone (the `melt` before reading its file).
void ClosePrintRedirection(Interp& I);

// Writes out what the output redirection files hold. A file that fails is
// closed and its device bit cleared; false then.
bool FlushRedirection(Interp& I);

// After a melt: the redirection files the restored state names (handle
// kFrozenHandle) are opened again by their names, in the order `print`,
// `lprint`, `input`: the output files for reading and writing at their end
// (over a final Ctrl-Z), the input file read-only at its kept position. A
// file that cannot be opened is dropped with the ones after it, and its
// name is returned; empty when all are open again.
std::string ReopenRedirection(Interp& I);

// The console's file device for one redirection file. Bytes collect in the
// file's buffer in the state record; a full buffer is written out at once.
class RedirectSink final : public OutputSink {
 public:
  RedirectSink(Interp& I, RedirectOutput& o, uint8_t bit) : I_(I), o_(o), bit_(bit) {}
  bool Write(uint8_t c) override;
  void Close() override;

 private:
  Interp& I_;
  RedirectOutput& o_;
  uint8_t bit_;
};

// Connects the redirection files to the console's file devices for the
// duration of a print statement. Scopes nest (a user function inside an
// expression may print): only the outermost connects and, when it ends,
// writes out what the statement produced.
class RedirectOutputScope {
 public:
  explicit RedirectOutputScope(Interp& I);
  ~RedirectOutputScope();
  RedirectOutputScope(const RedirectOutputScope&) = delete;
  RedirectOutputScope& operator=(const RedirectOutputScope&) = delete;
  // The statement is complete: writes out the buffered text. A failed write
  // closes that file, clears its device bit and raises "Disk error".
  void Finish();

 private:
  Interp& I_;
  RedirectSink print_;
  RedirectSink lprint_;
  bool outermost_;
  bool done_ = false;
};

// `input` reads from a file.
inline bool InputRedirected(const Interp& I) { return I.redirection.inputHandle != 0; }

// The longest line `input` takes from a file.
inline constexpr size_t kInputFileLineMax = 1072;

// Reads the next line of the input file into `out` (kInputFileLineMax bytes)
// without its line end, and returns its length. A line ends at CR (a
// following LF is taken with it), at a lone LF, or at the end of the file.
// "No data" at the end of the file, "Line too long" beyond the limit (the
// line stays unread), "Disk error" when the file cannot be read.
size_t ReadInputLine(Interp& I, uint8_t* out);

}  // namespace kalmir
