// A console back end for tests: keys come from a script, the text stream is
// captured, and the Ctrl key can be held down.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <string>
#include <string_view>

#include "console/console.h"
#include "host/console_backend.h"
#include "host/error.h"
#include "host/memory.h"
#include "host/printer.h"

namespace kalmir::testing {

class CaptureStream : public TextStream {
 public:
  ~CaptureStream() override { Flush(); }
  std::string text() {
    Flush();
    return captured_;
  }

 protected:
  void Deliver(const uint8_t* data, size_t n) override {
    captured_.append(reinterpret_cast<const char*>(data), n);
  }

 private:
  std::string captured_;
};

class ScriptBackend : public ConsoleBackend {
 public:
  ScriptBackend(int cols = 80, int rows = 25) : cols_(cols), rows_(rows) {}

  // Typed text: every byte a key, '\n' the Enter key.
  void Type(std::string_view s) {
    for (char c : s) keys.push_back(c == '\n' ? 0x0D : uint8_t(c));
  }
  void Key(int key) { keys.push_back(key); }

  int columns() const override { return cols_; }
  int rows() const override { return rows_; }
  bool KeyWaiting() override { return !keys.empty(); }
  int PeekKey() override { return keys.front(); }
  int ReadKey() override {
    if (keys.empty()) throw EndOfInput{};
    int k = keys.front();
    keys.pop_front();
    return k;
  }
  void FlushTypeAhead() override { ++typeAheadFlushes; }
  bool ControlHeld() override { return ctrlHeld; }
  TextStream* stream() override { return &out; }
  bool showsTyping() const override { return shows; }
  bool editsLines() const override { return edits; }

  std::deque<int> keys;
  CaptureStream out;
  bool ctrlHeld = false;
  bool shows = false;
  bool edits = false;
  int typeAheadFlushes = 0;

 private:
  int cols_, rows_;
};

// A unique file name in the test's temporary directory.
inline std::string TempPath(const std::string& name) {
  return ::testing::TempDir() + "kalmir_" + std::to_string(::getpid()) + "_" + name;
}

// A console over a scripted back end and a printer writing to a temp file.
class ConsoleTest : public ::testing::Test {
 protected:
  ConsoleTest() : printerPath_(TempPath(NextName())), printer(printerPath_), con(mem, backend, printer) {}
  ~ConsoleTest() override { ::unlink(printerPath_.c_str()); }

  // The characters of a row up to its last non-empty cell; empty cells
  // inside show as '.'.
  std::string Row(int r) const {
    std::string s;
    for (int c = 0; c < con.width(); ++c) {
      uint8_t ch = uint8_t(con.cell(c, r));
      s += ch ? char(ch) : '.';
    }
    size_t end = s.find_last_not_of('.');
    return end == std::string::npos ? "" : s.substr(0, end + 1);
  }
  // The input line the editor filled: its text (without the 0x0D).
  std::string InputText() const {
    uint16_t count = mem.word(mm::kInputLine);
    if (count == 0) return "";
    return std::string(reinterpret_cast<const char*>(mem.ds(mm::kInputLineText)), count - 1);
  }
  uint8_t InputTerminator() const {
    return mem.byte(uint16_t(mm::kInputLineText + mem.word(mm::kInputLine) - 1));
  }
  std::string PrinterOutput() {
    printer.Flush();
    std::string s;
    if (FILE* f = std::fopen(printerPath_.c_str(), "rb")) {
      char buf[4096];
      size_t n;
      while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
      std::fclose(f);
    }
    return s;
  }
  int ErrorOf(auto&& f) {
    try {
      f();
    } catch (const BasicError& e) {
      return int(e.code);
    }
    return 0;
  }

  Memory mem;
  ScriptBackend backend;
  std::string printerPath_;
  PrinterDevice printer;
  Console con;

 private:
  static std::string NextName() {
    static int n = 0;
    return "printer" + std::to_string(++n) + ".prn";
  }
};

}  // namespace kalmir::testing
