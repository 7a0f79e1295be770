/*
 * Packs the bindings a routine call replaces into records on the SaveStack and unpacks them when
 * the call returns. The Save functions end a record with a raw tag; UndoBindings pops that tag and
 * picks the matching helper, which pops the fields in the reverse of the push order, so both sides
 * must change together. I.saveTop is the state they share, and indexes, paragraphs and addresses
 * read back are range-checked before anything is written through them.
 */
#include "exec/save_stack.h"

#include <cstring>

#include "exec/labels.h"
#include "ext/ema_descriptor.h"
#include "host/error.h"
#include "text/tokens.h"
#include "text/variable_entry.h"

namespace kalmir {

namespace {

// The LabelTable's offset from the VariableTable's paragraph, and where the
// target word sits in a label entry.
constexpr uint16_t kLabelTableOffset =
    uint16_t(mm::ParagraphAddress(mm::kLabelTableSeg) - mm::ParagraphAddress(mm::kVariableTableSeg));
constexpr uint16_t kLabelTargetOffset = mm::kLabelEntryBytes - 2;

uint8_t* WordAt(Interp& I, uint16_t i) { return I.mem.para(mm::kSaveStackSeg) + 2u * i; }

void Require(const Interp& I, uint16_t words) {
  if (I.saveTop < words) Raise(ErrorCode::NoDataInStack);
}

// The storage paragraph of a popped record must lie in the variable heap:
// the stack is in the image, where `poke` can reach it.
uint16_t PopStorage(Interp& I) {
  uint16_t seg = SavePopTagged(I);
  if (seg < mm::kHeapSeg || seg >= I.heap.top) Raise(ErrorCode::StackMismatch);
  return seg;
}

uint16_t PopEntry(Interp& I) {
  uint16_t entry = SavePopTagged(I);
  if (entry >= mm::kVariableEntries) Raise(ErrorCode::StackMismatch);
  return entry;
}

uint8_t* EntryValueWord(Interp& I, uint16_t entry) {
  return VariableEntry(I.mem, entry) + kEntryValue;
}

// The word an entry-word record restores, from its address.
uint8_t* EntryWordAt(Interp& I, uint16_t address) {
  // Offsets inside the VariableTable are taken first; anything above is tried as a label target.
  if (address < kVariableTableBytes) {
    uint16_t entry;
    if (!EntryOfValueOffset(address, entry)) Raise(ErrorCode::StackMismatch);
    return EntryValueWord(I, entry);
  }
  uint16_t off = uint16_t(address - kLabelTableOffset);
  // off has wrapped when address lies below the LabelTable, which the first test catches. The
  // remainder test admits only the target word of an entry, so a damaged address cannot reach its
  // other bytes.
  if (address < kLabelTableOffset || off / mm::kLabelEntryBytes >= mm::kLabelEntries ||
      off % mm::kLabelEntryBytes != kLabelTargetOffset)
    Raise(ErrorCode::StackMismatch);
  return I.mem.para(mm::kLabelTableSeg) + off;
}

void UndoShort(Interp& I) {
  uint16_t entry = PopEntry(I);
  uint8_t buf[2 * 2] = {};
  SavePopValue(I, buf, 1);
  ValueRef v(buf);
  // A short variable keeps sign and magnitude in one word: a saved -5 is the data word 5 under
  // header 0x8001 and goes back as 0x8005. Zero has no data word and is written as plain 0.
  uint16_t w = v.isZero() ? 0 : uint16_t((v.word(1) & 0x7FFF) | (v.header() & kSignBit));
  Memory::store16(EntryValueWord(I, entry), w);
}

void UndoScalar(Interp& I, uint16_t capacity) {
  uint16_t seg = PopStorage(I);
  SavePopValue(I, I.mem.para(seg), capacity);
}

void UndoByAddress(Interp& I) {
  uint16_t param = PopEntry(I);
  uint16_t oldWord = SavePopTagged(I);
  uint16_t caller = PopEntry(I);
  Memory::store16(EntryValueWord(I, param), oldWord);
  --I.aliasCount[caller];
}

void UndoEntryWord(Interp& I) {
  uint16_t address = SavePopTagged(I);
  uint16_t oldWord = SavePopTagged(I);
  Memory::store16(EntryWordAt(I, address), oldWord);
}

// A descriptor's address must name one of the table's descriptors.
void UndoEmaDescriptor(Interp& I) {
  uint16_t address = SavePopTagged(I);
  if (address % mm::kEmaDescriptorBytes != 0 ||
      address / mm::kEmaDescriptorBytes >= mm::kEmaArrays)
    Raise(ErrorCode::StackMismatch);
  EmaDescriptor d(I.mem, uint16_t(address / mm::kEmaDescriptorBytes));
  uint16_t words[EmaDescriptor::kSavedWords];
  // The last word pushed comes off first. All are popped before any is written back, so a failing
  // pop leaves the descriptor as it was.
  for (int k = EmaDescriptor::kSavedWords - 1; k >= 0; --k) words[k] = SavePopTagged(I);
  for (int k = 0; k < EmaDescriptor::kSavedWords; ++k) d.setSavedWord(k, words[k]);
}

}  // namespace

void SavePush(Interp& I, uint16_t w) {
  if (I.saveTop >= save::kWords) Raise(ErrorCode::StackFull);
  Memory::store16(WordAt(I, I.saveTop++), w);
}

uint16_t SavePop(Interp& I) {
  Require(I, 1);
  return Memory::load16(WordAt(I, --I.saveTop));
}

void SavePushTagged(Interp& I, uint16_t w) {
  if (w == 0) return SavePush(I, 0);
  // Room for both words is checked first, so a full stack never keeps w without its flag.
  if (I.saveTop + 2 > save::kWords) Raise(ErrorCode::StackFull);
  SavePush(I, w);
  SavePush(I, 1);
}

uint16_t SavePopTagged(Interp& I) {
  uint16_t flag = SavePop(I);
  if (flag == 0) return 0;
  if (flag != 1) Raise(ErrorCode::StackMismatch);
  return SavePop(I);
}

void SavePushValue(Interp& I, ValueRef v) {
  uint16_t len = v.len();
  if (I.saveTop + len + 1 > save::kWords) Raise(ErrorCode::StackFull);
  uint8_t* dst = WordAt(I, I.saveTop);
  std::memcpy(dst, v.data(), 2u * len);   // both little-endian words
  Memory::store16(dst + 2u * len, v.header());
  I.saveTop = uint16_t(I.saveTop + len + 1);
}

void SavePopValue(Interp& I, uint8_t* dst, uint16_t capacity) {
  Require(I, 1);
  // The header is only peeked at, and I.saveTop moves after the checks, so a failure leaves both
  // the stack and dst unchanged. With 10 words in use and a length of 3, the header is word 9, the
  // data are words 6 to 8, and 6 words remain.
  uint16_t header = Memory::load16(WordAt(I, uint16_t(I.saveTop - 1)));
  uint16_t len = header & kLenMask;
  if (len > kMaxWords) Raise(ErrorCode::StackMismatch);
  Require(I, uint16_t(len + 1));
  if (len > capacity) Raise(ErrorCode::Overflow);
  I.saveTop = uint16_t(I.saveTop - len - 1);
  Memory::store16(dst, header);
  std::memcpy(dst + 2, WordAt(I, I.saveTop), 2u * len);
}

uint16_t VariableWordAddress(uint16_t entry) { return EntryValueOffset(entry); }

uint16_t LabelWordAddress(int entry) {
  return uint16_t(kLabelTableOffset + entry * mm::kLabelEntryBytes + kLabelTargetOffset);
}

void SaveVariable(Interp& I, uint8_t cls, uint16_t entry) {
  uint16_t word = Memory::load16(EntryValueWord(I, entry));
  if (cls == tok::kVarShort) {
    uint8_t buf[2 * 2];
    ValueRef v(buf);
    SetSmallInt(v, uint16_t(word & 0x7FFF), (word & kSignBit) != 0);
    SavePushValue(I, v);
    SavePushTagged(I, entry);
    return SavePush(I, save::kShortTag);
  }
  // Here the entry holds a storage paragraph. It is recorded instead of the index, so the undo
  // refills that same storage whatever the entry holds by then.
  SavePushValue(I, ValueRef(I.mem.para(word)));
  SavePushTagged(I, word);
  SavePush(I, cls == tok::kVarLong ? save::kLongTag : save::kXLongTag);
}

void SaveByAddress(Interp& I, uint16_t callerEntry, uint16_t oldWord, uint16_t paramEntry) {
  SavePushTagged(I, callerEntry);
  SavePushTagged(I, oldWord);
  SavePushTagged(I, paramEntry);
  SavePush(I, save::kByAddressTag);
}

void SaveEntryWord(Interp& I, uint16_t address, uint16_t oldWord) {
  SavePushTagged(I, oldWord);
  SavePushTagged(I, address);
  SavePush(I, save::kEntryWordTag);
}

void SaveEmaDescriptor(Interp& I, uint16_t n) {
  EmaDescriptor d(I.mem, n);
  for (int k = 0; k < EmaDescriptor::kSavedWords; ++k) SavePushTagged(I, d.savedWord(k));
  SavePushTagged(I, EmaDescriptor::Offset(n));
  SavePush(I, save::kEmaTag);
  // Freed only after the whole record is pushed, so "Stack full" leaves the descriptor untouched.
  d.MarkFree();
}

void UndoBindings(Interp& I) {
  for (;;) {
    // The newest record is undone first, so a variable saved twice in one call, as 5 and then 7,
    // gets 7 and finally 5 back. The marker is consumed too, leaving an outer call's records in
    // place.
    switch (SavePop(I)) {
      case save::kMarker: return;
      case save::kShortTag: UndoShort(I); break;
      case save::kLongTag: UndoScalar(I, I.prec.word); break;
      case save::kXLongTag: UndoScalar(I, kMaxWords); break;
      case save::kByAddressTag: UndoByAddress(I); break;
      case save::kEntryWordTag: UndoEntryWord(I); break;
      case save::kEmaTag: UndoEmaDescriptor(I); break;
      default: Raise(ErrorCode::StackMismatch);
    }
  }
}

}  // namespace kalmir
