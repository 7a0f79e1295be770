#include "text/renumber.h"

#include "text/item_walk.h"
#include "text/line_store.h"
#include "text/tokens.h"

namespace kalmir {

namespace {

uint16_t NextRecord(const Memory& mem, uint16_t rec) { return LineRecordView::Next(mem, rec); }

// After goto, gosub and restore nothing but a reference may follow.
bool RequiresReference(uint8_t t) { return t != tok::kThen && t != tok::kElse; }

bool IsLabelReference(uint8_t b) { return b == tok::kLabel || b == tok::kLabelBound; }

// Binds the reference at `ref`, the item after the token `t`. False when it
// must fail.
bool BindAt(Memory& mem, TextState& text, uint8_t t, bool required, uint16_t ref,
            uint16_t targetsFrom) {
  uint8_t b = mem.byte(ref);
  if (t == tok::kRestore && b == tok::kHash) return true;   // restore # is the file form
  if (b == tok::kNumWord) {
    uint16_t target = FindExactLine(mem, targetsFrom, mem.word(uint16_t(ref + 1)));
    if (target == 0) return false;
    mem.setByte(ref, tok::kLineBound);
    mem.setWord(uint16_t(ref + 1), LineRecordView::FirstItem(target));
    text.jumpsBound = true;
    return true;
  }
  if (b == tok::kLineBound || IsLabelReference(b)) return true;
  return !required;
}

}  // namespace

uint16_t FindExactLine(const Memory& mem, uint16_t from, uint16_t n) {
  for (uint16_t rec = from, next; (next = NextRecord(mem, rec)) != 0; rec = next)
    if (LineRecordView::Number(mem, rec) == n) return rec;
  return 0;
}

uint16_t BindLineReferences(Memory& mem, TextState& text, uint16_t from, uint16_t targetsFrom) {
  uint16_t failed = 0;
  ForEachItem(mem, from, [&](uint16_t, uint16_t pos) {
    uint8_t t = mem.byte(pos);
    if (failed != 0 || !IsLineReferenceToken(t)) return;
    uint16_t ref = ItemAfter(mem, pos);
    if (!BindAt(mem, text, t, RequiresReference(t), ref, targetsFrom)) failed = ref;
  });
  return failed;
}

uint32_t CountRecords(const Memory& mem, uint16_t from) {
  uint32_t n = 0;
  for (uint16_t rec = from, next; (next = NextRecord(mem, rec)) != 0; rec = next) ++n;
  return n;
}

void NumberRecords(Memory& mem, uint16_t from, uint16_t first, uint16_t step) {
  uint16_t n = first;
  for (uint16_t rec = from, next; (next = NextRecord(mem, rec)) != 0; rec = next) {
    mem.setWord(uint16_t(rec + 2), n);
    n = uint16_t(n + step);
  }
}

RenumberOutcome RenumberProgram(Memory& mem, TextState& text, uint32_t first, uint32_t from) {
  uint16_t bad = BindLineReferences(mem, text, mm::kTextStart, mm::kTextStart);
  RenumberOutcome out;
  if (bad != 0) {
    out = {RenumberStatus::UndefinedLine, bad};
  } else {
    // The first record to renumber, and the number of the one before it.
    uint16_t rec = mm::kTextStart, next;
    uint32_t before = 0;
    for (; (next = NextRecord(mem, rec)) != 0 && LineRecordView::Number(mem, rec) < from;
         rec = next)
      before = LineRecordView::Number(mem, rec);
    if (next == 0 || first <= before || first + 10 * CountRecords(mem, rec) > 0xFFFF)
      out.status = RenumberStatus::CannotDo;
    else
      NumberRecords(mem, rec, uint16_t(first), 10);
  }
  UnbindJumps(mem, text);   // the references take the numbers of their targets
  return out;
}

}  // namespace kalmir
