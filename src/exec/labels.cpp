/*
 * Keeps a table of label names with the text position each one leads to, and looks names up in it.
 * PrepareLabels fills it from the program's line records while I.text.labelsValid is false; the
 * table lookups read the first I.labelCount entries as they stand, so it has to run before them.
 * FindLabelLine needs no table, because it walks the program text itself.
 */
#include "exec/labels.h"

#include <cstring>

#include "host/error.h"
#include "text/chars.h"
#include "text/line_store.h"
#include "text/tokens.h"

namespace kalmir {

namespace {

// An entry is a length byte, up to 23 name bytes and, at offset 24, the target word; a longer name
// would run into the target.
constexpr uint8_t kNameBytes = 23;
constexpr uint8_t kTargetOffset = 1 + kNameBytes;

// The record after `rec`, or 0 at the end of the program; a link that does
// not lead forward (a text changed with poke) ends the walk too.
uint16_t NextRecord(const Memory& mem, uint16_t rec) {
  uint16_t link = LineRecordView::Link(mem, rec);
  return link > rec ? link : 0;
}

uint8_t* Entry(Memory& mem, int i) {
  return mem.para(mm::kLabelTableSeg) + size_t(i) * mm::kLabelEntryBytes;
}

void WriteEntry(uint8_t* e, const uint8_t* name, uint8_t length, uint16_t target) {
  std::memset(e, 0, mm::kLabelEntryBytes);
  e[0] = length;
  std::memcpy(e + 1, name, length);
  Memory::store16(e + kTargetOffset, target);
}

// Inserts before the first entry with a longer name, so that the table stays
// in order of length and equal lengths keep the order of definition. Every
// entry of equal length met on the way is compared with the new name.
void InsertDefinition(Interp& I, const uint8_t* name, uint8_t length, uint16_t target) {
  int at = 0;
  for (; at < I.labelCount; ++at) {
    const uint8_t* e = Entry(I.mem, at);
    if (e[0] > length) break;
    if (e[0] == length && SameLabelName(e + 1, name, length))
      Raise(ErrorCode::LabelDuplicate);
  }
  if (I.labelCount >= mm::kLabelEntries) Raise(ErrorCode::LabelsTooMany);
  uint8_t* base = Entry(I.mem, 0);
  // With 5 entries and at = 2, entries 2 to 4 move to 3 to 5; the ranges overlap, hence memmove.
  std::memmove(base + (at + 1) * mm::kLabelEntryBytes, base + at * mm::kLabelEntryBytes,
               size_t(I.labelCount - at) * mm::kLabelEntryBytes);
  WriteEntry(Entry(I.mem, at), name, length, target);
  ++I.labelCount;
}

void BuildLabels(Interp& I) {
  I.labelCount = 0;
  for (uint16_t rec = mm::kTextStart, next; (next = NextRecord(I.mem, rec)) != 0; rec = next) {
    uint16_t item = DefinedLabel(I.mem, rec, true);
    if (item == 0) continue;
    uint8_t length = I.mem.byte(uint16_t(item + 1));
    // The target skips the token, length byte, name and two-byte slot: an item at 0x2000 with a
    // 5-byte name gives 0x2009.
    InsertDefinition(I, I.mem.ds(uint16_t(item + 2)), length, uint16_t(item + 4 + length));
  }
}

}  // namespace

// Case is ignored for single bytes only. A lead byte and the byte after it must match exactly,
// since that second byte may look like a letter. Callers compare the lengths first.
bool SameLabelName(const uint8_t* a, const uint8_t* b, uint8_t length) {
  for (uint8_t i = 0; i < length; ++i) {
    if (chars::IsLeadByte(a[i])) {
      if (a[i] != b[i]) return false;
      if (++i < length && a[i] != b[i]) return false;
    } else if (chars::ToUpper(a[i]) != chars::ToUpper(b[i])) {
      return false;
    }
  }
  return true;
}

void PrepareLabels(Interp& I) {
  if (I.text.labelsValid) return;
  BuildLabels(I);
  // Set last, so a build that raises an error is repeated at the next call.
  I.text.labelsValid = true;
}

int FindLabel(const Interp& I, const uint8_t* name, uint8_t length) {
  // Tries longer names too, because AddLabel appends without keeping the length order.
  for (int i = 0; i < I.labelCount; ++i) {
    const uint8_t* e = Entry(I.mem, i);
    if (e[0] == length && SameLabelName(e + 1, name, length)) return i;
  }
  return -1;
}

int LookupLabel(const Interp& I, uint16_t item) {
  int e = FindLabel(I, I.mem.ds(uint16_t(item + 2)), I.mem.byte(uint16_t(item + 1)));
  if (e < 0) Raise(ErrorCode::UndefinedLine);
  return e;
}

// Appending leaves the existing indexes unchanged, which bound calls hold in their slots. Target 0
// counts as undefined until SetLabelTarget fills it.
int AddLabel(Interp& I, const uint8_t* name, uint8_t length) {
  if (I.labelCount >= mm::kLabelEntries) Raise(ErrorCode::LabelsTooMany);
  WriteEntry(Entry(I.mem, I.labelCount), name, length, 0);
  return I.labelCount++;
}

uint16_t LabelTarget(const Interp& I, int entry) {
  return Memory::load16(Entry(I.mem, entry) + kTargetOffset);
}

// Calls bound to this entry follow the new target; a bound goto holds a text position and does
// not.
void SetLabelTarget(Interp& I, int entry, uint16_t target) {
  Memory::store16(Entry(I.mem, entry) + kTargetOffset, target);
}

uint16_t LabelItemTarget(const Interp& I, uint16_t item) {
  uint16_t target = LabelTarget(I, LookupLabel(I, item));
  if (target == 0) Raise(ErrorCode::UndefinedLine);
  return target;
}

// Returns the start of the first line record whose label matches, or 0 when there is none.
uint16_t FindLabelLine(const Memory& mem, uint16_t item) {
  uint8_t length = mem.byte(uint16_t(item + 1));
  const uint8_t* name = mem.ds(uint16_t(item + 2));
  for (uint16_t rec = mm::kTextStart, next; (next = NextRecord(mem, rec)) != 0; rec = next) {
    uint16_t def = DefinedLabel(mem, rec, false);
    if (def != 0 && mem.byte(uint16_t(def + 1)) == length &&
        SameLabelName(mem.ds(uint16_t(def + 2)), name, length))
      return rec;
  }
  return 0;
}

}  // namespace kalmir
