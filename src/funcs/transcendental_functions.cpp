#include "funcs/transcendental_functions.h"

#include "arith/fixed_point.h"
#include "arith/transcendental.h"
#include "funcs/arguments.h"
#include "host/error.h"

namespace kalmir {

namespace {

using ValueFunction = void (*)(Arith&, ValueRef);

// One argument closed by ")", replaced in its slot by f of it.
void Apply(Interp& I, ValueFunction f) {
  EvalLastArgument(I);
  f(I.arith, TopValue(I));
}

// besselj( n, x: n is a word (the first slot is popped, so x's slot
// receives the result).
void Bessel(Interp& I, bool modified) {
  WordResult n = WordArgument(I);
  ExpectComma(I);
  EvalLastArgument(I);
  if (!n.ok) Raise(ErrorCode::IllegalParameter);
  BesselValue(I.arith, TopValue(I), n.value, modified);
}

// A constant of the constants area at P fraction words, pushed.
void PushConstant(Interp& I, Constant c, size_t fractionWords) {
  ValueRef v = PushSlot(I);
  Nat m;
  LoadConstant(I.arith, c, fractionWords, m);
  StoreReal(v, m);
}

}  // namespace

void SqrtFunction(Interp& I) { Apply(I, SqrtValue); }
void SinFunction(Interp& I) { Apply(I, SinValue); }
void CosFunction(Interp& I) { Apply(I, CosValue); }
void TanFunction(Interp& I) { Apply(I, TanValue); }
void AtanFunction(Interp& I) { Apply(I, AtanValue); }
void AsinFunction(Interp& I) { Apply(I, AsinValue); }
void AcosFunction(Interp& I) { Apply(I, AcosValue); }
void ExpFunction(Interp& I) { Apply(I, ExpValue); }
void LogFunction(Interp& I) { Apply(I, LogValue); }
void SinhFunction(Interp& I) { Apply(I, SinhValue); }
void CoshFunction(Interp& I) { Apply(I, CoshValue); }
void BesseljFunction(Interp& I) { Bessel(I, false); }
void BesseliFunction(Interp& I) { Bessel(I, true); }
void PiTimesFunction(Interp& I) { Apply(I, PiTimesValue); }

void PiConstant(Interp& I) { PushConstant(I, Constant::kPi, I.prec.point); }
void EConstant(Interp& I) { PushConstant(I, Constant::kE, I.prec.point); }
// gamma is taken as P fraction words alone; its integer word is 0.
void EulerConstant(Interp& I) { PushConstant(I, Constant::kGamma, I.prec.point); }

// The smallest positive real, 65536^-P: length 1, the single word 1.
void EpsConstant(Interp& I) {
  ValueRef v = PushSlot(I);
  v.setHeader(uint16_t(kTypeReal | 1));
  v.setWord(1, 1);
}

}  // namespace kalmir
