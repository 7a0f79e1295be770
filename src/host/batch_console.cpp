#include "host/batch_console.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace kalmir {

// ---- Output -------------------------------------------------------------------------------

FdTextStream::~FdTextStream() {
  // Nothing may be thrown from here: a failure is told, and that is all.
  closing_ = true;
  Flush();
}

// Writes with SIGPIPE blocked, so that a reader that has gone shows as the
// write error EPIPE; a SIGPIPE raised here is taken back before the signal
// mask is restored.
bool FdTextStream::WriteAll(const uint8_t* data, size_t n) {
  sigset_t pipeSet, old;
  sigemptyset(&pipeSet);
  sigaddset(&pipeSet, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSet, &old);
  int error = 0;
  while (n > 0) {
    ssize_t w = ::write(fd_, data, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      error = errno;
      break;
    }
    data += w;
    n -= size_t(w);
  }
  sigset_t pending;
  sigpending(&pending);
  if (sigismember(&pending, SIGPIPE) && !sigismember(&old, SIGPIPE)) {
    timespec zero{0, 0};
    sigtimedwait(&pipeSet, nullptr, &zero);
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  if (error == 0) return true;
  std::fprintf(stderr, "kalmir: cannot write to standard output: %s\n", std::strerror(error));
  return false;
}

void FdTextStream::Deliver(const uint8_t* data, size_t n) {
  if (failed_) return;
  const void* lastEnd = memrchr(data, '\n', n);
  if (lastEnd) column_ = n - size_t(static_cast<const uint8_t*>(lastEnd) - data) - 1;
  else column_ += n;
  bool ok;
  if (cp_ == CodePage::Bytes) {
    ok = WriteAll(data, n);
  } else {
    converted_.clear();
    for (size_t i = 0; i < n; ++i) writer_.Put(data[i], converted_);
    if (closing_) writer_.Finish(converted_);
    ok = WriteAll(reinterpret_cast<const uint8_t*>(converted_.data()), converted_.size());
  }
  if (ok) return;
  failed_ = true;
  if (!closing_) throw OutputFailed{};
}

// ---- Input --------------------------------------------------------------------------------

BatchConsole::BatchConsole(int inFd, int outFd, CodePage cp)
    : inFd_(inFd), out_(outFd, cp), cp_(cp) {}

BatchConsole::~BatchConsole() = default;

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
  if (second_ >= 0) {
    lookahead_ = second_;
    second_ = -1;
    return true;
  }
  for (;;) {
    uint8_t b;
    if (!NextByte(b)) return false;
    if (skipLf_) {
      skipLf_ = false;
      if (b == '\n') continue;
    }
    if (cp_ != CodePage::Bytes && (b >= 0x80 || utf8_.pending())) {
      uint32_t ch;
      if (!utf8_.Feed(b, ch)) continue;
      if (ch >= 0x80) {
        uint8_t bytes[2];
        int n = EncodeChar(cp_, ch, bytes);
        if (n == 0) continue;   // the code page has no such character
        lookahead_ = bytes[0];
        if (n == 2) second_ = bytes[1];
        return true;
      }
      b = uint8_t(ch);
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

bool BatchConsole::KeyWaiting() { return Decode(); }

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
