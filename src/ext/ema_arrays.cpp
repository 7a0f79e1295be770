#include "ext/ema_arrays.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "exec/save_stack.h"
#include "ext/ema_descriptor.h"
#include "funcs/arguments.h"
#include "host/error.h"
#include "host/expanded_memory.h"
#include "text/tokens.h"
#include "value/eval.h"

namespace kalmir {

namespace {

constexpr uint32_t kNoBank = 0xFFFFFFFF;      // nothing of the handle in the frame
constexpr uint32_t kBankBytes = 0x10000;      // the frame: one bank of four pages
constexpr uint32_t kLastBank = 0x0800;        // the highest bank an array may reach

uint16_t Capacity(const Interp& I) { return uint16_t(I.ema.elementBytes / 2 - 1); }

// The driver's three diagnostics: printed, the statement ends and the
// program stops, back at the prompt with "OK " (no error is raised).
[[noreturn]] void DriverMessage(Interp& I, const char* text) {
  I.con.CondNewLine();
  I.con.PutString(text);
  I.con.NewLine();
  ResetRunState(I);
  throw ToPrompt{true};
}

// Checks the driver and takes the handle, with no pages yet.
void PrepareExpandedMemory(Interp& I) {
  if (I.ema.handle != 0) return;
  ExpandedMemory* driver = I.ems;
  constexpr const char* kNotReady = "EMS driver is not ready.";
  if (!driver || !driver->Installed() || driver->Status() != ems::kOk) DriverMessage(I, kNotReady);
  uint16_t frame;
  if (driver->PageFrame(frame) != ems::kOk) DriverMessage(I, kNotReady);
  if (frame < mm::kTopOfMemory) DriverMessage(I, "EMS address must >= A000H");
  uint8_t version;
  if (driver->Version(version) != ems::kOk || version < 0x40)
    DriverMessage(I, "EMS driver is too old.");
  uint16_t handle;
  if (driver->Allocate(1, handle) != ems::kOk) Raise(ErrorCode::EmaAreaFull);
  if (driver->Reallocate(handle, 0) != ems::kOk) {
    driver->Deallocate(handle);
    Raise(ErrorCode::EmaAreaFull);
  }
  I.ema.handle = handle;
  I.ema.frameSegment = frame;
  I.ema.elementBytes = EmaElementBytes(I.prec.word);
  I.ema.nextFree = 0;
  I.ema.mappedBank = kNoBank;
  EmaDescriptor::ResetTable(I.mem);
}

// Maps bank k: the logical pages 4k .. 4k + 3 to the physical pages 0 .. 3.
// A failure frees the handle: every array is gone.
void MapBank(Interp& I, uint32_t bank) {
  std::array<uint32_t, ems::kFramePages> pages;
  for (int p = 0; p < ems::kFramePages; ++p) pages[p] = bank * ems::kFramePages + p;
  if (I.ems->MapFrame(I.ema.handle, pages) != ems::kOk) {
    ReleaseExpandedMemory(I);
    Raise(ErrorCode::EmaAreaFull);
  }
  I.ema.mappedBank = bank;
}

// The slot at an offset of the handle's memory, in the frame.
uint8_t* Slot(Interp& I, uint32_t offset) {
  uint32_t bank = offset >> 16;
  if (bank != I.ema.mappedBank) MapBank(I, bank);
  return I.mem.para(I.ema.frameSegment) + uint16_t(offset);
}

// The start of `ema(` and `dim ema(`: the array number when ";" follows the
// first argument (below 16), 0 otherwise; `first` is the argument after it.
uint16_t ArrayNumberAndFirst(Interp& I, WordResult& first) {
  first = EvalWordIndex(I);
  if (PeekItem(I) != tok::kSemicolon) return 0;
  ++I.tp;
  if (!first.ok || first.value >= mm::kEmaArrays) Raise(ErrorCode::IllegalParameter);
  uint16_t n = first.value;
  first = EvalWordIndex(I);
  return n;
}

// The value of a slot read back must fit the slot: a header that `poke`
// changed in the frame would otherwise copy from beyond it.
ValueRef SlotValue(Interp& I, uint8_t* slot) {
  ValueRef v(slot);
  if (v.len() > Capacity(I)) Raise(ErrorCode::Overflow);
  return v;
}

// Writes a zero header into every slot from `base` to `end`, bank by bank.
void ClearSlots(Interp& I, uint32_t base, uint64_t end) {
  const uint16_t s = I.ema.elementBytes;
  for (uint64_t bank = base / kBankBytes; bank * kBankBytes < end; ++bank) {
    uint64_t from = std::max<uint64_t>(base, bank * kBankBytes);
    uint64_t to = std::min<uint64_t>(end, (bank + 1) * kBankBytes);
    uint8_t* frame = Slot(I, uint32_t(from)) - (from % kBankBytes);
    for (uint64_t off = from; off < to; off += s) Memory::store16(frame + off % kBankBytes, 0);
  }
}

// `dim ema(`: the array number (when ";" follows the first argument), then
// the bounds a and b up to ")". A local array's descriptor is saved and
// freed once its number is known. The array is defined only when all of it
// fits: a failure leaves the descriptor and the free offset as they were.
void DefineArray(Interp& I, bool local) {
  PrepareExpandedMemory(I);
  WordResult w;
  uint16_t n = ArrayNumberAndFirst(I, w);
  if (local) SaveEmaDescriptor(I, n);
  auto bound = [](WordResult r) {
    if (!r.ok || r.value == 0xFFFF) Raise(ErrorCode::IllegalParameter);
    return r.value;
  };
  uint16_t a = bound(w), b = 0;
  if (PeekItem(I) == tok::kComma) {
    ++I.tp;
    b = bound(EvalWordIndex(I));
  }
  if (PeekItem(I) != tok::kCloseParen) Raise(ErrorCode::IllegalParameter);
  ++I.tp;
  EmaDescriptor d(I.mem, n);
  if (d.defined()) Raise(ErrorCode::ArrayAlreadyDefined);
  // In 64 bits: the largest array would wrap a 32-bit size.
  uint32_t base = I.ema.nextFree;
  uint64_t end = base + (uint64_t(a) + 1) * (uint64_t(b) + 1) * I.ema.elementBytes;
  if ((end >> 16) > kLastBank) Raise(ErrorCode::EmaAreaFull);
  uint32_t pages = uint32_t((end + kBankBytes - 1) / kBankBytes) * ems::kFramePages;
  if (I.ems->Reallocate(I.ema.handle, pages) != ems::kOk) Raise(ErrorCode::EmaAreaFull);
  I.ema.mappedBank = kNoBank;   // a smaller handle may have lost the bank in the frame
  MapBank(I, 0);
  ClearSlots(I, base, end);
  d.Define(base, a, b);
  I.ema.nextFree = uint32_t(end);
}

void StoreToSlot(Interp& I, const EmaElement& e, ValueRef v) {
  if (v.len() > e.capacity) Raise(ErrorCode::Overflow);
  v.copyTo(Slot(I, e.offset));
}

}  // namespace

uint16_t EmaElementBytes(uint16_t words) {
  uint32_t need = (uint32_t(words) + 1) * 2, s = 1;
  while (s < need) s *= 2;
  if (s > mm::kSlotBytes) s /= 2;
  return uint16_t(s);
}

void UseemaCommand(Interp& I) { PrepareExpandedMemory(I); }

// emaword: S from the current capacity (unchanged), from the long-variable
// word count (`*`), or from |w|, printed when w > 0. The arrays are gone
// either way; the pages stay with the handle.
void EmawordCommand(Interp& I) {
  PrepareExpandedMemory(I);
  uint16_t s = I.ema.elementBytes;
  bool show = false;
  uint8_t t = PeekItem(I);
  if (t == tok::kMul) {
    ++I.tp;
    s = EmaElementBytes(I.prec.word);
  } else if (t != tok::kEol && t != tok::kColon) {
    EvalExpression(I);
    ValueRef v = TopValue(I);
    uint16_t h = v.header(), w = v.word(1);
    I.calc.Pop();
    if ((h & ~kSignBit) != 1 || w < 1 || w > kMaxWords) Raise(ErrorCode::IllegalParameter);
    s = EmaElementBytes(w);
    show = (h & kSignBit) == 0;
  }
  I.ema.elementBytes = s;
  I.ema.nextFree = 0;
  EmaDescriptor::ResetTable(I.mem);
  if (show) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "EMA element size is %u", unsigned(Capacity(I)));
    I.con.CondNewLine();
    I.con.PutString(buf);
    I.con.NewLine();
  }
}

void DimEmaItem(Interp& I) { DefineArray(I, false); }
void LocalEmaArray(Interp& I) { DefineArray(I, true); }

EmaElement ResolveEmaElement(Interp& I) {
  WordResult w;
  uint16_t n = ArrayNumberAndFirst(I, w);
  EmaDescriptor d(I.mem, n);
  if (I.ema.handle == 0 || !d.defined()) Raise(ErrorCode::UndefinedVariable);
  uint16_t i = RequireWord(w), j = 0;
  bool twoIndices = PeekItem(I) == tok::kComma;
  if (twoIndices) {
    ++I.tp;
    j = RequireWord(EvalWordIndex(I));
  }
  Expect(I, tok::kCloseParen);
  if (i > d.a() || j > d.b() || (!twoIndices && d.b() != 0)) Raise(ErrorCode::IllegalParameter);
  // A descriptor that `poke` changed may point anywhere: an offset beyond
  // 32 bits lies beyond every handle and fails to map.
  uint64_t offset = d.base() + (uint64_t(i) * (uint64_t(d.b()) + 1) + j) * I.ema.elementBytes;
  if (offset >> 32) {
    ReleaseExpandedMemory(I);
    Raise(ErrorCode::EmaAreaFull);
  }
  return {uint32_t(offset), Capacity(I)};
}

VarLocation EmaElementLocation(Interp& I, const EmaElement& e) {
  VarLocation loc;
  loc.addr = uint32_t(Slot(I, e.offset) - I.mem.raw());
  loc.capacity = e.capacity;
  return loc;
}

void EmaFunction(Interp& I) {
  EmaElement e = ResolveEmaElement(I);
  ValueRef dst = PushSlot(I);
  SlotValue(I, Slot(I, e.offset)).copyTo(dst.bytes());
}

void EmaAssignment(Interp& I) {
  EmaElement e = ResolveEmaElement(I);
  if (PeekItem(I) == tok::kEq) {
    ++I.tp;
    EvalExpression(I);
  } else if (uint8_t op = CompoundOperator(I)) {
    PushSlot(I);
    SlotValue(I, Slot(I, e.offset)).copyTo(TopValue(I).bytes());
    EvalExpression(I);
    ApplyBinary(I, op);
  } else {
    Raise(ErrorCode::SyntaxError);
  }
  StoreToSlot(I, e, TopValue(I));
  I.calc.Pop();
}

// Both values go through copies, since the two slots may lie in different
// banks: max(len a, len b) + 1 words of each slot are exchanged.
void SwapEmaElements(Interp& I, const EmaElement& a, const EmaElement& b) {
  if (a.offset == b.offset) return;
  std::array<uint8_t, mm::kSlotBytes> copyA, copyB;
  size_t la = SlotValue(I, Slot(I, a.offset)).len();
  size_t lb = SlotValue(I, Slot(I, b.offset)).len();
  size_t bytes = 2 * (1 + std::max(la, lb));
  std::memcpy(copyA.data(), Slot(I, a.offset), bytes);
  std::memcpy(copyB.data(), Slot(I, b.offset), bytes);
  std::memcpy(Slot(I, b.offset), copyA.data(), bytes);
  std::memcpy(Slot(I, a.offset), copyB.data(), bytes);
}

}  // namespace kalmir
