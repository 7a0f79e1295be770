// `print #` and `input #`: values in their memory image and lines of text.
#include "files/data_file_io.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "files/data_files.h"
#include "files/value_image.h"
#include "host/dos_files.h"
#include "host/error.h"
#include "text/tokens.h"
#include "value/eval.h"
#include "value/print.h"
#include "value/strings.h"
#include "value/variables.h"

namespace kalmir {

namespace {

// How much is read from an input file at a time.
constexpr size_t kReadAheadBytes = 16384;
// The longest piece of a text file one `input #` item takes.
constexpr size_t kTextPieceBytes = 512;
constexpr uint16_t kNoMoreValues = 0xFFFF;

bool AtStatementEnd(uint8_t b) {
  return b == tok::kEol || b == tok::kColon || b == tok::kElse || b == tok::kEndif;
}

// Reads up to n bytes of input file k at `pos` into dst; *got is less than
// n only at the end of the file. "Disk error" when the host cannot read.
size_t ReadAt(Interp& I, int k, uint32_t pos, uint8_t* dst, size_t n) {
  ReadAhead& c = I.readAhead[k];
  DosFiles& files = DataFileLayer(I);
  size_t end = c.start + c.bytes.size();
  bool fresh = c.generation == files.writeGeneration() && pos >= c.start &&
               (pos + n <= end || (c.atEnd && pos <= end));
  if (!fresh) {
    size_t want = std::max(n, kReadAheadBytes);
    c.bytes.resize(want);
    uint64_t at = 0;
    size_t got = 0;
    if (files.Seek(I.fileTable.slots[k].handle, pos, SeekFrom::Start, &at) != FileError::None ||
        files.Read(I.fileTable.slots[k].handle, c.bytes, &got) != FileError::None) {
      ForgetReadAhead(I, k);
      Raise(ErrorCode::DiskError);
    }
    c.bytes.resize(got);
    c.start = pos;
    c.atEnd = got < want;
    c.generation = files.writeGeneration();
  }
  size_t offset = pos - c.start;
  size_t got = std::min(n, c.bytes.size() - offset);
  std::memcpy(dst, c.bytes.data() + offset, got);
  return got;
}

// ---- Reading ----------------------------------------------------------------------------

// The next value of value file k into v.
void ReadValue(Interp& I, int k, ValueRef v) {
  DataFileSlot& slot = I.fileTable.slots[k];
  uint16_t h = slot.lookAhead;
  if (h == kNoMoreValues) Raise(ErrorCode::NoData);
  uint16_t len = h & kLenMask;
  if (len > kMaxWords) Raise(ErrorCode::ReadBadData);
  // A header alone is the number zero, or the empty string.
  if (len == 0 && (h & kTypeMask) != kTypeString) h = 0;
  v.setHeader(h);
  size_t bytes = 2u * len;
  if (ReadAt(I, k, slot.position + 2, v.data(), bytes) < bytes) {
    slot.lookAhead = kNoMoreValues;
    Raise(ErrorCode::NoData);
  }
  slot.position += uint32_t(2 + bytes);
  LoadLookAhead(I, k);
  AcceptValueRead(I, v, slot.point);
}

// The next piece of text file k: up to and including its line end (LF,
// after a CR or alone), at most 512 bytes; empty at the end of the file.
void ReadTextPiece(Interp& I, int k, ValueRef v) {
  DataFileSlot& slot = I.fileTable.slots[k];
  uint8_t* text = v.data();
  size_t got = ReadAt(I, k, slot.position, text, kTextPieceBytes);
  const void* lf = std::memchr(text, '\n', got);
  size_t n = lf ? size_t(static_cast<const uint8_t*>(lf) - text) + 1 : got;
  SetStringLength(v, n);
  slot.position += uint32_t(n);
}

VarLocation InputTarget(Interp& I) {
  if (!tok::isVariable(PeekItem(I))) Raise(ErrorCode::SyntaxError);
  return ResolveVariable(I);
}

// ---- Writing values -----------------------------------------------------------------------

// One value image in one write. A write the disk cut short is taken back,
// so the file ends with the last whole value.
void WriteImage(Interp& I, int k, ValueRef v) {
  DosFiles& files = DataFileLayer(I);
  FileHandle h = I.fileTable.slots[k].handle;
  size_t n = v.sizeBytes(), written = 0;
  FileError e = files.Write(h, std::span<const uint8_t>(v.bytes(), n), &written);
  if (e == FileError::None && written == n) return;
  if (written > 0) {
    uint64_t at = 0;
    size_t none = 0;
    if (files.Seek(h, -int64_t(written), SeekFrom::Current, &at) == FileError::None)
      files.Write(h, {}, &none);
  }
  CloseNumber(I, k);
  RaiseWriteError(e == FileError::None ? FileError::DiskFull : e);
}

void PrintValues(Interp& I, int k) {
  while (!AtStatementEnd(PeekItem(I))) {
    EvalExpression(I);
    WriteImage(I, k, TopValue(I));
    I.calc.Pop();
    uint8_t b = PeekItem(I);
    if (b != tok::kComma && b != tok::kSemicolon) break;
    ++I.tp;
  }
}

// ---- Writing text ----------------------------------------------------------------------------

// The console's data-file device for one `print #` to a text file. The
// statement's characters collect here and go to the file in large writes;
// what was printed before an error or a break still goes out.
class TextFileSink final : public OutputSink {
 public:
  TextFileSink(Interp& I, int k) : I_(I), k_(k) {}

  bool Write(uint8_t c) override {
    if (used_ == buffer_.size()) Flush();
    buffer_[used_++] = c;
    DataFileSlot& slot = I_.fileTable.slots[k_];
    if (c == '\r') slot.column = 0;
    else if (c == '\t') slot.column = uint16_t((slot.column + 8) & ~7);
    else if (c != '\n') ++slot.column;
    return true;
  }
  void Close() override { CloseNumber(I_, k_); }

  // Writes out what is buffered; a failure closes the file and raises
  // "Disk full" or "Disk error".
  void Flush() {
    FileError e = WriteOut();
    if (e == FileError::None) return;
    CloseNumber(I_, k_);
    RaiseWriteError(e);
  }
  // The same when an error is on its way already: the file is closed
  // without a second message.
  void FlushAfterError() {
    if (WriteOut() != FileError::None) CloseNumber(I_, k_);
  }

 private:
  FileError WriteOut() {
    size_t n = used_, written = 0;
    used_ = 0;
    if (n == 0) return FileError::None;
    FileHandle h = I_.fileTable.slots[k_].handle;
    if (h == 0) return FileError::DiskError;
    FileError e = DataFileLayer(I_).Write(h, std::span<const uint8_t>(buffer_.data(), n), &written);
    if (e == FileError::None && written < n) e = FileError::DiskFull;
    return e;
  }

  Interp& I_;
  int k_;
  std::array<uint8_t, 4096> buffer_;
  size_t used_ = 0;
};

// The statement runs as `print` does, with the data-file device as its mask.
void PrintText(Interp& I, int k, uint16_t statementStart) {
  TextFileSink sink(I, k);
  OutputSink* previousSink = I.con.fileSink(kDevDataFile);
  const int previousPrinting = I.fileTable.printing;
  const uint8_t saved = I.con.mask;
  auto restore = [&] {
    I.con.mask = saved;
    I.con.SetFileSink(kDevDataFile, previousSink);
    I.fileTable.printing = previousPrinting;
  };
  I.con.SetFileSink(kDevDataFile, &sink);
  I.fileTable.printing = k;
  I.con.mask = kDevDataFile;
  try {
    PrintItemList(I, statementStart, saved);
  } catch (...) {
    restore();
    sink.FlushAfterError();
    throw;
  }
  restore();
  sink.Flush();
}

}  // namespace

void ForgetReadAhead(Interp& I, int k) {
  ReadAhead& c = I.readAhead[k];
  c.bytes.clear();
  c.start = 0;
  c.atEnd = false;
}

void LoadLookAhead(Interp& I, int k) {
  DataFileSlot& slot = I.fileTable.slots[k];
  if (slot.point == 0) {
    slot.lookAhead = 0;
    return;
  }
  uint8_t h[2];
  slot.lookAhead = ReadAt(I, k, slot.position, h, 2) < 2 ? kNoMoreValues : Memory::load16(h);
}

bool AtEndOfFile(Interp& I, int k) {
  DataFileSlot& slot = I.fileTable.slots[k];
  if (slot.point != 0) return slot.lookAhead == kNoMoreValues;
  uint8_t b;
  return ReadAt(I, k, slot.position, &b, 1) == 0;
}

void AcceptValueRead(Interp& I, ValueRef v, uint16_t filePoint) {
  if (!WellFormedValue(v.bytes(), v.sizeWords())) Raise(ErrorCode::ReadBadData);
  RescaleReals(v, filePoint, I.prec.point);
}

int DataFileColumn(const Interp& I) {
  int k = I.fileTable.printing;
  return k >= 0 ? I.fileTable.slots[k].column : 0;
}

// `print #k[,] items`: k is any expression 0..10.
void PrintToDataFile(Interp& I, uint16_t statementStart) {
  Expect(I, tok::kHash);
  EvalExpression(I);
  WordResult w = ValueAsWord(TopValue(I));
  I.calc.Pop();
  if (!w.ok || w.value >= FileTableState::kNumbers) Raise(ErrorCode::IllegalParameter);
  const int k = w.value;
  if (PeekItem(I) == tok::kComma) ++I.tp;
  if (I.fileTable.slots[k].mode != FileMode::Output) Raise(ErrorCode::NotYetOpened);
  if (I.fileTable.slots[k].point != 0) PrintValues(I, k);
  else PrintText(I, k, statementStart);
}

// `input #k, v, v; v ...`: one value (or one line of text) per variable.
void InputFromDataFile(Interp& I) {
  const int k = FileNumberLiteral(I);
  Expect(I, tok::kComma);
  if (I.fileTable.slots[k].mode != FileMode::Input) Raise(ErrorCode::NotYetOpened);
  const bool valueFile = I.fileTable.slots[k].point != 0;
  for (;;) {
    VarLocation loc = InputTarget(I);
    ValueRef v = PushSlot(I);
    if (valueFile) ReadValue(I, k, v);
    else ReadTextPiece(I, k, v);
    StoreValue(I, loc, v);
    I.calc.Pop();
    uint8_t b = PeekItem(I);
    if (b != tok::kComma && b != tok::kSemicolon) return;
    ++I.tp;
  }
}

}  // namespace kalmir
