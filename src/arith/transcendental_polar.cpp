// The modulus and argument of numbers, the square root built on them, and
// multiples of pi.
#include "arith/fixed_point.h"
#include "arith/integer.h"
#include "arith/numeric.h"
#include "arith/numeric_local.h"
#include "arith/real_cores.h"
#include "arith/transcendental.h"
#include "host/error.h"

namespace kalmir {

using numeric::CopyValue;
using numeric::LocalValue;

namespace {

void ClearSign(ValueRef v) { v.setHeader(uint16_t(v.header() & ~kSignBit)); }

// The root of a non-negative real or integer value, as a real: RealSqrt of
// it made real.
void SqrtOfValue(Arith& ar, ValueRef v) {
  Fixed x;
  LoadReal(ar, v, x);
  Nat r;
  RealSqrt(ar, x.m, r);
  StoreReal(v, r);
}

// With R = |z|: for a >= 0, u = sqrt((R + a)/2) and z's root u + i (b/u)/2;
// for a < 0, w = sqrt((R - a)/2) and the root (b/w)/2 + i w. The halves are
// one-bit shifts of reals. Only z = +-65536^-P i halves to 0 (R + a is a
// single unit); its u is the root of that half unit, not a 0 to divide by.
void ComplexSqrt(Arith& ar, ValueRef v) {
  ar.calc.RequireFree(3);
  numeric::Parts parts = numeric::PartsOf(v);
  LocalValue a, b, root, other;
  CopyValue(a.v(), parts.first);
  CopyValue(b.v(), parts.second);
  CopyValue(root.v(), v);
  AbsValue(ar, root.v());
  bool negative = a.v().negative();
  if (negative) {
    PlainSub(ar, root.v(), a.v());
  } else {
    PlainAdd(ar, root.v(), a.v());
  }
  ToReal(ar, root.v());
  HalveValue(root.v());
  if (root.v().isZero()) {
    Nat half, r;
    SetScaledOne(half, ar.prec.point);
    NatShiftRight(half, half, 1);
    NatSqrt(r, half);
    StoreReal(root.v(), r);
  } else {
    SqrtOfValue(ar, root.v());
  }
  CopyValue(other.v(), b.v());
  RealDiv(ar, other.v(), root.v());
  HalveValue(other.v());
  if (negative) return MakeComplex(v, other.v(), root.v());
  MakeComplex(v, root.v(), other.v());
}

// pi x for an integer or real x: with k the integer words of x, pi is
// loaded at P + k fraction words and the exact product truncated to P.
void PiTimesPlain(const Arith& ar, ValueRef v) {
  if (v.isZero()) return;
  size_t p = ar.prec.point;
  Nat m, pik, product;
  LoadMagnitude(v, m);
  bool real = v.isReal();
  size_t k = real ? IntegerWords(m, p) : m.words();
  if (p + k > kMaxWords) Raise(ErrorCode::Overflow);
  LoadConstant(ar, Constant::kPi, p + k, pik);
  NatMul(product, m, pik);
  NatShiftRight(product, product, 16 * (real ? p + k : k));
  StoreReal(v, product, v.negative());
}

}  // namespace

void SqrtValue(Arith& ar, ValueRef v) {
  RequireNumber(v);
  if (v.type() == kTypeComplex) return ComplexSqrt(ar, v);
  Fixed x;
  LoadReal(ar, v, x);
  Nat r;
  RealSqrt(ar, x.m, r);
  if (!x.negative) return StoreReal(v, r);
  LocalValue zero, im;
  SetZero(zero.v());
  StoreReal(im.v(), r);
  MakeComplex(v, zero.v(), im.v());
}

void AbsValue(Arith& ar, ValueRef v) {
  switch (v.type()) {
    case kTypeInteger:
    case kTypeReal:
      return ClearSign(v);
    case kTypeRational:
      return ClearSign(ValueRef(v.data()));
    case kTypeComplex:
      break;
    default:
      Raise(ErrorCode::IllegalParameter);
  }
  numeric::Parts parts = numeric::PartsOf(v);
  if (parts.first.isZero()) {
    CopyValue(v, parts.second);
    return ClearSign(v);
  }
  // sqrt(a^2 + b^2): both parts at P fraction words, the squares at 2P.
  Fixed a, b;
  LoadReal(ar, parts.first, a);
  LoadReal(ar, parts.second, b);
  Nat sum, square, r;
  NatSqr(sum, a.m);
  NatSqr(square, b.m);
  NatAdd(sum, sum, square);
  if (sum.words() > kMaxWords) Raise(ErrorCode::Overflow);
  NatSqrt(r, sum);
  StoreReal(v, r);
}

void ArgValue(Arith& ar, ValueRef v) {
  RequireNumber(v);
  Nat pi;
  LoadPi(ar, pi);
  if (v.type() != kTypeComplex) {
    bool negative = v.type() == kTypeRational ? ValueRef(v.data()).negative() : v.negative();
    if (!negative) return SetZero(v);
    return StoreReal(v, pi);
  }
  // theta = arctan(|b| / |a|) when |a| >= |b|, else pi/2 - arctan(|a| / |b|);
  // then pi - theta for a < 0, and -theta for b < 0.
  numeric::Parts parts = numeric::PartsOf(v);
  bool aNegative = parts.first.negative(), bNegative = parts.second.negative();
  LocalValue a, b;
  CopyValue(a.v(), parts.first);
  CopyValue(b.v(), parts.second);
  ClearSign(a.v());
  ClearSign(b.v());
  bool steep = !(NumCompare(ar, a.v(), b.v()) & (kCmpEqual | kCmpGreater));
  if (steep) {
    RealDiv(ar, a.v(), b.v());
  } else {
    RealDiv(ar, b.v(), a.v());
    CopyValue(a.v(), b.v());
  }
  Fixed q, theta;
  LoadReal(ar, a.v(), q);
  AtanCore(ar, q, theta);
  if (steep) {
    Fixed half;
    half.SetMagnitude(pi, false);
    NatShiftRight(half.m, half.m, 1);
    FixedSub(half, theta);
    theta = half;
  }
  if (aNegative) {
    Fixed t;
    t.SetMagnitude(pi, false);
    FixedSub(t, theta);
    theta = t;
  }
  if (bNegative) theta.negative = !theta.negative && !theta.isZero();
  StoreReal(v, theta);
}

void PiTimesValue(Arith& ar, ValueRef v) {
  switch (v.type()) {
    case kTypeRational:
      RationalToReal(ar, v);
      [[fallthrough]];
    case kTypeInteger:
    case kTypeReal:
      return PiTimesPlain(ar, v);
    case kTypeComplex:
      break;
    default:
      Raise(ErrorCode::IllegalParameter);
  }
  numeric::Parts parts = numeric::PartsOf(v);
  LocalValue re, im;
  CopyValue(re.v(), parts.first);
  CopyValue(im.v(), parts.second);
  PiTimesPlain(ar, re.v());
  PiTimesPlain(ar, im.v());
  MakeComplex(v, re.v(), im.v());
}

}  // namespace kalmir
