// Powers beyond the integer and rational bases of the kernel's IntPower:
// real and complex bases with an integer exponent.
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

}  // namespace kalmir
