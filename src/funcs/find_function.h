// find( x, A, n ): the index of x among the elements 0..n of an array sorted
// ascending or descending, found by a binary search; -32767 when absent.
#pragma once

#include "value/interp.h"

namespace kalmir {

void FindFunction(Interp& I);

}  // namespace kalmir
