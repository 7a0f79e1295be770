// The statements that change variables in place: inc, dec, clr, neg, swap
// and reduce. Each takes bound variable references (scalars or array
// elements) as operands.
#pragma once

#include "value/interp.h"
#include "value/variables.h"

namespace kalmir {

void IncStatement(Interp& I);
void DecStatement(Interp& I);
// `inc` (up) or `dec` of one location.
void StepLocation(Interp& I, const VarLocation& loc, bool up);
void ClrStatement(Interp& I);
void NegStatement(Interp& I);
void SwapStatement(Interp& I);
void ReduceStatement(Interp& I);

}  // namespace kalmir
