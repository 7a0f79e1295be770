#include "funcs/arguments.h"

#include "value/literals.h"
#include "value/strings.h"
#include "value/variables.h"

namespace kalmir {

namespace {

// Where the item at `pos` ends when it is a plain operand the evaluator
// reads with no side effect: a scalar variable, a string literal closed by
// its quote, a number literal (their lengths as text/items.h gives them,
// told here without the general scan: this runs for every argument). 0 for
// anything else.
uint16_t PlainOperandEnd(const Interp& I, uint16_t pos) {
  const Memory& mem = I.mem;
  switch (mem.byte(pos)) {
    case tok::kVarShort:
    case tok::kVarLong:
    case tok::kVarXLong:
      return uint16_t(pos + 2 + mem.byte(uint16_t(pos + 1)));
    case tok::kNumZero:
      return uint16_t(pos + 1);
    case tok::kNumWord:
      return uint16_t(pos + 3);
    case tok::kNumLong:
      return uint16_t(pos + 3 + 2 * (mem.word(uint16_t(pos + 1)) & kLenMask));
    case tok::kQuote:
      for (uint16_t q = uint16_t(pos + 1); q != pos; ++q) {
        uint8_t c = mem.byte(q);
        if (c == tok::kQuote) return uint16_t(q + 1);
        if (c == tok::kEol) return 0;
      }
      return 0;
    default:
      return 0;
  }
}

// Whether the byte after an operand ends the argument as the evaluator
// would end it: "," or ")" for a first argument (neither is consumed), ")"
// for a last one.
bool EndsArgument(uint8_t t, bool closing) {
  return t == tok::kCloseParen || (!closing && t == tok::kComma);
}

// The evaluator's first step, pushing its sentinel, fails on a full operator
// stack: such an argument is left to the evaluator, which reports it.
bool OperatorRoom(const Interp& I) { return I.opTop < int(I.ops.size()); }

// A long or extra-long scalar variable at the TextPointer that ends the
// argument: its slot is pushed (unwritten) and the variable returned.
bool ViewVariable(Interp& I, bool closing, ArgumentView& view) {
  uint8_t cls = PeekItem(I);
  if (cls != tok::kVarLong && cls != tok::kVarXLong) return false;
  uint16_t end = uint16_t(I.tp + 2 + I.mem.byte(uint16_t(I.tp + 1)));
  if (!EndsArgument(I.mem.byte(end), closing) || !OperatorRoom(I)) return false;
  VarLocation loc;
  SetScalarLocation(I, cls, I.mem.word(uint16_t(I.tp + 2)), loc);
  I.tp = end;  // as the evaluator, which takes the slot after the reference
  view.slot = PushSlot(I);
  view.value = ValueRef(I.mem.linear(loc.addr));
  if (closing) ++I.tp;
  return true;
}

ArgumentView EvaluatedView(Interp& I) {
  ValueRef v = TopValue(I);
  return {v, v};
}

}  // namespace

bool QuickArgument(Interp& I, bool closing) {
  uint16_t start = I.tp;
  uint16_t end = PlainOperandEnd(I, start);
  if (end == 0 || !EndsArgument(I.mem.byte(end), closing) || !OperatorRoom(I)) return false;
  switch (PeekItem(I)) {
    case tok::kQuote: {
      // The literal's extent is known: its bytes are stored without a second scan.
      I.tp = uint16_t(start + 1);  // where the evaluator reports a failure
      size_t n = size_t(uint16_t(end - start - 2));
      if (n > kMaxStringBytes) Raise(ErrorCode::Overflow);
      MakeString(PushSlot(I), I.mem.ds(I.tp), n);
      I.tp = end;
      break;
    }
    case tok::kNumLong:
      PushNumberLiteral(I);
      break;
    case tok::kNumZero:
    case tok::kNumWord: {
      ValueRef v = PushSlot(I);  // at the literal, where the evaluator takes it
      if (end - start == 1) SetZero(v);
      else SetSmallInt(v, I.mem.word(uint16_t(start + 1)));
      I.tp = end;
      break;
    }
    default:
      LoadVariable(I);
      break;
  }
  if (closing) ++I.tp;
  return true;
}

ArgumentView ViewLastArgument(Interp& I) {
  ArgumentView view;
  if (ViewVariable(I, true, view)) return view;
  EvalLastArgument(I);
  return EvaluatedView(I);
}

TwoViews ViewTwoArguments(Interp& I) {
  TwoViews v;
  uint16_t first = PlainOperandEnd(I, I.tp);
  uint16_t second = first != 0 && I.mem.byte(first) == tok::kComma
                        ? PlainOperandEnd(I, uint16_t(first + 1)) : 0;
  bool secondPlain = second != 0 && I.mem.byte(second) == tok::kCloseParen;
  if (!secondPlain || !ViewVariable(I, false, v.a)) {
    EvalArgument(I);
    v.a = EvaluatedView(I);
  }
  ExpectComma(I);
  v.b = ViewLastArgument(I);
  return v;
}

}  // namespace kalmir
