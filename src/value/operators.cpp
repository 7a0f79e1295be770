/*
 * Applies one binary operator token to two values and leaves the result in the left operand.
 * ApplyArithmetic picks the route from the operand types, testing them in a fixed order: integers,
 * strings, other numbers, packed lists, polynomials. The number and polynomial routes only map the
 * token to an arithmetic routine, while strings and lists are joined here in place. A token
 * without a meaning is a syntax error, and unsuitable operands are an illegal parameter.
 */
#include "value/operators.h"

#include "arith/integer.h"
#include "arith/numeric.h"
#include "arith/poly.h"
#include "host/error.h"
#include "text/tokens.h"
#include "value/strings.h"

namespace kalmir {

namespace {

void IntegerOperator(Interp& I, uint8_t t, ValueRef a, ValueRef b) {
  Arith& ar = I.arith;
  switch (t) {
    case tok::kPlus: return IntAdd(ar, a, b);
    case tok::kMinus: return IntSub(ar, a, b);
    case tok::kMul: return IntMul(ar, a, b);
    case tok::kDiv: return NumDiv(ar, a, b);
    case tok::kRdiv: return NumRdiv(ar, a, b);
    case tok::kIdiv: return IntDivMod(ar, a, b);
    case tok::kMod: return IntMod(ar, a, b);  // every integer `@` beyond the registers
    case tok::kPow: return IntPower(ar, a, b);
    default: Raise(ErrorCode::SyntaxError);
  }
}

void NumberOperator(Interp& I, uint8_t t, ValueRef a, ValueRef b) {
  Arith& ar = I.arith;
  switch (t) {
    case tok::kPlus: return NumAdd(ar, a, b);
    case tok::kMinus: return NumSub(ar, a, b);
    case tok::kMul: return NumMul(ar, a, b);
    case tok::kDiv: return NumDiv(ar, a, b);
    case tok::kRdiv: return NumRdiv(ar, a, b);
    case tok::kIdiv: return NumIdiv(ar, a, b);
    case tok::kMod: return NumMod(ar, a, b);
    case tok::kPow: return NumPow(ar, a, b);
    default: Raise(ErrorCode::SyntaxError);
  }
}

// The left slot must have room for the joined text. Lengths 3 and 2 put b at offset 3, over a's
// padding byte, and byte 5 is then zeroed to fill the last word.
void Concatenate(ValueRef a, ValueRef b) {
  size_t na = StringByteCount(a), nb = StringByteCount(b);
  if (na + nb > kMaxStringBytes) Raise(ErrorCode::Overflow);
  std::memmove(a.data() + na, b.data(), nb);
  if ((na + nb) & 1) a.data()[na + nb] = 0;
  a.setHeader(StringHeader(na + nb));
}

// A packed list on the left of `+`: joins two lists, or appends the right
// operand as a new member.
void PackedAppend(ValueRef a, ValueRef b) {
  uint16_t count = a.word(1);
  size_t lenA = a.len();
  size_t addWords, addCount;
  const uint8_t* src;
  if (b.type() == kTypePacked) {
    addWords = b.len() - 1;
    addCount = b.word(1);
    src = b.data() + 2;
  } else {
    // A single member goes in with its header word, whereas a list gives up its count word.
    // Appending a one-word integer to a list of length 5 with 2 members gives length 7 and count
    // 3.
    addWords = b.sizeWords();
    addCount = 1;
    src = b.bytes();
  }
  if (lenA + addWords > kMaxWords) Raise(ErrorCode::Overflow);
  std::memmove(a.data() + 2 * lenA, src, 2 * addWords);
  a.setWord(1, uint16_t(count + addCount));
  a.setHeader(uint16_t(kTypePacked | (lenA + addWords)));
}

void PolynomialOperator(Interp& I, uint8_t t, ValueRef a, ValueRef b) {
  PolyArith pa{I.arith, I.polyModulus};
  switch (t) {
    case tok::kPlus: return PolyOperator(pa, PolyOp::Add, a, b);
    case tok::kMinus: return PolyOperator(pa, PolyOp::Sub, a, b);
    case tok::kMul: return PolyOperator(pa, PolyOp::Mul, a, b);
    case tok::kDiv: return PolyOperator(pa, PolyOp::Div, a, b);
    case tok::kRdiv: return PolyOperator(pa, PolyOp::Rdiv, a, b);
    case tok::kIdiv: return PolyOperator(pa, PolyOp::Idiv, a, b);
    case tok::kMod: return PolyOperator(pa, PolyOp::Mod, a, b);
    case tok::kPow: return PolyOperator(pa, PolyOp::Pow, a, b);
    default: Raise(ErrorCode::SyntaxError);
  }
}

// Keep in step with the switches above: a token missing here still works on two integers, but is
// refused for other operands.
bool IsOperatorToken(uint8_t t) {
  switch (t) {
    case tok::kPlus: case tok::kMinus: case tok::kMul: case tok::kDiv: case tok::kMod:
    case tok::kIdiv: case tok::kRdiv: case tok::kPow:
      return true;
    default:
      return false;
  }
}

}  // namespace

void ApplyArithmetic(Interp& I, uint8_t t, ValueRef a, ValueRef b) {
  // Type bits of zero mean integer, so one test on the combined headers covers both operands.
  if (((a.header() | b.header()) & kTypeMask) == 0) return IntegerOperator(I, t, a, b);
  // Joining strings (s = s + "a" in a loop) is told apart before the number types.
  if (t == tok::kPlus && a.type() == kTypeString && b.type() == kTypeString)
    return Concatenate(a, b);
  if (!IsOperatorToken(t)) Raise(ErrorCode::SyntaxError);
  if (IsNumber(a) && IsNumber(b)) return NumberOperator(I, t, a, b);
  // Comes before the polynomial test, so a polynomial added to a list becomes a member.
  if (a.type() == kTypePacked && t == tok::kPlus) return PackedAppend(a, b);
  if (IsPolynomial(a) || IsPolynomial(b)) return PolynomialOperator(I, t, a, b);
  Raise(ErrorCode::IllegalParameter);
}

}  // namespace kalmir
