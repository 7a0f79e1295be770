// What the arithmetic routines need from the interpreter: the calculation
// stack (to check for scratch slots), the `res` slot (remainders) and the
// precision settings. Passed explicitly; there is no hidden global state.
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
};

}  // namespace kalmir
