// The comparison operators: ordering (< > <= >=) and equality (= <>) of two
// values, by the rules for every pair of types.
#pragma once

#include "value/interp.h"
#include "value/value.h"

namespace kalmir {

// 1 equal, 2 left greater, 4 left less. Numbers (integer, real, rational)
// and strings are ordered; anything else is "Illegal parameter".
int OrderingCode(Interp& I, ValueRef a, ValueRef b);
// 1 equal, 6 not equal, for any pair of types (some mixed pairs are
// "Illegal parameter").
int EqualityCode(Interp& I, ValueRef a, ValueRef b);

}  // namespace kalmir
