// Complex numbers: a real and an imaginary part, each an integer or a real.
// The parts combine by the integer and real rules (so a product of real
// parts is truncated to P fraction words), and every result passes through
// MakeComplex, so a zero imaginary part leaves the real part alone.
//
// The binary routines take a complex operand on at least one side; the
// other may be any number (a rational is made real first). Results go over
// A as everywhere in the arithmetic.
#pragma once

#include "arith/arith.h"
#include "value/value.h"

namespace kalmir {

// Writes re + im i into out: re alone when im is 0, else the complex layout
// ("Overflow" when both parts with their headers exceed 540 words). re and
// im must not lie in out's slot.
void MakeComplex(ValueRef out, ValueRef re, ValueRef im);

// (a + bi) +- (c + di) componentwise. Need two free calculation slots.
void CplxAdd(Arith& ar, ValueRef a, ValueRef b);
void CplxSub(Arith& ar, ValueRef a, ValueRef b);
// (ac - bd) + (ad + bc)i. Needs four free calculation slots.
void CplxMul(Arith& ar, ValueRef a, ValueRef b);
// A / B in reals: by a real or integer n each part is divided by n; by
// c + di the quotient is ((ac + bd) + (bc - ad)i) / (c^2 + d^2), each part a
// real division. A divisor whose parts are both below 1 in magnitude first
// has both operands scaled by 65536^P into integers, so that its products
// lose nothing. Needs four free calculation slots.
void CplxDiv(Arith& ar, ValueRef a, ValueRef b);
// `\` and `@` of a complex A by an integer B: each part by IntDivMod. The
// remainder parts form `res`; A gets the quotient parts, or for `@` the
// remainder. Needs two free calculation slots.
void CplxDivMod(Arith& ar, ValueRef a, ValueRef b, bool remainder);

}  // namespace kalmir
