#include "arith/fixed_point.h"

#include "arith/complex.h"
#include "arith/numeric_local.h"
#include "arith/real.h"
#include "host/error.h"

namespace kalmir {

void LoadConstant(const Arith& ar, Constant c, size_t p, Nat& out) {
  if (ar.constants == nullptr || p > kConstantFractionWords) Raise(ErrorCode::SystemError);
  const uint8_t* top = ar.constants + size_t(c) + 2 * (kConstantFractionWords - p);
  out.n = MpnNormSize(out.d, LoadWords(top, p + 1, out.d));
}

void SetScaledOne(Nat& r, size_t p) {
  size_t limb = p / 4;
  MpnZero(r.d, limb);
  r.d[limb] = Limb(1) << (16 * (p % 4));
  r.n = limb + 1;
}

uint16_t WordAt(const Nat& a, size_t i) {
  size_t limb = i / kWordsPerLimb;
  if (limb >= a.n) return 0;
  return uint16_t(a.d[limb] >> (16 * (i % kWordsPerLimb)));
}

void MulScaled(Nat& r, const Nat& a, const Nat& b, size_t p) {
  Nat t;
  if (&a == &b) {
    NatSqr(t, a);
  } else {
    NatMul(t, a, b);
  }
  NatShiftRight(r, t, 16 * p);
}

void DivScaled(Nat& r, const Nat& a, const Nat& b, size_t p) {
  Nat t;
  NatShiftLeft(t, a, 16 * p);
  NatDivMod(&t, nullptr, t, b);
  NatCopy(r, t);
}

void Reciprocal(Nat& r, const Nat& a, size_t p) {
  Nat t;
  SetScaledOne(t, 2 * p);
  NatDivMod(&t, nullptr, t, a);
  NatCopy(r, t);
}

namespace {

// a + b or a - b with signs (subtract flips b's sign).
void SignedSum(Fixed& a, const Fixed& b, bool subtract) {
  bool bNegative = b.negative != subtract;
  if (b.isZero()) return;
  if (a.isZero()) return a.SetMagnitude(b.m, bNegative);
  if (a.negative == bNegative) return NatAdd(a.m, a.m, b.m);
  int c = NatCompare(a.m, b.m);
  if (c == 0) {
    a.m.n = 0;
    a.negative = false;
  } else if (c > 0) {
    NatSub(a.m, a.m, b.m);
  } else {
    Nat t;
    NatSub(t, b.m, a.m);
    a.SetMagnitude(t, bNegative);
  }
}

}  // namespace

void FixedAdd(Fixed& a, const Fixed& b) { SignedSum(a, b, false); }
void FixedSub(Fixed& a, const Fixed& b) { SignedSum(a, b, true); }

void FixedMul(Fixed& r, const Fixed& a, const Fixed& b, size_t p) {
  bool negative = a.negative != b.negative;
  MulScaled(r.m, a.m, b.m, p);
  r.negative = negative && !r.m.isZero();
}

void LoadReal(Arith& ar, ValueRef v, Fixed& x) {
  size_t p = ar.prec.point;
  switch (v.type()) {
    case kTypeInteger:
      if (!v.isZero() && v.len() + p > kMaxWords) Raise(ErrorCode::Overflow);
      LoadMagnitude(v, x.m);
      NatShiftLeft(x.m, x.m, 16 * p);
      break;
    case kTypeReal:
      LoadMagnitude(v, x.m);
      break;
    case kTypeRational: {
      numeric::LocalValue t;
      numeric::CopyValue(t.v(), v);
      RationalToReal(ar, t.v());
      LoadMagnitude(t.v(), x.m);
      x.negative = t.v().negative();
      return;
    }
    default:
      Raise(ErrorCode::IllegalParameter);
  }
  x.negative = v.negative() && !x.m.isZero();
}

void StoreReal(ValueRef v, const Nat& m, bool negative) {
  StoreInteger(v, m, negative);
  if (!v.isZero()) v.setHeader(uint16_t(v.header() | kRealBit));
}

void StoreReal(ValueRef v, const Fixed& x) { StoreReal(v, x.m, x.negative); }

void LoadComplexParts(Arith& ar, ValueRef v, Fixed& re, Fixed& im) {
  numeric::Parts parts = numeric::PartsOf(v);
  LoadReal(ar, parts.first, re);
  LoadReal(ar, parts.second, im);
}

void StoreComplex(ValueRef v, const Fixed& re, const Fixed& im) {
  numeric::LocalValue r, i;
  StoreReal(r.v(), re);
  StoreReal(i.v(), im);
  MakeComplex(v, r.v(), i.v());
}

void HalveValue(ValueRef v) {
  if (!v.isPlain()) Raise(ErrorCode::IllegalParameter);
  uint16_t bits = v.header() & (kSignBit | kRealBit);
  Nat m;
  LoadMagnitude(v, m);
  NatShiftRight(m, m, 1);
  StoreInteger(v, m);
  if (!v.isZero()) v.setHeader(uint16_t(v.header() | bits));
}

}  // namespace kalmir
