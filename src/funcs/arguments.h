// Reading the arguments of a built-in function. Every handler is entered
// with the TextPointer just after its token (the "(" is part of the token)
// and evaluates its arguments into calculation slots of their own; between
// arguments it requires the comma token, and the last one is closed by ")".
// When the arguments are read, the handler writes its result over the first
// argument's slot and pops the others, so that the stack holds exactly one
// slot more than at entry.
#pragma once

#include <cstdint>

#include "host/error.h"
#include "text/tokens.h"
#include "value/eval.h"
#include "value/interp.h"

namespace kalmir {

// An argument that is one plain operand (a scalar variable, a string or a
// number literal) directly followed by "," or ")" (only ")" when `closing`,
// which is then consumed) is pushed by the evaluator's operand reader
// itself: the value, the stack and the TextPointer are what the whole
// evaluator leaves, without looking up the argument's decoded form. Returns
// false, having done nothing, for any other argument.
bool QuickArgument(Interp& I, bool closing);

// Evaluates an expression that ends at the first token that is neither an
// operand nor an operator (normally "," or ")"), which is not consumed;
// pushes its value.
inline void EvalArgument(Interp& I) {
  if (!QuickArgument(I, false)) EvalExpression(I);
}

// Evaluates an expression closed by ")" and consumes the ")"; any other
// terminator is "Syntax error". Pushes its value.
inline void EvalLastArgument(Interp& I) {
  if (!QuickArgument(I, true)) EvalParenthesised(I);
}

// EvalArgument, then pops the value and reads it as a word: an integer
// 0..65535 gives ok; any other value fails (a one-word negative integer
// reports its magnitude with the failure).
inline WordResult WordArgument(Interp& I) {
  EvalArgument(I);
  WordResult w = ValueAsWord(TopValue(I));
  I.calc.Pop();
  return w;
}

// EvalLastArgument; the value stays on the stack. The same word test.
inline WordResult LastWordArgument(Interp& I) {
  EvalLastArgument(I);
  return ValueAsWord(TopValue(I));
}

// EvalLastArgument; the value stays on the stack. An integer of at most one
// word with magnitude below 0x8000 gives a sign-magnitude word (bit 15 the
// sign) and ok.
inline WordResult SignedLastWordArgument(Interp& I) {
  EvalLastArgument(I);
  return ValueAsSignedWord(TopValue(I));
}

// The comma between two arguments ("Syntax error" when missing).
inline void ExpectComma(Interp& I) { Expect(I, tok::kComma); }

// The arguments of a two-argument function, "a, b )": a in the slot below
// the top (SecondValue), b on top.
inline void TwoArguments(Interp& I) {
  EvalArgument(I);
  ExpectComma(I);
  EvalLastArgument(I);
}

// ---- Arguments read where they stand ----------------------------------------------------
// A handler that only reads a long argument (bitand(, bitcount(, len( ...)
// need not copy it into its slot. When the argument is a long or
// extra-long scalar variable directly followed by its terminator, its slot
// is taken as the evaluator would take it (the same depth, the same
// "Calculation stack full") but left unwritten, and `value` is the
// variable itself; otherwise the argument is evaluated and `value` is its
// slot. The result goes into `slot`, never into `value`.
struct ArgumentView {
  ValueRef value;
  ValueRef slot;
};
// Like EvalLastArgument.
ArgumentView ViewLastArgument(Interp& I);
// Like TwoArguments. The first argument is read in place only when the
// second is a plain operand, so that nothing can run (a user function, a
// val( text) that changes the variable before the handler reads it.
struct TwoViews {
  ArgumentView a, b;
};
TwoViews ViewTwoArguments(Interp& I);

// Three arguments a, b, c, the last closed by ")"; each stays in its slot.
struct ThreeArguments {
  ValueRef a, b, c;
};
inline ThreeArguments ReadThreeArguments(Interp& I) {
  EvalArgument(I);
  ExpectComma(I);
  EvalArgument(I);
  ExpectComma(I);
  EvalLastArgument(I);
  return {ValueRef(I.mem.ds(I.calc.above(2))), SecondValue(I), TopValue(I)};
}

// The failure flag of a word argument, as most functions report it.
inline uint16_t RequireWord(WordResult w) {
  if (!w.ok) Raise(ErrorCode::IllegalParameter);
  return w.value;
}

// Type tests shared by the handlers.
inline bool IsIntegerValue(ValueRef v) { return v.type() == kTypeInteger; }
inline bool IsPolynomialValue(ValueRef v) {
  return v.type() == kTypePoly || v.type() == kTypeModPoly;
}
inline void RequireInteger(ValueRef v) {
  if (!IsIntegerValue(v)) Raise(ErrorCode::IllegalParameter);
}

// Ends a handler that read n arguments: the result is in the first
// argument's slot; the n - 1 slots below it are dropped.
inline void DropArguments(Interp& I, int n) {
  for (int k = 1; k < n; ++k) I.calc.Pop();
}

// The result of a function without arguments, or a fresh small result.
inline ValueRef PushSmallInt(Interp& I, uint16_t magnitude, bool negative = false) {
  ValueRef v = PushSlot(I);
  SetSmallInt(v, magnitude, negative);
  return v;
}

}  // namespace kalmir
