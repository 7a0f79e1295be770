// The part functions of numbers: abs(, sgn(, arg(, re(, im(, conj(,
// absmax(, absadd(, num(, den( and cvr(. Strings, packed lists and
// polynomials are "Illegal parameter" for all of them.
#pragma once

#include "value/interp.h"

namespace kalmir {

void AbsFunction(Interp& I);
void SgnFunction(Interp& I);
void ArgFunction(Interp& I);
void ReFunction(Interp& I);
void ImFunction(Interp& I);
void ConjFunction(Interp& I);
void AbsmaxFunction(Interp& I);
void AbsaddFunction(Interp& I);
void NumFunction(Interp& I);
void DenFunction(Interp& I);
void CvrFunction(Interp& I);

}  // namespace kalmir
