// The transcendental functions and the constants: sqrt(, sin(, cos(, tan(,
// atan(, asin(, acos(, exp(, log(, sinh(, cosh(, besselj(, besseli(, pi(
// and #pi, #e, #euler, #eps. The mathematics is in arith/transcendental.h.
#pragma once

#include "value/interp.h"

namespace kalmir {

void SqrtFunction(Interp& I);
void SinFunction(Interp& I);
void CosFunction(Interp& I);
void TanFunction(Interp& I);
void AtanFunction(Interp& I);
void AsinFunction(Interp& I);
void AcosFunction(Interp& I);
void ExpFunction(Interp& I);
void LogFunction(Interp& I);
void SinhFunction(Interp& I);
void CoshFunction(Interp& I);
void BesseljFunction(Interp& I);
void BesseliFunction(Interp& I);
void PiTimesFunction(Interp& I);

void PiConstant(Interp& I);
void EConstant(Interp& I);
void EulerConstant(Interp& I);
void EpsConstant(Interp& I);

}  // namespace kalmir
