// Powers beyond the integer and rational bases of the kernel's IntPower:
// real and complex bases with an integer exponent, and every base with a
// real or complex exponent.
#pragma once

#include "arith/arith.h"
#include "value/value.h"

namespace kalmir {

// A^e for a nonzero real or complex A and an integer e other than 0 and 1
// (IntPower has dealt with those): a negative e first replaces A by its real
// or complex reciprocal 1 / A; then left-to-right square and multiply with
// the real products (each step truncated to P fraction words) or the complex
// product. Needs two free calculation slots for a real base, four for a
// complex one.
void RealOrComplexPower(Arith& ar, ValueRef a, ValueRef e);

// A^y for a number A and a real or complex y, through exp and log: e^(y ln A)
// for complex y and for |y| < 1; otherwise y = k + f is split into its
// integer part and its fraction (both with y's sign) and the result is A^k
// times e^(f ln A), or for a negative y A^k divided by e^(|f| ln A). A zero
// base gives 0 before the exponent is looked at, as with an integer
// exponent; the logarithm makes a negative A complex. Needs four free
// calculation slots.
void RealExponentPower(Arith& ar, ValueRef a, ValueRef y);

}  // namespace kalmir
