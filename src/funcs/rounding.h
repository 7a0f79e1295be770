// The rounding functions round(, int( (also floor(), ceil( and fix(: an
// integer stays as it is, a real or a rational becomes an integer; complex
// numbers, strings, packed lists and polynomials are "Illegal parameter".
#pragma once

#include "value/interp.h"

namespace kalmir {

void RoundFunction(Interp& I);  // nearest, halves away from zero
void IntFunction(Interp& I);    // toward minus infinity (int( and floor()
void CeilFunction(Interp& I);   // toward plus infinity
void FixFunction(Interp& I);    // toward zero

}  // namespace kalmir
