// Integer arithmetic on Values (sign-magnitude, radix 65536, at most 540 data
// words). Every binary routine takes the left operand A in a calculation slot
// (room for kSlotWords words), the right operand B anywhere, and writes the
// result over A. B may be the slot directly below A, or A itself; B is never
// modified unless stated. Small results are stored a limb at a time, so the
// first eight data words of A (and of `res`) may be written even when the
// result is shorter; a product may write whole limbs of zero words above its
// length, within A's first 540 data words. Such words are not part of the
// value. Limits and messages: "Overflow", "Division by zero",
// "Must be integer for \", "Calculation stack full" (scratch slots).
//
// Plain numbers: IntAdd, IntSub, IntMul, IntSquare, AddWord and SubWord also
// take reals (header bit 14, P fraction words), as the real arithmetic uses
// them. Addition works on operands of one kind (two integers or two reals of
// the same P; an integer is first made real); the result's bits 14 and 15
// come from the operand that supplied its sign. Products are real when either
// factor is; a product of two reals has its low P words dropped (truncation
// toward zero), so IntMul and IntSquare give a real with P fraction words.
// Any other type (rational, complex, string, list, polynomial) reaching these
// routines is "Illegal parameter".
//
// Scratch: the routines compute in buffers of their own; only IntPower takes
// calculation-stack room (two free slots: the base and the running power, for
// a rational base its numerator and denominator), checked before it starts
// the square-and-multiply.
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
// "Overflow" when len(A) + len(B) > 541 or the result exceeds 540 words.
void IntMul(Arith& ar, ValueRef a, ValueRef b);
// "Overflow" when 2 len(A) > 540 (for more than four words) or above 540 words.
void IntSquare(Arith& ar, ValueRef a);
// Euclidean division: quotient in A, remainder (never negative) in ar.res.
// Both must be integers ("Must be integer for \"); B = 0 is "Division by zero".
void IntDivMod(Arith& ar, ValueRef a, ValueRef b);
// The Euclidean remainder alone (never negative), into A and into ar.res, with
// IntDivMod's checks and messages; the quotient is neither formed nor stored.
void IntMod(Arith& ar, ValueRef a, ValueRef b);
// Signed comparison: kCmpEqual, kCmpGreater or kCmpLess (A against B). Both
// integers, or both reals of the same P (the type bits are not looked at).
int IntCompare(ValueRef a, ValueRef b);
// A^e for an integer exponent e of any length. A negative e gives the exact
// reciprocal first (a rational for an integer A other than +-1). The base may
// be an integer or a rational; 0^0 = 1 and 0^e = 0 otherwise. A non-integer
// exponent is "Illegal parameter" (powers with other exponents are built on
// top of this). Real and complex bases go to RealOrComplexPower (power.h),
// except for e = 0, 1 (and e = 2 for a real, which is IntSquare).
void IntPower(Arith& ar, ValueRef a, ValueRef e);
// A +- w for a signed integer (or real) A and an unsigned word w; growing past
// 540 words is "Overflow".
void AddWord(ValueRef a, uint16_t w);
void SubWord(ValueRef a, uint16_t w);
// Greatest common divisor of two integers into A (never negative); gcd(x, 0) = |x|.
// ar.res is not defined afterwards (this implementation leaves it untouched).
// A non-integer operand is "Illegal parameter".
void Gcd(Arith& ar, ValueRef a, ValueRef b);

}  // namespace kalmir
