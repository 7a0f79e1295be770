#include "files/redirection.h"

#include <cstring>
#include <span>
#include <string_view>

#include "files/file_name.h"
#include "files/file_table.h"
#include "host/dos_files.h"
#include "host/error.h"
#include "text/tokens.h"
#include "value/eval.h"
#include "value/strings.h"

namespace kalmir {

namespace {

constexpr uint8_t kCtrlZ = 0x1A;

DosFiles& Files(Interp& I) {
  if (I.files == nullptr) Raise(ErrorCode::CannotOpen);
  return *I.files;
}

void StoreName(std::array<char, 40>& dst, std::string_view name) {
  dst.fill(0);
  std::memcpy(dst.data(), name.data(), std::min(name.size(), dst.size() - 1));
}

// ---- Output files ------------------------------------------------------------------------

// Writes out the buffered bytes; false when the file is gone or the write failed.
bool FlushOutput(Interp& I, RedirectOutput& o) {
  if (o.used == 0) return true;
  if (o.handle == 0 || I.files == nullptr) return false;
  size_t written = 0;
  FileError e = I.files->Write(o.handle, std::span<const uint8_t>(o.buffer.data(), o.used),
                               &written);
  bool ok = e == FileError::None && written == o.used;
  o.used = 0;
  return ok;
}

void CloseHandle(Interp& I, RedirectOutput& o) {
  if (o.handle != 0 && o.handle != kFrozenHandle && I.files != nullptr) I.files->Close(o.handle);
  o.handle = 0;
  o.used = 0;
  o.column = 0;
  o.name.fill(0);
}

// A redirection file that failed: closed, and its device taken out of the
// masks, so later output goes only where it still can.
void DropOutput(Interp& I, RedirectOutput& o, uint8_t bit) {
  CloseHandle(I, o);
  I.con.mask &= uint8_t(~bit);
  I.con.printMask &= uint8_t(~bit);
  I.con.lprintMask &= uint8_t(~bit);
}

// Closes a redirection file after writing out what it still holds; false
// when that failed.
bool CloseOutput(Interp& I, RedirectOutput& o) {
  bool ok = FlushOutput(I, o);
  CloseHandle(I, o);
  return ok;
}

// Positions an open file at its end, over a final Ctrl-Z; false when the
// file cannot be read or positioned.
bool SeekToEnd(DosFiles& files, FileHandle h) {
  uint64_t size = 0, pos = 0;
  bool ok = files.Size(h, &size) == FileError::None;
  int64_t back = 0;
  if (ok && size > 0) {
    uint8_t last = 0;
    size_t got = 0;
    ok = files.Seek(h, -1, SeekFrom::End, &pos) == FileError::None &&
         files.Read(h, std::span<uint8_t>(&last, 1), &got) == FileError::None && got == 1;
    if (last == kCtrlZ) back = -1;
  }
  return ok && files.Seek(h, back, SeekFrom::End, &pos) == FileError::None;
}

// Opens a file for appending: the rename test, then reading and writing
// (created when missing), positioned at the end, over a final Ctrl-Z.
FileHandle OpenForAppend(Interp& I, const FileName& name) {
  DosFiles& files = Files(I);
  if (name.outcome == NameOutcome::DirectoryOnly) Raise(ErrorCode::CannotOpen);
  FileError e = files.RenameTest(name.view());
  if (e != FileError::None && e != FileError::NotFound) Raise(ErrorCode::DiskError);
  FileHandle h = kNoHandle;
  e = files.Open(name.view(), OpenMode::ReadWrite, &h);
  if (e == FileError::NotFound) e = files.Create(name.view(), &h);
  if (e != FileError::None) Raise(ErrorCode::CannotOpen);
  if (!SeekToEnd(files, h)) {
    files.Close(h);
    Raise(ErrorCode::CannotOpen);
  }
  return h;
}

bool EndsDeviceList(uint8_t b) { return b == tok::kEol || b == tok::kColon || b == tok::kElse; }

// `print =` / `lprint =`: the old file is closed and the mask emptied, then
// each destination adds its device.
void RedirectOutputStatement(Interp& I, RedirectOutput& o, uint8_t& mask, uint8_t fileBit) {
  Expect(I, tok::kEq);
  bool flushed = CloseOutput(I, o);
  mask = 0;
  if (!flushed) Raise(ErrorCode::DiskError);
  if (EndsDeviceList(PeekItem(I))) return;
  bool haveFile = false;
  for (;;) {
    uint8_t b = PeekItem(I);
    if (b == tok::kPrint) {
      ++I.tp;
      mask |= kDevScreen;
    } else if (b == tok::kLprint) {
      ++I.tp;
      mask |= kDevPrinter;
    } else {
      // One operand, not a whole expression: "+" joins destinations here.
      ParseOperand(I);
      ValueRef v = TopValue(I);
      if (v.type() != kTypeString || haveFile) Raise(ErrorCode::SyntaxError);
      FileName name = EvaluateFileName(std::span<const uint8_t>(v.data(), StringByteCount(v)));
      I.calc.Pop();
      o.handle = OpenForAppend(I, name);
      StoreName(o.name, name.view());
      mask |= fileBit;
      haveFile = true;
    }
    if (PeekItem(I) != tok::kPlus) return;
    ++I.tp;
  }
}

bool IsDoubleByteLead(uint8_t c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

void CloseInput(Interp& I) {
  RedirectionState& r = I.redirection;
  if (r.inputHandle != 0 && r.inputHandle != kFrozenHandle && I.files != nullptr)
    I.files->Close(r.inputHandle);
  r.inputHandle = 0;
  r.inputPos = 0;
  r.inputName.fill(0);
}

}  // namespace

void RedirectPrint(Interp& I) {
  RedirectOutputStatement(I, I.redirection.print, I.con.printMask, kDevPrintFile);
}

void RedirectLprint(Interp& I) {
  RedirectOutputStatement(I, I.redirection.lprint, I.con.lprintMask, kDevLprintFile);
}

// `input =` "name" or `input = input`. The name is a literal; its letters
// are made upper case (the second bytes of double-byte characters are left).
void RedirectInput(Interp& I) {
  Expect(I, tok::kEq);
  uint8_t b = PeekItem(I);
  if (b == tok::kInput) {
    ++I.tp;
    CloseInput(I);
    return;
  }
  if (b != tok::kQuote) Raise(ErrorCode::SyntaxError);
  uint8_t text[FileName::kMaxChars + 1];
  size_t n = 0;
  uint16_t p = uint16_t(I.tp + 1);
  for (; I.mem.byte(p) != tok::kQuote && I.mem.byte(p) != tok::kEol; ++p, ++n) {
    if (n > FileName::kMaxChars) Raise(ErrorCode::TooLongFileName);
    text[n] = I.mem.byte(p);
  }
  if (n > FileName::kMaxChars) Raise(ErrorCode::TooLongFileName);
  I.tp = uint16_t(I.mem.byte(p) == tok::kQuote ? p + 1 : p);
  for (size_t i = 0; i < n; ++i) {
    if (IsDoubleByteLead(text[i])) ++i;
    else if (text[i] >= 'a' && text[i] <= 'z') text[i] = uint8_t(text[i] - 'a' + 'A');
  }
  FileName name = EvaluateFileName(std::span<const uint8_t>(text, n));
  CloseInput(I);
  DosFiles& files = Files(I);
  FileHandle h = kNoHandle;
  if (name.outcome == NameOutcome::DirectoryOnly ||
      files.Open(name.view(), OpenMode::Read, &h) != FileError::None)
    Raise(ErrorCode::CannotOpen);
  I.redirection.inputHandle = h;
  I.redirection.inputPos = 0;
  StoreName(I.redirection.inputName, name.view());
}

void ClosePrintRedirection(Interp& I) {
  FlushOutput(I, I.redirection.print);
  DropOutput(I, I.redirection.print, kDevPrintFile);
}

bool FlushRedirection(Interp& I) {
  bool ok = true;
  if (!FlushOutput(I, I.redirection.print)) {
    DropOutput(I, I.redirection.print, kDevPrintFile);
    ok = false;
  }
  if (!FlushOutput(I, I.redirection.lprint)) {
    DropOutput(I, I.redirection.lprint, kDevLprintFile);
    ok = false;
  }
  return ok;
}

void CloseRedirection(Interp& I) {
  CloseOutput(I, I.redirection.print);
  CloseOutput(I, I.redirection.lprint);
  CloseInput(I);
  const uint8_t files = kDevPrintFile | kDevLprintFile;
  I.con.mask &= uint8_t(~files);
  I.con.printMask &= uint8_t(~files);
  I.con.lprintMask &= uint8_t(~files);
}

// ---- After a melt -------------------------------------------------------------------

namespace {

// Opens a kept name again: an output file for reading and writing at its
// end, the input file read-only (its read position is kept in the state).
bool ReopenByName(Interp& I, const std::array<char, 40>& name, bool output, uint8_t& handle) {
  if (OpenKeptName(I, name, output ? OpenMode::ReadWrite : OpenMode::Read, handle) !=
      FileError::None)
    return false;
  if (!output || SeekToEnd(*I.files, handle)) return true;
  I.files->Close(handle);
  handle = 0;
  return false;
}

// A file whose opening failed has handle 0 by now: it is dropped too (its
// name and device bit go).
void DropFrozenRedirection(Interp& I) {
  RedirectionState& r = I.redirection;
  if (r.print.handle == kFrozenHandle || r.print.handle == 0)
    DropOutput(I, r.print, kDevPrintFile);
  if (r.lprint.handle == kFrozenHandle || r.lprint.handle == 0)
    DropOutput(I, r.lprint, kDevLprintFile);
  if (r.inputHandle == kFrozenHandle || r.inputHandle == 0) CloseInput(I);
}

}  // namespace

std::string ReopenRedirection(Interp& I) {
  RedirectionState& r = I.redirection;
  std::string failed;
  if (r.print.handle == kFrozenHandle && !ReopenByName(I, r.print.name, true, r.print.handle))
    failed = r.print.name.data();
  else if (r.lprint.handle == kFrozenHandle &&
           !ReopenByName(I, r.lprint.name, true, r.lprint.handle))
    failed = r.lprint.name.data();
  else if (r.inputHandle == kFrozenHandle && !ReopenByName(I, r.inputName, false, r.inputHandle))
    failed = r.inputName.data();
  if (!failed.empty()) DropFrozenRedirection(I);
  return failed;
}

// ---- The console's file devices -------------------------------------------------------

bool RedirectSink::Write(uint8_t c) {
  if (o_.handle == 0) return false;
  if (o_.used == RedirectOutput::kBufferBytes && !FlushOutput(I_, o_)) return false;
  o_.buffer[o_.used++] = c;
  if (c == '\r') o_.column = 0;
  else if (c == '\t') o_.column = uint16_t((o_.column + 8) & ~7);
  else if (c != '\n') ++o_.column;
  return true;
}

void RedirectSink::Close() { DropOutput(I_, o_, bit_); }

RedirectOutputScope::RedirectOutputScope(Interp& I)
    : I_(I),
      print_(I, I.redirection.print, kDevPrintFile),
      lprint_(I, I.redirection.lprint, kDevLprintFile),
      outermost_(I.redirection.scopeDepth++ == 0) {
  if (!outermost_) return;
  I_.con.SetFileSink(kDevPrintFile, &print_);
  I_.con.SetFileSink(kDevLprintFile, &lprint_);
}

void RedirectOutputScope::Finish() {
  if (!outermost_ || done_) return;
  done_ = true;
  if (!FlushRedirection(I_)) Raise(ErrorCode::DiskError);
}

// Leaving by an error: what the statement wrote so far still goes out; a
// failure then closes the file without a second message.
RedirectOutputScope::~RedirectOutputScope() {
  --I_.redirection.scopeDepth;
  if (!outermost_) return;
  if (!done_) FlushRedirection(I_);
  I_.con.SetFileSink(kDevPrintFile, nullptr);
  I_.con.SetFileSink(kDevLprintFile, nullptr);
}

// ---- Reading the input file ---------------------------------------------------------

size_t ReadInputLine(Interp& I, uint8_t* out) {
  RedirectionState& r = I.redirection;
  DosFiles& files = Files(I);
  // One byte more than the longest line and its CR LF decides every case.
  uint8_t buf[kInputFileLineMax + 2];
  uint64_t pos = 0;
  size_t got = 0;
  if (files.Seek(r.inputHandle, r.inputPos, SeekFrom::Start, &pos) != FileError::None ||
      files.Read(r.inputHandle, std::span<uint8_t>(buf, sizeof buf), &got) != FileError::None)
    Raise(ErrorCode::DiskError);
  if (got == 0) Raise(ErrorCode::NoData);
  size_t n = 0;
  size_t scan = got < kInputFileLineMax + 1 ? got : kInputFileLineMax + 1;
  while (n < scan && buf[n] != '\r' && buf[n] != '\n') ++n;
  size_t consumed;
  if (n < scan) {
    consumed = n + 1;
    if (buf[n] == '\r' && consumed < got && buf[consumed] == '\n') ++consumed;
  } else if (got <= kInputFileLineMax) {
    consumed = got;   // the last line of the file, without a line end
  } else {
    Raise(ErrorCode::LineTooLong);
  }
  std::memcpy(out, buf, n);
  r.inputPos += uint32_t(consumed);
  return n;
}

}  // namespace kalmir
