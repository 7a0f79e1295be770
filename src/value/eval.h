// The expression evaluator: operands and binary operators are parsed straight
// from the item stream by operator precedence. Pending operators wait on the
// operator stack, operand values on the calculation stack; the result is one
// Value on top of the calculation stack. Precedence follows from the token
// bytes themselves: an arriving operator t applies every pending operator
// above t - 6.
#pragma once

#include <cstdint>

#include "value/interp.h"
#include "value/value.h"

namespace kalmir {

// Evaluates the expression at the TextPointer and pushes its value. The
// pointer is left on the first token that ends the expression (any byte below
// 0xD0 other than `or` and `and`), not consumed.
void EvalExpression(Interp& I);
// Entered just after an opening parenthesis: evaluates up to the matching ")",
// consumes it and pushes the value.
void EvalParenthesised(Interp& I);
// Parses one operand and pushes its value.
void ParseOperand(Interp& I);

// The plain evaluator from the middle of an expression: the operator stack
// holds this evaluation's sentinel at index `base` and its pending
// operators above it, the calculation stack its operands; the TextPointer is
// at an operand (or just after one, with `afterOperand`). Finishes the
// expression as EvalExpression or EvalParenthesised (by the sentinel) would.
void EvaluateFrom(Interp& I, int base, bool afterOperand);

// The value on top of the calculation stack, and the one above it.
inline ValueRef TopValue(Interp& I) { return ValueRef(I.mem.ds(I.calc.top)); }
inline ValueRef SecondValue(Interp& I) { return ValueRef(I.mem.ds(I.calc.above())); }
// Takes a new top slot.
inline ValueRef PushSlot(Interp& I) { return ValueRef(I.mem.ds(I.calc.Push())); }
// Pushes a copy of v.
void PushValue(Interp& I, ValueRef v);

// Applies a binary operator token to the two top values (left operand above,
// right operand on top), leaving the result in the left operand's slot.
void ApplyBinary(Interp& I, uint8_t token);

// A value read as a word: an integer 0..65535 (zero or one word, no sign).
// For a one-word negative integer the magnitude is returned with ok = false.
struct WordResult {
  uint16_t value = 0;
  bool ok = false;
};
WordResult ValueAsWord(ValueRef v);
// An integer of at most one word with magnitude below 0x8000, as a
// sign-magnitude word (bit 15 the sign).
WordResult ValueAsSignedWord(ValueRef v);

// Evaluates an expression and pops it, returning it as a word ("Illegal
// parameter" unless it is an integer 0..65535).
uint16_t EvalWord(Interp& I);

// Byte at the TextPointer, and stepping over it.
inline uint8_t PeekItem(const Interp& I) { return I.mem.byte(I.tp); }
inline void Expect(Interp& I, uint8_t b) {
  if (I.mem.byte(I.tp) != b) Raise(ErrorCode::SyntaxError);
  ++I.tp;
}

}  // namespace kalmir
