#include "host/line_terminal.h"

#include <cerrno>
#include <termios.h>
#include <unistd.h>

namespace kalmir {

LineTerminal::LineTerminal(int inFd, int outFd, bool echoed)
    : BatchConsole(inFd, outFd), echoed_(echoed) {}

void LineTerminal::FlushTypeAhead() { ::tcflush(inFd_, TCIFLUSH); }

bool LineTerminal::Fill() {
  if (ended_) return false;
  out_.Flush();
  for (;;) {
    ssize_t n = ::read(inFd_, in_, sizeof in_);
    if (n > 0) {
      inPos_ = 0;
      inEnd_ = size_t(n);
      return true;
    }
    if (n < 0 && errno == EINTR) {
      // The terminal turned Ctrl-C into a signal and dropped the line.
      in_[0] = 0x03;
      inPos_ = 0;
      inEnd_ = 1;
      return true;
    }
    ended_ = true;
    return false;
  }
}

}  // namespace kalmir
