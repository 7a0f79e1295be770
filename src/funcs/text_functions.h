// The functions between values and their text: str( (a value's printed
// form), val( (the value of the expression a string holds), encode( and
// decode( (text to the token form and back), hex( and attrib( (hexadecimal
// digits of a value and of its header word).
#pragma once

#include "value/interp.h"

namespace kalmir {

void StrFunction(Interp& I);
void ValFunction(Interp& I);
void EncodeFunction(Interp& I);
void DecodeFunction(Interp& I);
void HexFunction(Interp& I);
void AttribFunction(Interp& I);

}  // namespace kalmir
