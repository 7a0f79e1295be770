#include "text/renumber.h"

#include "text/items.h"
#include "text/line_store.h"
#include "text/tokens.h"

namespace kalmir {

namespace {

// The record after `rec`, or 0 at the end; a link that does not lead
// forward ends the chain, so no walk can loop.
uint16_t NextRecord(const Memory& mem, uint16_t rec) {
  uint16_t link = LineRecordView::Link(mem, rec);
  return link > rec ? link : 0;
}

// Tokens after which a line number is a reference: `required` when nothing
// but a reference may follow.
bool IsReferenceToken(uint8_t t, bool* required) {
  switch (t) {
    case tok::kGoto: case tok::kGosub: case tok::kRestore:
      *required = true;
      return true;
    case tok::kThen: case tok::kElse:
      *required = false;
      return true;
    default:
      return false;
  }
}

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
  for (uint16_t rec = from, next; (next = NextRecord(mem, rec)) != 0; rec = next) {
    const uint16_t eol = uint16_t(next - 1);
    uint16_t pos = LineRecordView::FirstItem(rec);
    while (pos < eol) {
      uint8_t b = mem.byte(pos);
      if (b == tok::kEol || b == tok::kRem) break;
      uint16_t after;
      if (!SkipItemInLine(mem, pos, after) || after <= pos || after > eol) break;
      bool required;
      if (IsReferenceToken(b, &required) && !BindAt(mem, text, b, required, after, targetsFrom))
        return after;
      pos = after;
    }
  }
  return 0;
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

}  // namespace kalmir
