// Fixed-point reals: a magnitude m with P implied fraction words (the value
// is +-m / 65536^P, P the `point` setting). Sums are exact; products of two
// reals drop their low P words; quotients shift the dividend up by s words
// and drop the remainder. Every loss of precision truncates toward zero.
//
// As everywhere in the arithmetic, a binary routine writes its result over A
// (which has a calculation slot's room) and leaves B as it was.
#pragma once

#include "arith/arith.h"
#include "value/value.h"

namespace kalmir {

// Makes v real in place: an integer gets P zero fraction words ("Overflow"
// above 540 words), a rational becomes the real quotient of its parts
// (RationalToReal); reals and zero stay as they are. Any other type is
// "Illegal parameter".
void ToReal(Arith& ar, ValueRef v);

// a/b in place as the real quotient of the integers a and b, truncated (the
// real division below, so "Overflow" when a shifted up by P words exceeds
// 540 words). Needs one free calculation slot.
void RationalToReal(Arith& ar, ValueRef v);

// A +- B for plain numbers (integers or reals), at least one of them real:
// the integer operand is made real first, then the magnitudes add exactly.
void RealAdd(Arith& ar, ValueRef a, ValueRef b);
void RealSub(Arith& ar, ValueRef a, ValueRef b);

// A +- B for plain numbers of any mix: integers stay integers.
void PlainAdd(Arith& ar, ValueRef a, ValueRef b);
void PlainSub(Arith& ar, ValueRef a, ValueRef b);

// A / B for plain numbers, always a real: the dividend's magnitude is shifted
// up by s words, s = P for an integer dividend plus P for a real divisor, and
// divided by the divisor's magnitude; the remainder is dropped and `res` is
// set to 0. B = 0 is "Division by zero"; a shifted dividend above 540 words
// is "Overflow".
void RealDiv(Arith& ar, ValueRef a, ValueRef b);

}  // namespace kalmir
