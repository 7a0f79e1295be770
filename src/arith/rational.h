// Exact rationals: numerator and denominator integers in lowest terms, the
// denominator at least 2, the sign on the numerator. Every operation keeps
// the normal form through the gcd shortcuts below and returns an integer
// when the reduced denominator is 1.
//
// Intermediate products are kernel products: one longer than 540 words is
// "Overflow" before any reduction. The gcds leave `res` undefined (the exact
// divisions by them leave it 0).
#pragma once

#include "arith/arith.h"
#include "value/value.h"

namespace kalmir {

// Writes num / den into out, from an integer numerator and a positive
// denominator already coprime to it: the integer num when den is 1, zero when
// num is 0, else the rational layout. "Overflow" when both parts with their
// headers exceed 540 words. num and den must not lie in out's slot.
void MakeRational(ValueRef out, ValueRef num, ValueRef den);

// A +- B, A * B and A // B for integers and rationals (any mix; for the
// first three at least one operand is a rational). A // B of two integers is
// their reduced quotient; a zero divisor is "Division by zero". Each needs
// two free calculation slots (sums three).
void RatAdd(Arith& ar, ValueRef a, ValueRef b);
void RatSub(Arith& ar, ValueRef a, ValueRef b);
void RatMul(Arith& ar, ValueRef a, ValueRef b);
void RatDiv(Arith& ar, ValueRef a, ValueRef b);

}  // namespace kalmir
