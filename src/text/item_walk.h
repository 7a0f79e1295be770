// Walking the items of the program text record by record, and the tokens
// whose next item may be a line reference. Shared by the passes that read
// the whole program (renumbering, cross-references, renaming).
#pragma once

#include <cstdint>

#include "host/memory.h"
#include "text/items.h"
#include "text/line_store.h"
#include "text/tokens.h"

namespace kalmir {

// Calls f(pos) for every item of the record at `rec` (whose successor is
// at `next`), in order, up to its 0x0D by the rule inside a line (a rem runs
// to its own 0x0D). A byte that starts no item, or an item that would pass
// the 0x0D, ends the walk.
template <typename F>
void ForEachItemOfRecord(const Memory& mem, uint16_t rec, uint16_t next, F&& f) {
  const uint16_t eol = uint16_t(next - 1);
  uint16_t pos = LineRecordView::FirstItem(rec);
  while (pos < eol && mem.byte(pos) != tok::kEol) {
    uint16_t after;
    if (!SkipItemInLine(mem, pos, after) || after <= pos || after > eol) break;
    f(pos);
    pos = after;
  }
}

// Calls f(rec, pos) for every item of the records from `from` to the end of
// the program, in order.
template <typename F>
void ForEachItem(const Memory& mem, uint16_t from, F&& f) {
  for (uint16_t rec = from, next; (next = LineRecordView::Next(mem, rec)) != 0; rec = next)
    ForEachItemOfRecord(mem, rec, next, [&](uint16_t pos) { f(rec, pos); });
}

// The tokens after which a line number is a line reference: goto, gosub,
// restore (not its file form `restore #`), then, and else after its LinkSlot.
constexpr bool IsLineReferenceToken(uint8_t t) {
  return t == tok::kGoto || t == tok::kGosub || t == tok::kRestore || t == tok::kThen ||
         t == tok::kElse;
}

// The item after the one at `pos` (where a reference stands after its token).
inline uint16_t ItemAfter(const Memory& mem, uint16_t pos) {
  uint16_t after = pos;
  SkipItemInLine(mem, pos, after);
  return after;
}

}  // namespace kalmir
