#include "host/printer.h"

#include "host/fd_write.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace kalmir {

PrinterDevice::PrinterDevice(std::string target) : target_(std::move(target)) {}

PrinterDevice::~PrinterDevice() { Close(); }

std::string PrinterDevice::DefaultTarget() {
  const char* env = std::getenv("KALMIR_PRINTER");
  if (env && *env) {
    std::string t = env;
    if (t[0] == '|' || t[0] == '/') return t;
    // A relative file name means the directory kalmir was started in, even
    // if the current directory changes later.
    char cwd[PATH_MAX];
    if (::getcwd(cwd, sizeof cwd)) return std::string(cwd) + "/" + t;
    return t;
  }
  char cwd[PATH_MAX];
  if (::getcwd(cwd, sizeof cwd)) return std::string(cwd) + "/kalmir.prn";
  return "kalmir.prn";
}

void PrinterDevice::Put(uint8_t c) {
  if (fd_ < 0) Open();
  if (c == '\t') {
    int to = (column_ + 8) & ~7;
    while (column_ < to) {
      Emit(' ');
      ++column_;
    }
    lineHasOutput_ = true;
    return;
  }
  Emit(c);
  if (c == '\r') {
    column_ = 0;
    lineHasOutput_ = false;
  } else if (c == '\n') {
    lineHasOutput_ = false;
    Flush();   // a finished printer line shows in the file at once
  } else {
    ++column_;
    lineHasOutput_ = true;
  }
}

void PrinterDevice::PutRaw(uint8_t c) {
  if (fd_ < 0) Open();
  Emit(c);
}

void PrinterDevice::Fail(const char* what) {
  if (!failed_) std::fprintf(stderr, "kalmir: printer %s: %s\n", what, target_.c_str());
  failed_ = true;
}

bool PrinterDevice::Open() {
  if (failed_) return false;
  if (fd_ >= 0) return true;
  if (!target_.empty() && target_[0] == '|') {
    pipe_ = ::popen(target_.c_str() + 1, "w");
    if (!pipe_) {
      Fail("cannot start");
      return false;
    }
    fd_ = ::fileno(pipe_);
  } else {
    fd_ = ::open(target_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd_ < 0) {
      Fail("cannot open");
      return false;
    }
  }
  return true;
}

// A printer command that has ended cannot end the interpreter: its write
// fails as any other.
void PrinterDevice::WriteOut(const uint8_t* data, size_t n) {
  if (WriteWithoutSigpipe(fd_, data, n) != 0) Fail("cannot write");
}

void PrinterDevice::Flush() {
  if (used_ == 0) return;
  size_t n = used_;
  used_ = 0;
  if (Open()) WriteOut(buffer_, n);
}

void PrinterDevice::Close() {
  Flush();
  if (pipe_) {
    ::pclose(pipe_);
    pipe_ = nullptr;
  } else if (fd_ >= 0) {
    ::close(fd_);
  }
  fd_ = -1;
}

}  // namespace kalmir
