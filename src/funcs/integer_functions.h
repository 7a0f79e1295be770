// Integer functions of one or two arguments: isqrt( (with the remainder in
// `res`), factorial(, combi(, odd(, even( and alen(.
#pragma once

#include "value/interp.h"

namespace kalmir {

void IsqrtFunction(Interp& I);
void FactorialFunction(Interp& I);
void CombiFunction(Interp& I);
void OddFunction(Interp& I);
void EvenFunction(Interp& I);
void AlenFunction(Interp& I);

}  // namespace kalmir
