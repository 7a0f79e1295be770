// Reading an array index (or a small parameter) as a word: EvalWordIndex.
//
// Nearly every index in a loop is a lone variable or number, and the caller
// wants a word, not a Value: such an operand is read where it lives, in
// line, without a calculation slot, a cache lookup or the executor. Any
// other expression runs from its decoded form and its result is taken from
// the executor's registers (a small integer, an entry in place) rather than
// written to a slot, read back and popped. Either way the word, the
// TextPointer after it and every error are those of EvalExpression followed
// by ValueAsWord and a pop; with KALMIR_PLAIN set it is exactly that.
#pragma once

#include <cstdint>

#include "host/memory_map.h"
#include "text/tokens.h"
#include "text/variable_entry.h"
#include "value/eval.h"
#include "value/interp.h"

namespace kalmir {

namespace word_index {

// A one-word integer as ValueAsWord reads it: the magnitude, ok unless negative.
inline WordResult OfMagnitude(uint64_t m, bool negative) {
  if (m == 0) return {0, true};
  if (m > 0xFFFF) return {};
  return {uint16_t(m), !negative};
}

// ValueAsWord of the Value at p.
inline WordResult OfValue(const uint8_t* p) {
  uint16_t h = Memory::load16(p);
  if (h == 0) return {0, true};
  if ((h & ~kSignBit) != 1) return {};
  return {Memory::load16(p + 2), (h & kSignBit) == 0};
}

// The expression at the TextPointer when it is one scalar variable or one
// whole-number item followed by ")", "," or ";" (which end it): its word,
// and the pointer moved past it. False for anything else, and when the
// plain evaluator's sentinel or slot would not fit (it then raises
// "Calculation stack full" itself).
[[gnu::always_inline]] inline bool ReadLoneOperand(Interp& I, WordResult& w) {
  const uint8_t* p = I.mem.ds(I.tp);
  const uint8_t b = p[0];
  uint16_t size;
  if (b == tok::kVarShort || b == tok::kVarLong || b == tok::kVarXLong) {
    size = uint16_t(2 + p[1]);
  } else if (b == tok::kNumWord) {
    size = 3;
  } else if (b == tok::kNumZero) {
    size = 1;
  } else {
    return false;
  }
  const uint16_t after = uint16_t(I.tp + size);
  const uint8_t t = I.mem.byte(after);
  if (t != tok::kCloseParen && t != tok::kComma && t != tok::kSemicolon) return false;
  if (I.opTop >= int(I.ops.size()) || int(I.calc.top) - int(mm::kSlotBytes) < int(I.calc.limit))
    return false;
  if (b == tok::kNumWord) {
    w = OfMagnitude(Memory::load16(p + 1), false);
  } else if (b == tok::kNumZero) {
    w = {0, true};
  } else {
    uint16_t v = Memory::load16(VariableEntry(I.mem, Memory::load16(p + 2)) + kEntryValue);
    w = b == tok::kVarShort ? OfMagnitude(v & 0x7FFF, (v & kSignBit) != 0) : OfValue(I.mem.para(v));
  }
  I.tp = after;
  return true;
}

// Any other expression: from its decoded form, or plain.
WordResult EvalExpressionWord(Interp& I);

}  // namespace word_index

// Evaluates an expression as a word, as EvalExpression, ValueAsWord and a
// pop would: an integer 0..65535 gives ok.
[[gnu::always_inline]] inline WordResult EvalWordIndex(Interp& I) {
  WordResult w;
  if (!I.plain && word_index::ReadLoneOperand(I, w)) return w;
  return word_index::EvalExpressionWord(I);
}

}  // namespace kalmir
