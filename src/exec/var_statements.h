// The statements that change variables in place: inc, dec, clr, neg, swap
// and reduce. Each takes bound variable references (scalars or array
// elements) as operands.
#pragma once

#include "value/interp.h"

namespace kalmir {

void IncStatement(Interp& I);
void DecStatement(Interp& I);
void ClrStatement(Interp& I);
void NegStatement(Interp& I);
void SwapStatement(Interp& I);
void ReduceStatement(Interp& I);

}  // namespace kalmir
