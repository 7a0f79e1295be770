// The batch back end: standard input is the keyboard and standard output
// receives the text as it is written to the screen.
//
// Input bytes are keys. LF, CR and CR LF are Enter (0x0D); every other byte
// is the key of that code, control bytes included. A 0 byte announces an
// extended key whose scan code is the next byte, as DOS raw console input
// delivers them, so a script can press F1-F10 or the cursor keys. Bytes go
// in and out unchanged unless a code page is given: then the output is
// UTF-8 and typed UTF-8 becomes the code page's bytes. A key is waiting
// when a byte of input is ready or the input has ended: KeyWaiting() never
// waits for a writer that is silent, so `inkey` does not stop a program.
// Flushing type-ahead never drops a key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "host/code_page.h"
#include "host/console_backend.h"

namespace kalmir {

// A TextStream written to a file descriptor, in the code page's UTF-8 when
// one is given. A write that fails (a closed pipe, a full disk) is told on
// standard error once and throws OutputFailed; whatever comes after it is
// dropped.
class FdTextStream : public TextStream {
 public:
  explicit FdTextStream(int fd, CodePage cp = CodePage::Bytes) : fd_(fd), writer_(cp), cp_(cp) {}
  ~FdTextStream() override;
  // The bytes written since the last line end: the terminal column the
  // next character lands in, for a terminal as wide as the text.
  size_t column() const { return column_; }
  bool failed() const { return failed_; }
  CodePage codePage() const { return cp_; }

 protected:
  void Deliver(const uint8_t* data, size_t n) override;

 private:
  bool WriteAll(const uint8_t* data, size_t n);

  int fd_;
  Utf8Writer writer_;
  CodePage cp_;
  std::string converted_;
  size_t column_ = 0;
  bool failed_ = false;
  bool closing_ = false;
};

class BatchConsole : public ConsoleBackend {
 public:
  explicit BatchConsole(int inFd = 0, int outFd = 1, CodePage cp = CodePage::Bytes);
  ~BatchConsole() override;

  bool KeyWaiting() override;
  int PeekKey() override;
  int ReadKey() override;
  void FlushTypeAhead() override {}
  TextStream* stream() override { return &out_; }
  bool outputFailed() const override { return out_.failed(); }
  CodePage codePage() const override { return out_.codePage(); }

 protected:
  // Reads more input into the buffer, after writing out pending output
  // (the reader may wait for the user). False at the end of input.
  virtual bool Fill();

  int inFd_;
  FdTextStream out_;
  uint8_t in_[4096];
  size_t inPos_ = 0;
  size_t inEnd_ = 0;
  bool ended_ = false;

 private:
  // Decodes the next key into the look-ahead; false at the end of input.
  bool Decode();
  bool NextByte(uint8_t& b);

  TypedBytes typed_;
  bool skipLf_ = false;     // the LF of a CR LF pair is part of the Enter before it
  int lookahead_ = -1;      // a decoded key not yet taken
  int second_ = -1;         // the trail byte of a double-byte character typed as UTF-8
};

}  // namespace kalmir
