#include "value/reg_int.h"

namespace kalmir {

using namespace reg;

bool LoadRegIntLong(const uint8_t* v, uint16_t h, RegInt& x) {
  if (h & kTypeMask) return false;
  unsigned len = h & kLenMask;
  if (len > kRegWords) return false;
  unsigned n = (len + 3) / 4;
  for (unsigned i = 0; i < n; ++i) x.w[i] = Load64(v + 2 + 8 * i);
  unsigned topWords = len - 4 * (n - 1);
  x.w[n - 1] &= LowWordsMask(topWords);
  if ((x.w[n - 1] >> (16 * (topWords - 1))) == 0) return false;  // a zero top word
  x.n = n;
  x.neg = (h & kSignBit) != 0;
  return true;
}


bool RegAddLong(const RegInt& a, const RegInt& b, bool bneg, RegInt& r) {
  if (b.n == 0) {
    r = a;
    return true;
  }
  if (a.n == 0) {
    r = b;
    r.neg = bneg;
    return true;
  }
  if (a.neg == bneg) {
    if (!AddMagnitudes(a, b, r)) return false;
    r.neg = a.neg;
    return true;
  }
  int cmp = CompareMagnitudes(a, b);
  if (cmp == 0) {
    r.n = 0;
    r.neg = false;
  } else if (cmp > 0) {
    SubMagnitudes(a, b, r);
    r.neg = a.neg && r.n != 0;
  } else {
    SubMagnitudes(b, a, r);
    r.neg = bneg && r.n != 0;
  }
  return true;
}

bool RegMulLong(const RegInt& a, const RegInt& b, RegInt& r) {
  if (a.n == 0 || b.n == 0) {
    r.n = 0;
    r.neg = false;
    return true;
  }
  bool neg = a.neg != b.neg;
  uint32_t n = a.n + b.n;
  if (n > 4) return false;
  Limb out[4] = {0, 0, 0, 0};
  for (uint32_t i = 0; i < a.n; ++i) {
    Limb carry = 0;
    for (uint32_t j = 0; j < b.n; ++j) {
      DLimb t = DLimb(a.w[i]) * b.w[j] + out[i + j] + carry;
      out[i + j] = Limb(t);
      carry = Limb(t >> 64);
    }
    out[i + b.n] = carry;
  }
  for (uint32_t k = 0; k < n; ++k) r.w[k] = out[k];
  Normalize(r, n);
  r.neg = neg;
  return true;
}

bool RegDivModLong(const RegInt& a, const RegInt& b, RegInt* q, RegInt& m) {
  if (b.n > 2) return false;
  bool qneg = a.neg != b.neg;
  if (a.n == 0) {
    if (q) SetRegSmall(*q, 0);
    SetRegSmall(m, 0);
    return true;
  }
  Limb qw[4] = {0, 0, 0, 0};
  Limb r0 = 0, r1 = 0;
  if (b.n == 1) {
    Limb d = b.w[0];
    if (a.n == 1) {
      qw[0] = a.w[0] / d;
      r0 = a.w[0] % d;
    } else {
      Limb rem = 0;
      for (uint32_t i = a.n; i-- > 0;) qw[i] = DivWide(rem, a.w[i], d, rem);
      r0 = rem;
    }
  } else {
    // Two-limb divisor: normalised, one three-by-two step per dividend limb.
    int s = std::countl_zero(b.w[1]);
    Limb d1 = s ? (b.w[1] << s) | (b.w[0] >> (64 - s)) : b.w[1];
    Limb d0 = b.w[0] << s;
    Limb u[5];
    u[a.n] = s ? a.w[a.n - 1] >> (64 - s) : 0;
    for (uint32_t i = a.n; i-- > 1;) u[i] = s ? (a.w[i] << s) | (a.w[i - 1] >> (64 - s)) : a.w[i];
    u[0] = a.w[0] << s;
    Limb v = Reciprocal3by2(d1, d0);
    r1 = 0;
    r0 = u[a.n];
    for (uint32_t i = a.n; i-- > 0;) {
      Limb n1 = r0, n0 = u[i];
      qw[i] = Div3by2(r1, r0, r1, n1, n0, d1, d0, v);
    }
    if (s) {
      r0 = (r0 >> s) | (r1 << (64 - s));
      r1 >>= s;
    }
  }
  RegInt rem;
  rem.w[0] = r0;
  rem.w[1] = r1;
  Normalize(rem, 2);
  RegInt quo;
  if (q) {
    for (int k = 0; k < 4; ++k) quo.w[k] = qw[k];
    Normalize(quo, a.n);
  }
  if (a.neg && rem.n != 0) {  // Euclidean: q + 1 and |b| - m
    if (q) {
      RegInt one;
      SetRegSmall(one, 1);
      RegInt t;
      AddMagnitudes(quo, one, t);  // a quotient below 2^256 - 1: no fifth limb
      quo = t;
    }
    RegInt babs = b;
    babs.neg = false;
    RegInt t;
    SubMagnitudes(babs, rem, t);
    rem = t;
  }
  rem.neg = false;
  m = rem;
  if (q) {
    quo.neg = qneg && quo.n != 0;
    *q = quo;
  }
  return true;
}

}  // namespace kalmir
