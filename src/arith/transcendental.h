// The functions of real and complex analysis on numbers of every kind. Each
// works in place: v holds the argument (in a calculation slot, or anywhere
// with a slot's room) and receives the result. Integers and rationals are
// made real first (ToReal); complex arguments take the complex forms, whose
// results collapse to a real when the imaginary part is 0. Strings, packed
// lists and polynomials are "Illegal parameter".
//
// The real parts are computed by the cores of real_cores.h. Where a complex
// form is built from the operators (tan, atan, sinh and cosh of complex
// arguments, the Bessel series), they are the operators of the evaluator,
// with their truncations and limits.
#pragma once

#include <cstdint>

#include "arith/arith.h"
#include "value/value.h"

namespace kalmir {

// sin, cos: complex z = a + bi as sin a cosh b + i cos a sinh b and
// cos a cosh b - i sin a sinh b (two free calculation slots).
void SinValue(Arith& ar, ValueRef v);
void CosValue(Arith& ar, ValueRef v);
// tan x = sin r / cos r after reducing |x| modulo pi (no raised precision)
// and folding at pi/2; a cosine of 0 is "Division by zero". Complex:
// (e^(2iz) - 1) / (i (e^(2iz) + 1)).
void TanValue(Arith& ar, ValueRef v);
// arctan; complex: log((i - z) / (i + z)) / (2i).
void AtanValue(Arith& ar, ValueRef v);
// arcsin x = arctan(x / sqrt(1 - x^2)), arccos x = pi/2 - the same; |x| > 1
// and complex x are "Illegal parameter" (four free calculation slots).
void AsinValue(Arith& ar, ValueRef v);
void AcosValue(Arith& ar, ValueRef v);

// e^x; complex: e^a (cos b + i sin b) (three free calculation slots).
void ExpValue(Arith& ar, ValueRef v);
// ln x; 0 is "Illegal parameter"; a negative real or a complex z gives
// ln |z| + i arg z.
void LogValue(Arith& ar, ValueRef v);
// (E -+ 1/E) / 2 with E = e^|x|; complex z with a negative real part is
// negated first (two free calculation slots).
void SinhValue(Arith& ar, ValueRef v);
void CoshValue(Arith& ar, ValueRef v);

// The square root, truncated: a real for x >= 0, i sqrt(|x|) for x < 0; for
// complex z from |z| and halves (three free calculation slots).
void SqrtValue(Arith& ar, ValueRef v);
// |x|: the sign cleared; for complex a + bi, |b| when a = 0, else the
// truncated square root of a^2 + b^2 at P fraction words ("Overflow" when
// that sum at 2P fraction words passes 540 words).
void AbsValue(Arith& ar, ValueRef v);
// The argument in (-pi, pi]: 0 or pi for a real, from arctan for complex.
void ArgValue(Arith& ar, ValueRef v);
// pi x, with P raised by the integer words of x while pi is loaded, so that
// the product keeps P correct fraction words; complex x part by part.
void PiTimesValue(Arith& ar, ValueRef v);

// The Bessel function J_n(x), or I_n(x) when `modified`, for n <= 1014
// ("Illegal parameter" above) and any number x, by its power series with the
// operators: the term h^n / n! with h = x/2, then term * h^2 / (k (n + k))
// added (or for J subtracted at odd k) until a term is 0; more than 65535
// terms is "Series not converge".
void BesselValue(Arith& ar, ValueRef x, uint16_t n, bool modified);

}  // namespace kalmir
