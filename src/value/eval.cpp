/*
 * Computes an expression straight from the items, with pending operators in I.ops and operands in
 * calculation slots. The two entry points try the decoded form first; if it declines, Evaluate
 * pushes a sentinel and EvaluateFrom alternates between reading an operand and applying operators.
 * Operands can lead back into the entry points, so nested evaluations share I.tp and both stacks.
 * Each one works above its own base and removes its sentinel before it returns, leaving one more
 * value on the calculation stack.
 */
#include "value/eval.h"

#include "arith/integer.h"
#include "arith/numeric.h"
#include "host/error.h"
#include "text/tokens.h"
#include "value/compare.h"
#include "value/eval_run.h"
#include "value/literals.h"
#include "value/operators.h"
#include "value/strings.h"
#include "value/variables.h"

namespace kalmir {

namespace {

// ---- The operator stack ----------------------------------------------------------

inline void PushOperator(Interp& I, uint8_t t) {
  if (I.opTop >= int(I.ops.size())) Raise(ErrorCode::CalcStackFull);
  I.ops[I.opTop++] = t;
}
// Needs a non-empty stack; the sentinel below the pending operators guarantees that during an
// evaluation.
inline uint8_t TopOperator(const Interp& I) { return I.ops[I.opTop - 1]; }

void ApplyTopOperator(Interp& I) {
  uint8_t t = I.ops[--I.opTop];
  // Negation works in place on the top slot, so unlike a binary operator it pops no value.
  if (t == tok::kUnaryMinus) {
    NegateValue(TopValue(I));
    return;
  }
  ApplyBinary(I, t);
}

constexpr bool IsOperatorToken(uint8_t t) {
  return t == tok::kOr || t == tok::kAnd || (t >= 0xD0 && t <= 0xEF);
}

}  // namespace

// The evaluator's loop, without recursion: a parenthesised operand opens a
// level on the operator stack (sentinel 1) and the loop closes it at its
// ")", so the loop can also be entered in the middle of an expression, at
// an operand or just after one, as the decoded evaluator hands it over.
void EvaluateFrom(Interp& I, int base, bool afterOperand) {
  for (;;) {
    if (!afterOperand) {
      uint8_t b = PeekItem(I);
      if (b == tok::kMinus) {
        // Unary minus is allowed only at the start of an expression or after
        // a comparison, `and` or `or`: the pending operator must be a
        // sentinel or a token below the unary-minus token.
        uint8_t top = TopOperator(I);
        if (top > 1 && top >= tok::kUnaryMinus) Raise(ErrorCode::SyntaxError);
        PushOperator(I, tok::kUnaryMinus);
        ++I.tp;
        continue;
      }
      // A unary plus leaves no trace on the operator stack, so it may follow any operator, as in
      // 2*+3.
      if (b == tok::kPlus) {
        ++I.tp;
        continue;
      }
      if (b == tok::kOpenParen) {
        PushOperator(I, 1);
        ++I.tp;
        continue;
      }
      ParseOperand(I);
    }
    afterOperand = false;
    uint8_t t = PeekItem(I);
    // An operator also applies a pending one of its own kind, which makes equal operators group
    // from the left: in 8-3-2 the second minus finds the first pending and computes 5 before 2 is
    // read.
    if (IsOperatorToken(t)) {
      while (uint8_t(t - 6) < TopOperator(I)) ApplyTopOperator(I);
      PushOperator(I, t);
      ++I.tp;
      continue;
    }
    if (t >= 0xF0) Raise(ErrorCode::SyntaxError);
    while (TopOperator(I) > 1) ApplyTopOperator(I);
    // Level 1 must end at its ")" and consumes it; level 0 leaves the ending token for the caller.
    if (TopOperator(I) == 1) {
      if (t != tok::kCloseParen) Raise(ErrorCode::SyntaxError);
      ++I.tp;
    }
    // In (2+3)*4 the "(" put its sentinel at base+1, so closing it leaves opTop at base+1 and the
    // loop goes on to "*" with 5 as a finished operand. Only dropping to base ends the evaluation.
    if (--I.opTop <= base) return;  // this evaluation's own sentinel
    afterOperand = true;            // a parenthesised operand is complete
  }
}

namespace {

void Evaluate(Interp& I, uint8_t sentinel) {
  int base = I.opTop;
  PushOperator(I, sentinel);
  EvaluateFrom(I, base, false);
}

// ---- Operands -------------------------------------------------------------------------

void PushStringLiteral(Interp& I) {
  uint16_t start = ++I.tp;  // after the opening quote
  uint16_t end = start;
  while (I.mem.byte(end) != tok::kQuote && I.mem.byte(end) != tok::kEol) ++end;
  size_t n = end - start;
  // Checked before a slot is taken, so a string that is too long copies nothing.
  if (n > kMaxStringBytes) Raise(ErrorCode::Overflow);
  ValueRef v = PushSlot(I);
  MakeString(v, I.mem.ds(start), n);
  // A string without a closing quote stops at the end of the line and leaves kEol unread.
  I.tp = uint16_t(I.mem.byte(end) == tok::kQuote ? end + 1 : end);
}

void PushPolynomialVariable(Interp& I) {
  I.tp += 2;  // "_" and its second byte
  ValueRef v = PushSlot(I);
  if (I.polyModulus != 0) {
    // Under a modulus the data are the modulus and the coefficients 0 and 1 as bare words.
    v.setHeader(kTypeModPoly | 3);
    v.setWord(1, I.polyModulus);
    v.setWord(2, 0);
    v.setWord(3, 1);
  } else {
    v.setHeader(kTypePoly | 4);
    // Without a modulus the count 2 is followed by whole Values: the coefficient 0 is the single
    // header word 0, and the coefficient 1 is header 1 with data word 1, four data words in all.
    v.setWord(1, 2);
    v.setWord(2, 0);
    v.setWord(3, 1);
    v.setWord(4, 1);
  }
}

void PushImaginaryUnit(Interp& I) {
  ++I.tp;
  ValueRef v = PushSlot(I);
  // Real part, then imaginary part, each a Value: 0 takes one word, 1 takes two.
  v.setHeader(kTypeComplex | 3);
  v.setWord(1, 0);
  v.setWord(2, 1);
  v.setWord(3, 1);
}

void CallFunction(Interp& I) {
  uint8_t prefix = PeekItem(I);
  uint8_t t = I.mem.byte(uint16_t(I.tp + 1));
  I.tp += 2;
  if (prefix == tok::kFuncPrefix) {
    if (t >= 0xB0) return I.tables->function[t - 0xB0](I);
    if (t == tok::cmd::kDir || t == tok::cmd::kDate || t == tok::cmd::kTime) {
      I.tp -= 1;  // the handler reads the token to tell the three apart
      return I.hooks.commandFunction(I);
    }
    Raise(ErrorCode::SyntaxError);
  }
  if (t >= 0xC0 && t <= 0xFC) return I.tables->extFunction[t - 0xC0](I);
  if (t == tok::ext::kModulus) {
    ValueRef v = PushSlot(I);
    SetSmallInt(v, I.polyModulus);
    return;
  }
  Raise(ErrorCode::SyntaxError);
}

}  // namespace

void EvalExpression(Interp& I) {
  if (!RunDecodedExpression(I, 0)) Evaluate(I, 0);
}
void EvalParenthesised(Interp& I) {
  if (!RunDecodedExpression(I, 1)) Evaluate(I, 1);
}

void PushValue(Interp& I, ValueRef v) {
  ValueRef dst = PushSlot(I);
  v.copyTo(dst.bytes());
}

void ParseOperand(Interp& I) {
  uint8_t b = PeekItem(I);
  switch (b) {
    case tok::kNumZero:
    case tok::kNumWord:
    case tok::kNumLong:
      return PushNumberLiteral(I);
    case tok::kHex: {
      ++I.tp;
      // The digits are stored as a complete Value after the kNumLong byte, so it is copied as it
      // stands and its own size tells where the text goes on.
      if (PeekItem(I) != tok::kNumLong) Raise(ErrorCode::SyntaxError);
      ValueRef lit(I.mem.ds(uint16_t(I.tp + 1)));
      PushValue(I, lit);
      I.tp = uint16_t(I.tp + 1 + lit.sizeBytes());
      return;
    }
    case tok::kImag:
      return PushImaginaryUnit(I);
    case tok::kRes:
      ++I.tp;
      return PushValue(I, I.res());
    case tok::kQuote:
      return PushStringLiteral(I);
    case tok::kUnderscore:
      return PushPolynomialVariable(I);
    // EvaluateFrom handles "(" itself without recursion, so this case serves direct callers of
    // ParseOperand.
    case tok::kOpenParen:
      ++I.tp;
      return EvalParenthesised(I);
    case tok::kFuncPrefix:
    case tok::kExtPrefix:
      return CallFunction(I);
    case tok::kFn:
      return I.hooks.userFunction(I);
    default:
      break;
  }
  if (tok::isVariable(b)) return LoadVariable(I);
  Raise(b < 0x80 ? ErrorCode::IllegalParameter : ErrorCode::SyntaxError);
}

void ApplyBinary(Interp& I, uint8_t t) {
  ValueRef a = SecondValue(I);
  ValueRef b = TopValue(I);
  switch (t) {
    case tok::kOr:
      // Any nonzero header counts as true. Both operands have already been evaluated, so `or` and
      // `and` never skip the right one.
      SetSmallInt(a, (a.header() != 0 || b.header() != 0) ? 1 : 0);
      break;
    case tok::kAnd:
      SetSmallInt(a, (a.header() != 0 && b.header() != 0) ? 1 : 0);
      break;
    case tok::kEq:
    case tok::kNe:
      // The low three bits of the token select the accepted codes: a mask of 3, for example,
      // accepts equal (1) and greater (2) but not less (4).
      SetSmallInt(a, (EqualityCode(I, a, b) & (t & 7)) ? 1 : 0);
      break;
    case tok::kGt:
    case tok::kGe:
    case tok::kLt:
    case tok::kLe:
      SetSmallInt(a, (OrderingCode(I, a, b) & (t & 7)) ? 1 : 0);
      break;
    default:
      ApplyArithmetic(I, t, a, b);
      break;
  }
  I.calc.Pop();
}

WordResult ValueAsWord(ValueRef v) {
  uint16_t h = v.header();
  if (h == 0) return {0, true};
  // Without its sign bit, header 1 is a one-word integer. -5 gives {5, false}, while a longer
  // integer or another type gives {0, false}.
  if ((h & ~kSignBit) != 1) return {};
  return {v.word(1), (h & kSignBit) == 0};
}

WordResult ValueAsSignedWord(ValueRef v) {
  uint16_t h = v.header();
  if (h == 0) return {0, true};
  // Bit 15 of the result carries the sign, so the magnitude must stay below it: -5 becomes 0x8005
  // and -32768 is refused.
  if ((h & ~kSignBit) != 1 || v.word(1) >= 0x8000) return {};
  return {uint16_t(v.word(1) | (h & kSignBit)), true};
}

uint16_t EvalWord(Interp& I) {
  EvalExpression(I);
  WordResult w = ValueAsWord(TopValue(I));
  // The word is already copied into w, and popping before the test leaves the stack balanced when
  // the error is raised.
  I.calc.Pop();
  if (!w.ok) Raise(ErrorCode::IllegalParameter);
  return w.value;
}

}  // namespace kalmir
