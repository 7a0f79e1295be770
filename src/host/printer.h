// The printer. Its output goes to a host file or into a shell command:
// KALMIR_PRINTER names a file to append to, or, when it begins with "|", a
// command whose standard input receives the output; unset (or empty), output
// is appended to kalmir.prn in the directory kalmir was started in.
//
// The device is opened on the first character; its output is written out
// at the end of each printer line, by Flush() and when it is destroyed (at
// exit). Like a DOS printer it reports nothing
// to the program: when it cannot be opened or written, one note goes to
// standard error and its output is dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace kalmir {

class PrinterDevice {
 public:
  // `target`: a path, or "|command".
  explicit PrinterDevice(std::string target);
  PrinterDevice(const PrinterDevice&) = delete;
  PrinterDevice& operator=(const PrinterDevice&) = delete;
  ~PrinterDevice();

  // The target from the environment, resolved against the current directory
  // now (call it at start-up).
  static std::string DefaultTarget();

  // One character of printed text: TAB becomes blanks up to the next
  // multiple of 8 of the printer column, CR sets the column to 0, LF leaves
  // it, every other character advances it by one.
  void Put(uint8_t c);
  // A byte sent as it is (printer control sequences of the screen dump);
  // the column does not change.
  void PutRaw(uint8_t c);

  int column() const { return column_; }
  // Something was printed on the current printer line (cleared by CR, LF).
  bool lineHasOutput() const { return lineHasOutput_; }
  // The line position a melted state recorded.
  void SetLine(int column, bool hasOutput) {
    column_ = column;
    lineHasOutput_ = hasOutput;
  }

  void Flush();

 private:
  void Emit(uint8_t c) {
    if (used_ == sizeof buffer_) Flush();
    buffer_[used_++] = c;
  }
  bool Open();
  void Close();
  void WriteOut(const uint8_t* data, size_t n);
  void Fail(const char* what);

  std::string target_;
  std::FILE* pipe_ = nullptr;
  int fd_ = -1;
  bool failed_ = false;
  int column_ = 0;
  bool lineHasOutput_ = false;
  uint8_t buffer_[4096];
  size_t used_ = 0;
};

}  // namespace kalmir
