// Integer arithmetic on Values (sign-magnitude, radix 65536, at most 540 data
// words). Every binary routine takes the left operand A in a calculation slot
// (room for kSlotWords words), the right operand B anywhere, and writes the
// result over A. B may be the slot directly below A; B is never modified
// unless stated. Limits and messages: "Overflow", "Division by zero",
// "Must be integer for \", "Calculation stack full" (scratch slots).
#pragma once

#include <cstdint>

#include "arith/arith.h"
#include "value/value.h"

namespace kalmir {

// Result of a three-way comparison, as the comparison tokens test it.
inline constexpr int kCmpEqual = 1;
inline constexpr int kCmpGreater = 2;
inline constexpr int kCmpLess = 4;

void IntAdd(Arith& ar, ValueRef a, ValueRef b);
void IntSub(Arith& ar, ValueRef a, ValueRef b);
void IntMul(Arith& ar, ValueRef a, ValueRef b);
void IntSquare(Arith& ar, ValueRef a);
// Euclidean division: quotient in A, remainder (never negative) in ar.res.
void IntDivMod(Arith& ar, ValueRef a, ValueRef b);
// Signed comparison of two integers: kCmpEqual, kCmpGreater or kCmpLess (A against B).
int IntCompare(ValueRef a, ValueRef b);
// A^e for an integer exponent e of any length. A negative e gives the exact
// reciprocal first (a rational for an integer A other than +-1).
void IntPower(Arith& ar, ValueRef a, ValueRef e);
// A +- w for a signed integer A and an unsigned word w.
void AddWord(ValueRef a, uint16_t w);
void SubWord(ValueRef a, uint16_t w);
// Greatest common divisor of two integers into A (never negative); gcd(x, 0) = |x|.
// Uses ar.res as scratch.
void Gcd(Arith& ar, ValueRef a, ValueRef b);

}  // namespace kalmir
