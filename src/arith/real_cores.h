// The real cores shared by the transcendental functions and the powers with
// real exponents. Each works at exactly P = ar.prec.point fraction words on
// scaled magnitudes (fixed_point.h), truncating at every step as described
// with each core; no result is rounded. The series stop at the first term
// that is zero at P words, and a step counter of one word guards them:
// passing 65535 steps is "Series not converge".
#pragma once

#include "arith/arith.h"
#include "arith/fixed_point.h"

namespace kalmir {

// sin x or cos x. An argument of at least 1 is reduced modulo pi with P
// raised by its k integer words ("Illegal parameter" unless 2k + P <= 540),
// then folded below 1 with pi/2 and pi/4; the Taylor series follows.
void SinCore(const Arith& ar, const Fixed& x, Fixed& out);
void CosCore(const Arith& ar, const Fixed& x, Fixed& out);

// arctan x: above 1 through pi/2 - arctan(1/x); then reduced with
// arctan(1/2) and arctan(1/4) to at most 4/33 for the series.
void AtanCore(const Arith& ar, const Fixed& x, Fixed& out);

// e^x (never negative): reduced by ln 2 to |r| <= ln 2 / 2 and scaled back
// by a shift. "Overflow" when the result passes 540 words or x is positive
// beyond 5988 and a fraction; a negative x beyond that gives 0.
void ExpCore(const Arith& ar, const Fixed& x, Nat& out);

// ln x for x > 0 ("Illegal parameter" otherwise): x = m 2^k with 1 <= m < 2,
// then 2 atanh((m - 1) / (m + 1)) + k ln 2.
void LogCore(const Arith& ar, const Nat& x, Fixed& out);

// The square root of the real with magnitude x >= 0, truncated: the integer
// square root of x 65536^P ("Overflow" when that passes 540 words).
void RealSqrt(const Arith& ar, const Nat& x, Nat& out);

// pi at P fraction words.
inline void LoadPi(const Arith& ar, Nat& out) { LoadConstant(ar, Constant::kPi, ar.prec.point, out); }

}  // namespace kalmir
