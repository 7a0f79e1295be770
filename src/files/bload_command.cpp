// bload: a machine-code routine from a .KMB file into the storage of an
// array, with the header and argument addresses that `call` hands to it.
//
// Storage layout of the array block (byte offsets from its start):
//   64   five words: bytes of a long variable, bytes of a calculation slot,
//        the data-space location of the calculation-stack top, POINT, and
//        the segment of the constants table
//   128  far addresses (offset, segment) of the argument variables
//   256  the routine
#include <cstdint>
#include <span>
#include <string>

#include "files/file_name.h"
#include "files/program_files.h"
#include "host/dos_files.h"
#include "host/error.h"
#include "text/tokens.h"
#include "text/variable_entry.h"
#include "value/eval.h"
#include "value/strings.h"
#include "value/variables.h"

namespace kalmir {

namespace {

constexpr uint32_t kHeaderAt = 64;
constexpr uint32_t kArgumentsAt = 128;
constexpr uint32_t kRoutineAt = 256;
constexpr int kArgumentSlots = (kRoutineAt - kArgumentsAt) / 4;
constexpr uint32_t kCapacityCap = 65024;   // storage of 0x7F00 words or more

bool AtStatementEnd(uint8_t b) {
  return b == tok::kEol || b == tok::kColon || b == tok::kElse || b == tok::kEndif;
}

// Closes the routine file whichever way the statement ends.
struct OpenFile {
  DosFiles& files;
  FileHandle handle;
  ~OpenFile() { files.Close(handle); }
};

FileName RoutineFileName(Interp& I) {
  EvalExpression(I);
  ValueRef v = TopValue(I);
  if (v.type() != kTypeString) Raise(ErrorCode::IllegalParameter);
  std::span<const uint8_t> bytes(v.data(), StringByteCount(v));
  FileName name = EvaluateFileName(bytes);
  I.calc.Pop();
  if (name.outcome == NameOutcome::DirectoryOnly) Raise(ErrorCode::CannotOpen);
  AppendDefaultExtension(name, kMachineCodeExtension);
  return name;
}

// The array reference after the comma: its storage paragraph and the
// capacity of the storage in bytes.
struct ArrayStorage {
  uint16_t paragraph = 0;
  uint32_t capacity = 0;
};

ArrayStorage TakeArray(Interp& I) {
  Expect(I, tok::kComma);
  const uint8_t* ref = I.mem.ds(I.tp);
  if (!tok::isArrayClass(ref[0])) Raise(ErrorCode::SyntaxError);
  uint8_t cls = ref[0];
  uint16_t entry = Memory::load16(ref + 2);
  if (entry >= mm::kVariableEntries) Raise(ErrorCode::SyntaxError);   // not a bound reference
  I.tp = uint16_t(I.tp + 2 + ref[1]);
  ArrayStorage a;
  a.paragraph = Memory::load16(VariableEntry(I.mem, entry) + kEntryValue);
  if (a.paragraph == 0) Raise(ErrorCode::UndefinedVariable);
  // The data words of the elements: (m1 + 1) x stride of dimension 1 elements.
  const uint8_t* block = I.mem.para(a.paragraph);
  uint64_t elements = uint64_t(Memory::load16(block + 4) + 1u) * Memory::load16(block + 6);
  uint64_t words = elements * ElementWords(I, cls);
  a.capacity = words >= 0x7F00 ? kCapacityCap : uint32_t(2 * words + 32);
  if (a.capacity <= kRoutineAt) Raise(ErrorCode::ArraySizeTooSmall);
  return a;
}

void WriteHeader(Interp& I, uint8_t* block) {
  uint8_t* h = block + kHeaderAt;
  Memory::store16(h, uint16_t((I.prec.word + 1) * 2));
  Memory::store16(h + 2, mm::kSlotBytes);
  Memory::store16(h + 4, mm::kCalcTopWord);
  Memory::store16(h + 6, I.prec.point);
  Memory::store16(h + 8, mm::kConstantsSeg);
}

// The argument variables up to ")" or the end of the statement; an empty
// argument leaves its slot as it was.
void TakeArguments(Interp& I, uint16_t paragraph) {
  for (int slot = 0;; ++slot) {
    uint8_t b = PeekItem(I);
    if (b != tok::kComma) {
      if (b == tok::kCloseParen) { ++I.tp; return; }
      if (AtStatementEnd(b)) return;
      if (!tok::isVariable(b) || slot >= kArgumentSlots) Raise(ErrorCode::SyntaxError);
      VarLocation loc = ResolveVariable(I);
      uint8_t* p = I.mem.para(paragraph) + kArgumentsAt + 4 * slot;
      Memory::store16(p, uint16_t(loc.addr & 0xF));
      Memory::store16(p + 2, uint16_t(loc.addr >> 4));
      b = PeekItem(I);
      if (b == tok::kCloseParen) { ++I.tp; return; }
      if (AtStatementEnd(b)) return;
      if (b != tok::kComma) Raise(ErrorCode::SyntaxError);
    }
    ++I.tp;   // the comma
  }
}

}  // namespace

void BloadCommand(Interp& I) {
  FileName name = RoutineFileName(I);
  FileHandle h;
  if (I.files->Open(name.view(), OpenMode::Read, &h) != FileError::None)
    Raise(ErrorCode::CannotOpen);
  ArrayStorage a;
  {
    OpenFile file{*I.files, h};
    a = TakeArray(I);
    uint8_t* block = I.mem.para(a.paragraph);
    std::span<uint8_t> room(block + kRoutineAt, a.capacity - kRoutineAt);
    size_t got = 0;
    if (I.files->Read(h, room, &got) != FileError::None) Raise(ErrorCode::DiskError);
    if (got == room.size()) Raise(ErrorCode::ArraySizeTooSmall);
  }
  WriteHeader(I, I.mem.para(a.paragraph));
  TakeArguments(I, a.paragraph);
}

}  // namespace kalmir
