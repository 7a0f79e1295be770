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

namespace {

// The full product, then the shift; factors of up to two limbs (the
// common small precisions) in registers.
void MulScaledFull(Nat& r, const Nat& a, const Nat& b, size_t p) {
  if (a.n <= 2 && b.n <= 2 && 16 * p < 2 * kLimbBits) {
    DLimb x = (DLimb(a.n > 1 ? a.d[1] : 0) << 64) | a.low();
    DLimb y = (DLimb(b.n > 1 ? b.d[1] : 0) << 64) | b.low();
    // x y = hi 2^128 + mid 2^64 + lo with 128-bit partial sums.
    DLimb lo = DLimb(Limb(x)) * Limb(y);
    DLimb m1 = DLimb(Limb(x >> 64)) * Limb(y), m2 = DLimb(Limb(x)) * Limb(y >> 64);
    DLimb hi = DLimb(Limb(x >> 64)) * Limb(y >> 64);
    DLimb mid = m1 + (lo >> 64);
    hi += DLimb(mid < m1) << 64;
    mid += m2;
    hi += DLimb(mid < m2) << 64;
    hi += mid >> 64;
    DLimb low128 = (mid << 64) | Limb(lo);
    unsigned s = unsigned(16 * p);  // 32..112 bits
    DLimb q = (low128 >> s) | (hi << (128 - s));
    Limb top = Limb(hi >> s);
    r.d[0] = Limb(q);
    r.d[1] = Limb(q >> 64);
    r.d[2] = top;
    r.n = 3;
    r.Normalize();
    return;
  }
  Nat t;
  if (&a == &b) {
    NatSqr(t, a);
  } else {
    NatMul(t, a, b);
  }
  NatShiftRight(r, t, 16 * p);
}

// floor(x y / 2^bits) from the partial products x_i y_j of the columns
// i + j >= cut, cut = floor(bits / 64) - 2: those below add up to less than
// m B^(cut + 1) (m the shorter length, B = 2^64), which can change the
// quotient only when the kept sum's remainder lies within that of the next
// multiple of 2^bits. Returns false in that case (it practically never
// happens), and the full product decides.
bool MulScaledShort(Nat& r, const Nat& x, const Nat& y, size_t bits) {
  size_t n = x.n, m = y.n;  // n >= m >= 1
  size_t cut = bits / kLimbBits - 2;
  if (n + m <= cut) {  // the whole product lies below the cut
    r.n = 0;
    return true;
  }
  size_t width = n + m - cut;
  Limb buf[kNatCapacity];
  MpnZero(buf, width);
  for (size_t i = 0; i < m; ++i) {
    size_t j0 = cut > i ? cut - i : 0;
    if (j0 >= n) continue;
    buf[i + n - cut] = MpnAddMul1(buf + (i + j0 - cut), x.d + j0, n - j0, y.d[i]);
  }
  // The remainder below 2^(bits - 64 cut) in the kept sum, plus the bound m B.
  size_t low = bits - kLimbBits * cut;  // 128..191 bits
  Limb r1 = buf[1] + Limb(m);
  Limb carry = r1 < buf[1];
  size_t topBits = low - 2 * kLimbBits;
  Limb r2 = (topBits ? buf[2] & ((Limb(1) << topBits) - 1) : 0) + carry;
  if (topBits == 0 ? carry != 0 : (r2 >> topBits) != 0) return false;
  Nat kept;
  MpnCopy(kept.d, buf, width);
  kept.n = MpnNormSize(kept.d, width);
  NatShiftRight(r, kept, low);
  return true;
}

}  // namespace

void MulScaled(Nat& r, const Nat& a, const Nat& b, size_t p) {
  const Nat& x = a.n >= b.n ? a : b;
  const Nat& y = a.n >= b.n ? b : a;
  size_t bits = 16 * p;
  if (y.n == 0) {
    r.n = 0;
    return;
  }
  // Short products pay from a few limbs of shift on.
  if (bits / kLimbBits >= 6 && MulScaledShort(r, x, y, bits)) return;
  MulScaledFull(r, a, b, p);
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
