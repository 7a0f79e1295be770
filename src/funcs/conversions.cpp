/*
 * Reduces a numeric argument in place to its integer part, dispatching on its type; a zero returns
 * at once, before the type is looked at and with `res` untouched.
 */
#include "funcs/conversions.h"

#include "arith/natural.h"
#include "host/error.h"

namespace kalmir {

void NonNegativeIntegerPart(Interp& I, ValueRef v, RationalRule rule) {
  if (v.isZero()) return;
  switch (v.type()) {
    case kTypeInteger:
      if (v.negative()) Raise(ErrorCode::IllegalParameter);
      return;
    case kTypeReal:
      if (v.negative()) Raise(ErrorCode::IllegalParameter);
      RealToInteger(v, I.prec.point);
      return;
    case kTypeRational: {
      ValueRef num = Numerator(v), den = Denominator(v);
      if (num.negative()) Raise(ErrorCode::IllegalParameter);
      // As a real the numerator is shifted up by P words first.
      if (rule == RationalRule::ViaReal && num.len() + I.prec.point > kMaxWords)
        Raise(ErrorCode::Overflow);
      // Numerator and denominator lie inside v, so both are loaded before the quotient overwrites
      // it. For 17/5, v becomes 3 and `res` 2, or 0 under ViaReal.
      Nat n, d, q, r;
      LoadMagnitude(num, n);
      LoadMagnitude(den, d);
      NatDivMod(&q, &r, n, d);
      if (rule == RationalRule::ViaReal) SetZero(I.res());
      else StoreInteger(I.res(), r);
      StoreInteger(v, q);
      return;
    }
    default:
      Raise(ErrorCode::IllegalParameter);
  }
}

}  // namespace kalmir
