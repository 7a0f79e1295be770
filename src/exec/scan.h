// Scanning services of the block statements: walks over the item stream with
// the one skip rule, crossing line ends by following the text to the next
// record. The end of the program (or of a direct line, or of an eval( text)
// is a zero link word after a 0x0D; a scan that reaches it has not found
// what it was looking for.
#pragma once

#include <cstdint>

#include "host/error.h"
#include "host/memory.h"
#include "text/items.h"
#include "text/line_store.h"
#include "text/tokens.h"
#include "value/interp.h"

namespace kalmir {

// At the 0x0D at `eol`: the first item of the next record (its header
// skipped, a leading LabelItem not), or 0 when the text ends there.
inline uint16_t NextLineItems(const Memory& mem, uint16_t eol) {
  if (mem.word(uint16_t(eol + 1)) == 0) return 0;
  return uint16_t(eol + 1 + kRecordHeaderBytes);
}

// Steps over a LabelItem at `pos`, if one is there.
inline uint16_t SkipLabel(const Memory& mem, uint16_t pos) {
  if (mem.byte(pos) != tok::kLabel) return pos;
  return uint16_t(pos + 4 + mem.byte(uint16_t(pos + 1)));
}

// The position after the item at `pos`. A skip that would not move forward
// (a text changed by poke so that it leads backwards or wraps) is "Syntax
// error", so no scan can run forever.
inline uint16_t NextItemPos(const Memory& mem, uint16_t pos) {
  uint16_t next = SkipItem(mem, pos);
  if (next <= pos) Raise(ErrorCode::SyntaxError);
  return next;
}

// Finds the partner of a block statement: counts nesting from 1, +1 at each
// `open`, -1 at each `close`, from `start` across lines. Returns the
// position just after the `close` that brings the count to 0, or 0 when the
// text ends first.
uint16_t FindPartner(const Memory& mem, uint8_t open, uint8_t close, uint16_t start);

// Finds the next item `token` from `start` across lines, without nesting.
// Returns the position just after it, or 0 when the text ends first.
uint16_t FindToken(const Memory& mem, uint8_t token, uint16_t start);

// Advances the TextPointer to the next ":" (left on it) or to the start of
// the next line (its header and a leading LabelItem skipped, then the
// keyboard check). At the end of the text it is left on the final 0x0D, so
// that the statement loop ends the program or the direct line.
void SkipToStatementEnd(Interp& I);

// Writes a LinkSlot and marks the text as holding filled link caches.
inline void SetLinkSlot(Interp& I, uint16_t slot, uint16_t value) {
  I.mem.setWord(slot, value);
  I.text.linksFilled = true;
}

}  // namespace kalmir
