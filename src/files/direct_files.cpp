#include "files/direct_files.h"

#include <algorithm>
#include <optional>
#include <span>

#include "files/data_file_io.h"
#include "files/data_files.h"
#include "host/dos_files.h"
#include "host/error.h"
#include "text/tokens.h"
#include "value/eval.h"

namespace kalmir {

namespace {

constexpr uint32_t kDirectHeaderBytes = 16;
constexpr uint64_t kSizeLimit = uint64_t(1) << 31;    // the file and every offset in it stay below
constexpr uint16_t kMaxElementBytes = 2 * (kMaxWords + 1);

struct DirectToken {
  int which;       // 0, 1, 2 for file1, file2, file3
  bool indexed;    // the "file1(" form
};

std::optional<DirectToken> DecodeDirectToken(uint8_t t) {
  if (t < tok::fn::kFile1 || t > tok::fn::kFile3Bare) return std::nullopt;
  int n = t - tok::fn::kFile1;
  return DirectToken{n / 2, n % 2 == 0};
}

// An index or a bound: a non-negative integer of at most 32 bits.
std::optional<uint32_t> Unsigned32(ValueRef v) {
  uint16_t h = v.header();
  if (h == 0) return 0u;
  if ((h & (kTypeMask | kSignBit)) != 0 || v.len() > 2) return std::nullopt;
  return v.len() == 1 ? uint32_t(v.word(1)) : uint32_t(v.word(1)) | uint32_t(v.word(2)) << 16;
}

// The arguments "i [, j] )" of an element, left on the calculation stack;
// whether there were two.
bool ElementArguments(Interp& I) {
  EvalExpression(I);
  if (PeekItem(I) == tok::kComma) {
    ++I.tp;
    EvalParenthesised(I);
    return true;
  }
  Expect(I, tok::kCloseParen);
  return false;
}

// The element number of the indices on the stack; they are popped except
// the first, whose slot receives the element.
uint32_t ElementNumber(Interp& I, const DirectFileSlot& f, bool twoIndices) {
  std::optional<uint32_t> j;
  if (twoIndices) {
    j = Unsigned32(TopValue(I));
    I.calc.Pop();
  }
  std::optional<uint32_t> i = Unsigned32(TopValue(I));
  if (f.handle == 0) Raise(ErrorCode::NotYetOpened);
  if (!i || (twoIndices && (!j || *j > f.secondBound))) Raise(ErrorCode::IllegalArrayIndex);
  uint64_t k = twoIndices ? uint64_t(*i) * (uint64_t(f.secondBound) + 1) + *j : *i;
  if (k > f.last || k * f.elementBytes >= kSizeLimit) Raise(ErrorCode::IllegalArrayIndex);
  return uint32_t(k);
}

uint64_t ElementOffset(const DirectFileSlot& f, uint32_t k) {
  return kDirectHeaderBytes + uint64_t(k) * f.elementBytes;
}

void Close(Interp& I, DirectFileSlot& f) {
  if (f.handle != 0 && I.files != nullptr) I.files->Close(f.handle);
  f = DirectFileSlot{};
}

// Writes `data` at `offset`; a failure closes the file first.
void WriteAt(Interp& I, DirectFileSlot& f, uint64_t offset, std::span<const uint8_t> data) {
  DosFiles& files = DataFileLayer(I);
  uint64_t at = 0;
  size_t written = 0;
  FileError e = files.Seek(f.handle, int64_t(offset), SeekFrom::Start, &at);
  if (e == FileError::None) e = files.Write(f.handle, data, &written);
  if (e == FileError::None && written == data.size()) return;
  Close(I, f);
  RaiseWriteError(e == FileError::None ? FileError::DiskFull : e);
}

// ---- Opening ------------------------------------------------------------------------------

struct NewFileShape {
  uint32_t last = 0;
  uint32_t secondBound = 0;
  uint16_t elementBytes = 0;
};

// "n [, m] )" [`word` w]: checked before anything is created.
NewFileShape ReadShape(Interp& I) {
  bool two = ElementArguments(I);
  std::optional<uint32_t> m = 0u;
  if (two) {
    m = Unsigned32(TopValue(I));
    I.calc.Pop();
  }
  std::optional<uint32_t> n = Unsigned32(TopValue(I));
  I.calc.Pop();
  if (!n || !m) Raise(ErrorCode::IllegalParameter);
  uint16_t w = I.prec.word;
  if (PeekItem(I) == tok::kWord) {
    ++I.tp;
    w = EvalWord(I);
    if (w > kMaxWords) Raise(ErrorCode::IllegalParameter);
  }
  uint64_t count = (uint64_t(*n) + 1) * (uint64_t(*m) + 1);
  uint16_t size = uint16_t((w + 1) * 2);
  if (count > 0xFFFFFFFFu || count * size >= kSizeLimit) Raise(ErrorCode::IllegalParameter);
  return {uint32_t(count - 1), *m, size};
}

void CreateDirectFile(Interp& I, DirectFileSlot& f, const FileName& name, bool replace) {
  NewFileShape shape = ReadShape(I);
  DosFiles& files = DataFileLayer(I);
  FileHandle h = kNoHandle;
  if (!replace) {
    FileError e = files.Open(name.view(), OpenMode::Read, &h);
    if (e == FileError::None) {
      files.Close(h);
      Raise(ErrorCode::AlreadyExists);
    }
    if (e != FileError::NotFound) Raise(ErrorCode::CannotOpen);
  }
  FileError e = files.Create(name.view(), &h);
  if (e == FileError::AccessDenied) Raise(ErrorCode::DiskError);
  if (e != FileError::None) Raise(ErrorCode::CannotOpen);
  f.handle = h;
  f.last = shape.last;
  f.elementBytes = shape.elementBytes;
  f.point = I.prec.point;
  f.secondBound = shape.secondBound;
  uint8_t header[kDirectHeaderBytes] = {'D', 'R'};
  Memory::store16(header + 2, uint16_t(f.last));
  Memory::store16(header + 4, uint16_t(f.last >> 16));
  Memory::store16(header + 6, f.elementBytes);
  Memory::store16(header + 8, f.point);
  Memory::store16(header + 10, uint16_t(f.secondBound));
  Memory::store16(header + 12, uint16_t(f.secondBound >> 16));
  WriteAt(I, f, 0, header);
  // Full size at once: one byte at the last position.
  const uint8_t zero = 0;
  WriteAt(I, f, ElementOffset(f, f.last) + f.elementBytes - 1, std::span<const uint8_t>(&zero, 1));
}

void OpenExistingDirectFile(Interp& I, DirectFileSlot& f, const FileName& name) {
  DosFiles& files = DataFileLayer(I);
  FileHandle h = kNoHandle;
  FileError e = files.Open(name.view(), OpenMode::ReadWrite, &h);
  if (e == FileError::AccessDenied) e = files.Open(name.view(), OpenMode::Read, &h);
  if (e != FileError::None) Raise(ErrorCode::CannotOpen);
  uint8_t header[kDirectHeaderBytes];
  size_t got = 0;
  if (files.Read(h, header, &got) != FileError::None || got == 0) {
    files.Close(h);
    Raise(ErrorCode::CannotOpen);
  }
  uint16_t size = Memory::load16(header + 6);
  if (got < sizeof header || header[0] != 'D' || header[1] != 'R' || size < 2 ||
      size > kMaxElementBytes) {
    files.Close(h);
    Raise(ErrorCode::FileTypeMismatch);
  }
  f.handle = h;
  f.last = Memory::load16(header + 2) | uint32_t(Memory::load16(header + 4)) << 16;
  f.elementBytes = size;
  f.point = Memory::load16(header + 8);
  f.secondBound = Memory::load16(header + 10) | uint32_t(Memory::load16(header + 12)) << 16;
}

// ---- Elements ----------------------------------------------------------------------------

void ReadElement(Interp& I, int which) {
  DirectFileSlot& f = I.fileTable.direct[which];
  bool two = ElementArguments(I);
  uint32_t k = ElementNumber(I, f, two);
  ValueRef v = TopValue(I);
  DosFiles& files = DataFileLayer(I);
  uint64_t at = 0;
  size_t got = 0;
  if (files.Seek(f.handle, int64_t(ElementOffset(f, k)), SeekFrom::Start, &at) != FileError::None ||
      files.Read(f.handle, std::span<uint8_t>(v.bytes(), f.elementBytes), &got) != FileError::None)
    Raise(ErrorCode::DiskError);
  if (got < 2) Raise(ErrorCode::NoData);
  uint16_t h = v.header();
  uint16_t len = h & kLenMask;
  if (len > kMaxWords || 2u * (len + 1) > f.elementBytes) Raise(ErrorCode::ReadBadData);
  if (2u * (len + 1) > got) Raise(ErrorCode::NoData);
  if (len == 0 && (h & kTypeMask) != kTypeString) v.setHeader(0);
  AcceptValueRead(I, v, f.point);
}

}  // namespace

void OpenDirectFile(Interp& I, const FileName& name, bool replace) {
  std::optional<DirectToken> t;
  if (PeekItem(I) == tok::kFuncPrefix) t = DecodeDirectToken(I.mem.byte(uint16_t(I.tp + 1)));
  if (!t) Raise(ErrorCode::SyntaxError);
  I.tp = uint16_t(I.tp + 2);
  DirectFileSlot& f = I.fileTable.direct[t->which];
  if (f.handle != 0) Raise(ErrorCode::AlreadyOpened);
  if (name.outcome == NameOutcome::DirectoryOnly) Raise(ErrorCode::CannotOpen);
  FileName full = name;
  IsValueFileName(full);   // a name without extension gets ".KMD"
  DirectFileSlot opened;
  if (t->indexed) CreateDirectFile(I, opened, full, replace);
  else OpenExistingDirectFile(I, opened, full);
  KeepName(opened.name, full.view());
  f = opened;
}

void File1Function(Interp& I) { ReadElement(I, 0); }
void File2Function(Interp& I) { ReadElement(I, 1); }
void File3Function(Interp& I) { ReadElement(I, 2); }

void DirectFileAssignment(Interp& I, uint8_t token) {
  DirectFileSlot& f = I.fileTable.direct[DecodeDirectToken(token)->which];
  bool two = ElementArguments(I);
  uint32_t k = ElementNumber(I, f, two);
  I.calc.Pop();
  Expect(I, tok::kEq);
  EvalExpression(I);
  ValueRef v = TopValue(I);
  if (v.sizeBytes() > f.elementBytes) Raise(ErrorCode::Overflow);
  WriteAt(I, f, ElementOffset(f, k), std::span<const uint8_t>(v.bytes(), v.sizeBytes()));
  I.calc.Pop();
}

bool CloseDirectFileNamed(Interp& I, uint8_t token) {
  std::optional<DirectToken> t = DecodeDirectToken(token);
  if (!t || t->indexed) return false;
  Close(I, I.fileTable.direct[t->which]);
  return true;
}

void CloseDirectFiles(Interp& I) {
  for (DirectFileSlot& f : I.fileTable.direct) Close(I, f);
}

}  // namespace kalmir
