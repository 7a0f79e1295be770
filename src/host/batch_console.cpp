#include "host/batch_console.h"

#include "host/fd_write.h"

#include <poll.h>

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

bool FdTextStream::WriteAll(const uint8_t* data, size_t n) {
  int error = WriteWithoutSigpipe(fd_, data, n);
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
    : inFd_(inFd), out_(outFd, cp), typed_(cp) {}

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
    if (b >= 0x80 || typed_.pending()) {
      uint8_t bytes[2];
      int n = typed_.Feed(b, bytes);
      if (n == 0) continue;   // an unfinished character, or one the code page lacks
      lookahead_ = bytes[0];
      if (n == 2) second_ = bytes[1];
      if (lookahead_ >= 0x80) return true;
      b = bytes[0];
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

// A key is waiting when a byte is ready or the input has ended: a silent
// writer does not stop a program that looks (`inkey`).
bool BatchConsole::KeyWaiting() {
  if (lookahead_ >= 0 || second_ >= 0 || inPos_ < inEnd_ || ended_) return Decode();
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
