// exp, log, sinh and cosh of numbers.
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

// e^(a + bi) = e^a cos b + i e^a sin b.
void ComplexExp(Arith& ar, ValueRef v) {
  ar.calc.RequireFree(3);
  size_t p = ar.prec.point;
  Fixed a, b, e, cb, sb, re, im;
  LoadComplexParts(ar, v, a, b);
  ExpCore(ar, a, e.m);
  CosCore(ar, b, cb);
  SinCore(ar, b, sb);
  FixedMul(re, e, cb, p);
  FixedMul(im, e, sb, p);
  StoreComplex(v, re, im);
}

// (E - 1/E) / 2 or (E + 1/E) / 2 with E = e^|x|; sinh takes the sign of x.
void RealSinhCosh(Arith& ar, ValueRef v, bool sinh) {
  Fixed x, r;
  LoadReal(ar, v, x);
  bool negative = x.negative;
  x.negative = false;
  Nat e, inv;
  ExpCore(ar, x, e);
  Reciprocal(inv, e, ar.prec.point);
  if (sinh) {
    NatSub(r.m, e, inv);
  } else {
    NatAdd(r.m, e, inv);
  }
  NatShiftRight(r.m, r.m, 1);
  r.negative = sinh && negative && !r.isZero();
  StoreReal(v, r);
}

// With the operators: z with a negative real part is negated first (sinh is
// odd, cosh even), E = e^z, then E -+ 1/E with both parts halved.
void ComplexSinhCosh(Arith& ar, ValueRef v, bool sinh) {
  ar.calc.RequireFree(2);
  numeric::Parts parts = numeric::PartsOf(v);
  bool negated = parts.first.negative();
  LocalValue e, inv;
  CopyValue(e.v(), v);
  if (negated) NegateValue(e.v());
  ExpValue(ar, e.v());
  SetSmallInt(inv.v(), 1);
  NumDiv(ar, inv.v(), e.v());
  if (sinh) {
    NumSub(ar, e.v(), inv.v());
  } else {
    NumAdd(ar, e.v(), inv.v());
  }
  if (e.v().type() == kTypeComplex) {
    numeric::Parts sum = numeric::PartsOf(e.v());
    LocalValue re, im;
    CopyValue(re.v(), sum.first);
    CopyValue(im.v(), sum.second);
    HalveValue(re.v());
    HalveValue(im.v());
    MakeComplex(v, re.v(), im.v());
  } else {
    HalveValue(e.v());
    CopyValue(v, e.v());
  }
  if (sinh && negated) NegateValue(v);
}

void SinhCoshValue(Arith& ar, ValueRef v, bool sinh) {
  RequireNumber(v);
  if (v.type() == kTypeComplex) return ComplexSinhCosh(ar, v, sinh);
  RealSinhCosh(ar, v, sinh);
}

}  // namespace

void ExpValue(Arith& ar, ValueRef v) {
  RequireNumber(v);
  if (v.type() == kTypeComplex) return ComplexExp(ar, v);
  Fixed x, r;
  LoadReal(ar, v, x);
  ExpCore(ar, x, r.m);
  StoreReal(v, r);
}

void LogValue(Arith& ar, ValueRef v) {
  RequireNumber(v);
  if (v.isZero()) Raise(ErrorCode::IllegalParameter);
  Fixed x, re;
  if (v.type() == kTypeComplex) {
    // ln |z| + i arg z
    LocalValue modulus, angle;
    CopyValue(modulus.v(), v);
    AbsValue(ar, modulus.v());
    LoadReal(ar, modulus.v(), x);
    LogCore(ar, x.m, re);
    CopyValue(angle.v(), v);
    ArgValue(ar, angle.v());
    StoreReal(modulus.v(), re);
    return MakeComplex(v, modulus.v(), angle.v());
  }
  LoadReal(ar, v, x);
  LogCore(ar, x.m, re);
  if (!x.negative) return StoreReal(v, re);
  // ln(-x) = ln x + i pi
  LocalValue real, pi;
  StoreReal(real.v(), re);
  Nat m;
  LoadPi(ar, m);
  StoreReal(pi.v(), m);
  MakeComplex(v, real.v(), pi.v());
}

void SinhValue(Arith& ar, ValueRef v) { SinhCoshValue(ar, v, true); }
void CoshValue(Arith& ar, ValueRef v) { SinhCoshValue(ar, v, false); }

}  // namespace kalmir
