// sin, cos, tan, atan, asin and acos of numbers.
#include "arith/fixed_point.h"
#include "arith/numeric.h"
#include "arith/numeric_local.h"
#include "arith/real_cores.h"
#include "arith/transcendental.h"
#include "host/error.h"

namespace kalmir {

using numeric::CopyValue;
using numeric::LocalValue;

namespace {

// The complex number k i.
void SetImaginary(ValueRef v, uint16_t k) {
  v.setHeader(uint16_t(kTypeComplex | 3));
  v.setWord(1, 0);
  v.setWord(2, 1);
  v.setWord(3, k);
}

// sin(a + bi) = sin a cosh b + i cos a sinh b,
// cos(a + bi) = cos a cosh b - i sin a sinh b.
// cosh and sinh are formed from E = e^|b| (cosh is even, sinh odd), so that
// a large negative b loses nothing to the reciprocal of a tiny e^b.
void ComplexSinCos(Arith& ar, ValueRef v, bool sine) {
  ar.calc.RequireFree(2);
  size_t p = ar.prec.point;
  Fixed a, b, e, inv;
  LoadComplexParts(ar, v, a, b);
  bool bNegative = b.negative;
  b.negative = false;
  ExpCore(ar, b, e.m);
  Reciprocal(inv.m, e.m, p);
  Fixed ch, sh;
  NatAdd(ch.m, e.m, inv.m);
  NatShiftRight(ch.m, ch.m, 1);
  NatSub(sh.m, e.m, inv.m);
  NatShiftRight(sh.m, sh.m, 1);
  sh.negative = bNegative && !sh.isZero();
  Fixed sa, ca, re, im;
  SinCore(ar, a, sa);
  CosCore(ar, a, ca);
  if (sine) {
    FixedMul(re, sa, ch, p);
    FixedMul(im, ca, sh, p);
  } else {
    FixedMul(re, ca, ch, p);
    FixedMul(im, sa, sh, p);
    im.negative = !im.negative && !im.isZero();
  }
  StoreComplex(v, re, im);
}

void RealSinCos(Arith& ar, ValueRef v, bool sine) {
  Fixed x, r;
  LoadReal(ar, v, x);
  if (sine) {
    SinCore(ar, x, r);
  } else {
    CosCore(ar, x, r);
  }
  StoreReal(v, r);
}

void SinCosValue(Arith& ar, ValueRef v, bool sine) {
  RequireNumber(v);
  if (v.type() == kTypeComplex) return ComplexSinCos(ar, v, sine);
  RealSinCos(ar, v, sine);
}

// tan z = (e^(2iz) - 1) / (i (e^(2iz) + 1)) with the operators.
void ComplexTan(Arith& ar, ValueRef v) {
  LocalValue e, num, den, t;
  CopyValue(e.v(), v);
  SetImaginary(t.v(), 2);
  NumMul(ar, e.v(), t.v());
  ExpValue(ar, e.v());
  SetSmallInt(t.v(), 1);
  CopyValue(num.v(), e.v());
  NumSub(ar, num.v(), t.v());
  CopyValue(den.v(), e.v());
  NumAdd(ar, den.v(), t.v());
  SetImaginary(t.v(), 1);
  NumMul(ar, t.v(), den.v());
  NumDiv(ar, num.v(), t.v());
  CopyValue(v, num.v());
}

// asin x = arctan(x / y), acos x = pi/2 - arctan(x / y), y = sqrt(1 - x^2).
void AsinAcos(Arith& ar, ValueRef v, bool asin) {
  uint16_t t = v.type();
  if (t != kTypeInteger && t != kTypeReal && t != kTypeRational) Raise(ErrorCode::IllegalParameter);
  ar.calc.RequireFree(4);
  size_t p = ar.prec.point;
  Fixed x, q, angle;
  LoadReal(ar, v, x);
  Nat one, square, y, pi, halfPi;
  SetScaledOne(one, p);
  MulScaled(square, x.m, x.m, p);
  if (NatCompare(square, one) > 0) Raise(ErrorCode::IllegalParameter);
  NatSub(one, one, square);
  RealSqrt(ar, one, y);
  LoadPi(ar, pi);
  NatShiftRight(halfPi, pi, 1);
  if (y.isZero()) {  // x = +-1
    if (asin) return StoreReal(v, halfPi, x.negative);
    if (x.negative) return StoreReal(v, pi);
    return SetZero(v);
  }
  DivScaled(q.m, x.m, y, p);
  q.negative = x.negative && !q.isZero();
  AtanCore(ar, q, angle);
  if (asin) return StoreReal(v, angle);
  Fixed r;
  r.SetMagnitude(halfPi, false);
  FixedSub(r, angle);
  StoreReal(v, r);
}

}  // namespace

void SinValue(Arith& ar, ValueRef v) { SinCosValue(ar, v, true); }
void CosValue(Arith& ar, ValueRef v) { SinCosValue(ar, v, false); }

void TanValue(Arith& ar, ValueRef v) {
  RequireNumber(v);
  if (v.type() == kTypeComplex) return ComplexTan(ar, v);
  size_t p = ar.prec.point;
  Fixed x;
  LoadReal(ar, v, x);
  bool negative = x.negative;
  Nat pi, h;
  LoadPi(ar, pi);
  Fixed r, s, c;
  NatCopy(r.m, x.m);
  if (NatCompare(r.m, pi) >= 0) NatDivMod(nullptr, &r.m, r.m, pi);
  NatShiftRight(h, pi, 1);
  if (NatCompare(r.m, h) >= 0) {  // pi - r, pi rebuilt from pi/2 with a one bit at the bottom
    NatShiftLeft(h, h, 1);
    NatAddLimb(h, h, 1);
    NatSub(r.m, h, r.m);
    negative = !negative;
  }
  SinCore(ar, r, s);
  CosCore(ar, r, c);
  if (c.isZero()) Raise(ErrorCode::DivisionByZero);
  Fixed q;
  DivScaled(q.m, s.m, c.m, p);
  q.negative = (s.negative != c.negative) != negative && !q.isZero();
  StoreReal(v, q);
}

void AtanValue(Arith& ar, ValueRef v) {
  RequireNumber(v);
  if (v.type() == kTypeComplex) {
    // log((i - z) / (i + z)) / (2i)
    LocalValue num, den;
    SetImaginary(num.v(), 1);
    NumSub(ar, num.v(), v);
    SetImaginary(den.v(), 1);
    NumAdd(ar, den.v(), v);
    NumDiv(ar, num.v(), den.v());
    LogValue(ar, num.v());
    SetImaginary(den.v(), 2);
    NumDiv(ar, num.v(), den.v());
    return CopyValue(v, num.v());
  }
  Fixed x, r;
  LoadReal(ar, v, x);
  AtanCore(ar, x, r);
  StoreReal(v, r);
}

void AsinValue(Arith& ar, ValueRef v) { AsinAcos(ar, v, true); }
void AcosValue(Arith& ar, ValueRef v) { AsinAcos(ar, v, false); }

}  // namespace kalmir
