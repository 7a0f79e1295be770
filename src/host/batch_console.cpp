#include "host/batch_console.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace kalmir {

void FdTextStream::Deliver(const uint8_t* data, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd_, data, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return;   // the reader has gone; there is nobody left to tell
    }
    data += w;
    n -= size_t(w);
  }
}

BatchConsole::BatchConsole(int inFd, int outFd) : inFd_(inFd), out_(outFd) {}

BatchConsole::~BatchConsole() { out_.Flush(); }

bool BatchConsole::Fill() {
  if (ended_) return false;
  out_.Flush();
  for (;;) {
    ssize_t n = ::read(inFd_, in_, sizeof in_);
    if (n > 0) {
      inPos_ = 0;
      inEnd_ = size_t(n);
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    ended_ = true;   // end of file, or an input that can no longer be read
    return false;
  }
}

bool BatchConsole::NextByte(uint8_t& b) {
  if (inPos_ == inEnd_ && !Fill()) return false;
  b = in_[inPos_++];
  return true;
}

bool BatchConsole::Decode() {
  if (lookahead_ >= 0) return true;
  for (;;) {
    uint8_t b;
    if (!NextByte(b)) return false;
    if (skipLf_) {
      skipLf_ = false;
      if (b == '\n') continue;
    }
    if (b == '\r' || b == '\n') {
      skipLf_ = b == '\r';
      lookahead_ = 0x0D;
    } else if (b == 0) {
      uint8_t scan = 0;
      lookahead_ = NextByte(scan) ? ExtendedKey(scan) : 0;
    } else {
      lookahead_ = b;
    }
    return true;
  }
}

bool BatchConsole::KeyWaiting() {
  if (!bufferEmpty() || ended_) return Decode();
  pollfd p{inFd_, POLLIN, 0};
  if (::poll(&p, 1, 0) <= 0) return false;
  return Decode();
}

int BatchConsole::PeekKey() {
  if (!Decode()) throw EndOfInput{};
  return lookahead_;
}

int BatchConsole::ReadKey() {
  if (!Decode()) throw EndOfInput{};
  int key = lookahead_;
  lookahead_ = -1;
  return key;
}

}  // namespace kalmir
