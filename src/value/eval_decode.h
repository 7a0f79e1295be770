// The decoder of expressions: makes the decoded form (eval_code.h) of the
// expression at a text position, by the plain evaluator's own precedence
// rule, without evaluating anything.
#pragma once

#include <cstdint>

#include "text/variable_entry.h"
#include "value/eval_code.h"
#include "value/interp.h"

namespace kalmir {

// Whether code at this position is decoded: the direct line and the program
// text. Anything else (an `eval(` text, an expression typed at `input`) runs
// plain.
inline bool Decodable(const Interp& I, uint16_t pos) {
  return pos >= mm::kDirectLine && pos < I.text.end;
}

// Bytes written into the image from outside the statements that own them
// (`poke`): where they fall on the direct line, the program text or the
// VariableTable, decoded code may have read them, so it is dropped.
inline void NoteImageWrite(Interp& I, uint32_t linear, uint32_t bytes) {
  constexpr uint32_t kCodeFrom = mm::kDataBase + mm::kDirectLine;
  const uint32_t codeTo = mm::kDataBase + I.text.end;
  constexpr uint32_t kTableFrom = mm::ParagraphAddress(mm::kVariableTableSeg);
  constexpr uint32_t kTableTo = kTableFrom + kVariableTableBytes;
  uint32_t end = linear + bytes;
  if ((linear < codeTo && end > kCodeFrom) || (linear < kTableTo && end > kTableFrom)) I.text.Changed();
}

// The most entries decoded code keeps (deeper expressions go on plain).
inline constexpr int kMaxExprEntries = 32;

// Decodes the expression at `pos`: with `sentinel` 0 as EvalExpression
// reads it (it ends at the first token that is no part of it), with 1 as
// EvalParenthesised does (entered after "(", ends after the matching ")").
// `firstEntry` entries are taken before it (the target of a compound
// assignment). The code is placed in the cache's memory; null when there is
// no room.
ExprCode* DecodeExpression(Interp& I, uint16_t pos, uint8_t sentinel, uint8_t firstEntry);

// Where an operand that a function handler reads ends, as far as the items
// show it: after the function's arguments up to its ")" (or "}"), after the
// routine and its argument list for `fn`, after the indices of an array
// element. 0 when the items do not tell (a line ends first).
uint16_t CallEnd(const Memory& mem, uint16_t pos);
// The position after the ")" that closes the indices of an array element
// whose reference ends at `pos`; 0 when a line ends first.
uint16_t IndicesEnd(const Memory& mem, uint16_t pos);

}  // namespace kalmir
