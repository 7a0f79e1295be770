// Arithmetic on numbers of every kind (integer, real, rational, complex) by
// the promotion rules: the operator routines of the evaluator call these
// once both operands are numbers. Each binary routine writes its result over
// A (a calculation slot) as the integer kernel does; B may be the slot below.
//
// The operations of the single kinds (ToReal, RationalToReal, RealDiv,
// MakeRational, RatAdd, ..., MakeComplex, CplxMul, ...) come with this header
// for the functions that need them.
#pragma once

#include "arith/arith.h"
#include "arith/complex.h"
#include "arith/rational.h"
#include "arith/real.h"
#include "host/error.h"
#include "value/value.h"

namespace kalmir {

// Integer, real, rational or complex (a typeless zero counts as a number).
inline bool IsNumber(ValueRef v) {
  uint16_t t = v.type();
  return t == kTypeInteger || t == kTypeReal || t == kTypeRational || t == kTypeComplex;
}
// "Illegal parameter" for anything else (strings, packed lists, polynomials).
inline void RequireNumber(ValueRef v) {
  if (!IsNumber(v)) Raise(ErrorCode::IllegalParameter);
}

void NumAdd(Arith& ar, ValueRef a, ValueRef b);
void NumSub(Arith& ar, ValueRef a, ValueRef b);
void NumMul(Arith& ar, ValueRef a, ValueRef b);
void NumDiv(Arith& ar, ValueRef a, ValueRef b);    // `/`: real quotient
void NumRdiv(Arith& ar, ValueRef a, ValueRef b);   // `//`: exact quotient
// `\` and `@`: integer by integer, or a complex dividend by an integer part
// by part; the remainder goes to res. Other kinds are "Illegal parameter".
void NumIdiv(Arith& ar, ValueRef a, ValueRef b);   // `\`: quotient, remainder to res
void NumMod(Arith& ar, ValueRef a, ValueRef b);    // `@`: remainder
// `^`: an integer exponent by IntPower (real and complex bases included),
// a real or complex one through exp and log (RealExponentPower); a rational
// exponent is "Illegal parameter".
void NumPow(Arith& ar, ValueRef a, ValueRef b);

// Ordering of two integers, reals or rationals (any mix): kCmpEqual,
// kCmpGreater or kCmpLess; other numbers raise "Illegal parameter".
int NumCompare(Arith& ar, ValueRef a, ValueRef b);
// Equality of two numbers by the equality rules.
bool NumEqual(Arith& ar, ValueRef a, ValueRef b);

}  // namespace kalmir
