// The terminal back end in line mode: standard input is a terminal in its
// ordinary (cooked) mode. The terminal edits and echoes a whole line; the
// line's bytes then reach the console as keys, exactly as the batch back
// end delivers them, and are not echoed again. Output goes to standard
// output by the rules of the text stream.
//
// A key is waiting only when the terminal has a finished line to give, so
// `inkey` does not stop a running program. Flushing type-ahead drops lines
// typed ahead at the terminal but not the rest of the line being read. A
// read interrupted by a signal (Ctrl-C at the terminal) counts as the key
// Ctrl-C.
#pragma once

#include "host/batch_console.h"

namespace kalmir {

class LineTerminal : public BatchConsole {
 public:
  // `echoed`: the terminal shows typed lines on the same device that
  // standard output goes to, so the console must not echo them.
  LineTerminal(int inFd, int outFd, bool echoed);

  void FlushTypeAhead() override;
  bool showsTyping() const override { return echoed_; }

 protected:
  bool Fill() override;

 private:
  bool echoed_;
};

}  // namespace kalmir
