// The functions of two or more arguments: max(, min(, gcd( and lcm(. Each
// argument is combined with the running result as soon as it is read.
#pragma once

#include "value/interp.h"

namespace kalmir {

void MaxFunction(Interp& I);
void MinFunction(Interp& I);
void GcdFunction(Interp& I);
void LcmFunction(Interp& I);

}  // namespace kalmir
