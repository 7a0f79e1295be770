// Number literals of the item stream as values: integers (0xF0, 0xF1, 0xF2),
// decimal fractions (an integer literal, ".", and a second literal holding a
// 1 followed by the fraction digits) and imaginary numbers (a literal
// followed by #i).
#pragma once

#include "value/interp.h"
#include "value/value.h"

namespace kalmir {

// At a number item: pushes its value (combined with a following fraction and
// #i) and steps past it.
void PushNumberLiteral(Interp& I);

// The real i.f from the integer part `intPart` (in a calculation slot, where
// the result goes) and the fraction literal F (the digit 1 followed by the
// fraction digits): F * 65536^P is divided by ten until it is 1.f in P + 1
// words; its P fraction words are added to i. The fraction is truncated.
void DecimalFraction(Interp& I, ValueRef intPart, ValueRef fraction);

}  // namespace kalmir
