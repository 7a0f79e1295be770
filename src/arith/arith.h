// What the arithmetic routines need from the interpreter: the calculation
// stack (to check for scratch slots), the `res` slot (remainders), the
// precision settings and, for the real cores, the constants area (pi, e,
// ln 2, ... as the constants file holds them). Passed explicitly; there is
// no hidden global state.
#pragma once

#include <cstdint>

#include "arith/precision.h"
#include "value/calc_stack.h"
#include "value/value.h"

namespace kalmir {

struct Arith {
  CalcStack& calc;
  ValueRef res;          // the `res` register
  Precision& prec;
  const uint8_t* constants = nullptr;  // the ConstantsArea (arith/constants.h)
};

}  // namespace kalmir
