// Renumbering program lines while the line references follow them. The
// references are first bound to their target records (0xF1 n becomes 0xF4
// and the position of the target's first item), then the records get their
// new numbers, and unbinding the jump targets (UnbindJumps) writes the new
// numbers back into the references. `renum` renumbers a tail of the
// program this way; `append` renumbers the lines it has appended.
#pragma once

#include <cstdint>

#include "host/memory.h"
#include "text/text_state.h"

namespace kalmir {

// Binds the line references in the records from `from` to the end of the
// text: the 0xF1 item directly after goto, gosub, restore (not the file
// form `restore #`), then and else. Each is looked up as an exact line
// number among the records from `targetsFrom` to the end. Label references
// are stepped over, as are references already bound. After goto, gosub and
// restore anything but a line or label reference fails as well; after then
// and else it is an ordinary statement.
//
// Returns 0 when every reference is bound, otherwise the position of the
// first reference that failed. References bound before it stay bound (the
// jumps flag is set), so UnbindJumps restores them with the numbers
// unchanged.
uint16_t BindLineReferences(Memory& mem, TextState& text, uint16_t from, uint16_t targetsFrom);

// The number of records from `from` to the end of the text.
uint32_t CountRecords(const Memory& mem, uint16_t from);

// Gives the records from `from` to the end the numbers first, first + step,
// ...; the caller has made sure the last one fits 16 bits.
void NumberRecords(Memory& mem, uint16_t from, uint16_t first, uint16_t step);

// The record whose number is exactly n, searched from `from` on; 0 when
// there is none.
uint16_t FindExactLine(const Memory& mem, uint16_t from, uint16_t n);

// `renum`: the records from the first one numbered at least `from` get the
// numbers first, first + 10, ..., and every line reference of the program
// follows its target. Refused, with every number unchanged, when a
// reference names no line (UndefinedLine, `at` the reference), when no
// record is numbered `from` or more, when `first` is not above the number
// of the record before, or when first + 10 x (records renumbered) passes
// 65535 (CannotDo).
enum class RenumberStatus { Done, UndefinedLine, CannotDo };
struct RenumberOutcome {
  RenumberStatus status = RenumberStatus::Done;
  uint16_t at = 0;
};
RenumberOutcome RenumberProgram(Memory& mem, TextState& text, uint32_t first, uint32_t from);

}  // namespace kalmir
