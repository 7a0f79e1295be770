// The batch back end: standard input is the keyboard and standard output
// receives the text as it is written to the screen.
//
// Input bytes are keys. LF, CR and CR LF are Enter (0x0D); every other byte
// is the key of that code, control bytes included. A 0 byte announces an
// extended key whose scan code is the next byte, as DOS raw console input
// delivers them, so a script can press F1-F10 or the cursor keys. Nothing is
// mapped through a code page. A key is waiting when a byte of input is
// ready or the input has ended: KeyWaiting() never waits for a writer that
// is silent, so `inkey` does not stop a program. Flushing type-ahead never
// drops a key.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/console_backend.h"

namespace kalmir {

// A TextStream written to a file descriptor.
class FdTextStream : public TextStream {
 public:
  explicit FdTextStream(int fd) : fd_(fd) {}
  ~FdTextStream() override { Flush(); }

 protected:
  void Deliver(const uint8_t* data, size_t n) override;

 private:
  int fd_;
};

class BatchConsole : public ConsoleBackend {
 public:
  explicit BatchConsole(int inFd = 0, int outFd = 1);
  ~BatchConsole() override;

  bool KeyWaiting() override;
  int PeekKey() override;
  int ReadKey() override;
  void FlushTypeAhead() override {}
  TextStream* stream() override { return &out_; }

 protected:
  // Reads more input into the buffer, after writing out pending output
  // (the reader may wait for the user). False at the end of input.
  virtual bool Fill();
  // Decodes the next key into the look-ahead; false at the end of input.
  bool Decode();
  bool bufferEmpty() const { return lookahead_ < 0 && inPos_ == inEnd_; }

  int inFd_;
  FdTextStream out_;
  uint8_t in_[4096];
  size_t inPos_ = 0;
  size_t inEnd_ = 0;
  bool ended_ = false;

 private:
  bool NextByte(uint8_t& b);

  bool skipLf_ = false;     // the LF of a CR LF pair is part of the Enter before it
  int lookahead_ = -1;      // a decoded key not yet taken
};

}  // namespace kalmir
