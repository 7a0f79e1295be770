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


namespace {

// Up to two limbs as one 128-bit magnitude.
inline DLimb Two(const RegInt& x) {
  return x.n == 0 ? 0 : x.n == 1 ? DLimb(x.w[0]) : (DLimb(x.w[1]) << 64) | x.w[0];
}
inline void SetTwo(RegInt& r, DLimb m, bool neg) {
  r.w[0] = Limb(m);
  r.w[1] = Limb(m >> 64);
  r.n = r.w[1] ? 2 : r.w[0] ? 1 : 0;
  r.neg = neg && r.n != 0;
}

}  // namespace

bool RegAddLong(const RegInt& a, const RegInt& b, bool bneg, RegInt& r) {
  if ((a.n | b.n) <= 2) {  // up to eight words each: one 128-bit sum
    DLimb x = Two(a), y = Two(b);
    bool yneg = bneg && b.n != 0;
    if (a.neg == yneg) {
      DLimb s = x + y;
      if (s < x) {  // a carry into a third limb
        r.w[0] = Limb(s);
        r.w[1] = Limb(s >> 64);
        r.w[2] = 1;
        r.n = 3;
        r.neg = a.neg;
        return true;
      }
      SetTwo(r, s, a.neg);
    } else if (x >= y) {
      SetTwo(r, x - y, a.neg);
    } else {
      SetTwo(r, y - x, yneg);
    }
    return true;
  }
  if (b.n == 0) {
    r = a;
    return true;
  }
  if (b.n == 1 && a.neg == bneg) {  // a one-limb addend of the same sign: a carry to pass on
    // (r may be a: nothing is written before the sum is known to fit)
    Limb out[4], c = b.w[0];
    uint32_t n = a.n;
    for (uint32_t i = 0; i < n; ++i) {
      out[i] = a.w[i] + c;
      c = out[i] < c;
    }
    if (c && n == 4) return false;
    for (uint32_t i = 0; i < n; ++i) r.w[i] = out[i];
    if (c) r.w[n++] = 1;
    r.n = n;
    r.neg = a.neg;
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
  if (a.n <= 2 && b.n <= 2) {  // two by one or two by two limbs
    Limb a0 = a.w[0], a1 = a.n == 2 ? a.w[1] : 0, b0 = b.w[0], b1 = b.n == 2 ? b.w[1] : 0;
    DLimb p00 = DLimb(a0) * b0, p01 = DLimb(a0) * b1, p10 = DLimb(a1) * b0, p11 = DLimb(a1) * b1;
    DLimb mid = DLimb(Limb(p00 >> 64)) + Limb(p01) + Limb(p10);
    r.w[0] = Limb(p00);
    r.w[1] = Limb(mid);
    DLimb high = DLimb(Limb(mid >> 64)) + (p01 >> 64) + (p10 >> 64) + Limb(p11);
    r.w[2] = Limb(high);
    r.w[3] = Limb(high >> 64) + Limb(p11 >> 64);
    Normalize(r, n);
    r.neg = neg;
    return true;
  }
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

namespace {

// The normalised form of a divisor and its reciprocal, from the cache when
// it holds them for this divisor.
void Normalised(const RegInt& b, DivCache& c) {
  Limb b1 = b.n == 2 ? b.w[1] : 0, b0 = b.w[0];
  if (c.b1 == b1 && c.b0 == b0 && (b1 | b0) != 0) return;
  c.b1 = b1;
  c.b0 = b0;
  if (b.n == 1) {
    c.shift = std::countl_zero(b0);
    c.d1 = b0 << c.shift;
    c.d0 = 0;
    c.v = Reciprocal2by1(c.d1);
    return;
  }
  int s = c.shift = std::countl_zero(b1);
  c.d1 = s ? (b1 << s) | (b0 >> (64 - s)) : b1;
  c.d0 = b0 << s;
  c.v = Reciprocal3by2(c.d1, c.d0);
}

}  // namespace

namespace {

// The remainder alone of up to four limbs by a two-limb divisor: the common
// `x @ n` of modular arithmetic, with the three-by-two steps on the shifted
// dividend and no quotient kept.
void RemainderByTwo(const RegInt& a, const RegInt& b, RegInt& m, const DivCache& c) {
  const int s = c.shift;
  Limb u[5];
  u[a.n] = s ? a.w[a.n - 1] >> (64 - s) : 0;
  for (uint32_t i = a.n; i-- > 1;) u[i] = s ? (a.w[i] << s) | (a.w[i - 1] >> (64 - s)) : a.w[i];
  u[0] = a.w[0] << s;
  uint32_t i = a.n;
  Limb r1 = 0, r0 = u[i];
  if (u[i] < c.d1 || (u[i] == c.d1 && u[i - 1] < c.d0)) {
    r1 = u[i];
    r0 = u[--i];
  }
  while (i-- > 0) {
    Limb n2 = r1, n1 = r0;
    Div3by2(r1, r0, n2, n1, u[i], c.d1, c.d0, c.v);
  }
  if (s) {
    r0 = (r0 >> s) | (r1 << (64 - s));
    r1 >>= s;
  }
  DLimb r = (DLimb(r1) << 64) | r0;
  if (a.neg && r != 0) r = ((DLimb(b.w[1]) << 64) | b.w[0]) - r;  // Euclidean: |b| - r
  m.w[0] = Limb(r);
  m.w[1] = Limb(r >> 64);
  m.n = m.w[1] ? 2 : m.w[0] ? 1 : 0;
  m.neg = false;
}

}  // namespace

bool RegDivModLong(const RegInt& a, const RegInt& b, RegInt* q, RegInt& m, DivCache* cache) {
  if (b.n > 2) return false;
  bool qneg = a.neg != b.neg;
  if (a.n == 0) {
    if (q) SetRegSmall(*q, 0);
    SetRegSmall(m, 0);
    return true;
  }
  DivCache local;
  DivCache& c = cache ? *cache : local;
  Normalised(b, c);
  if (!q && b.n == 2) {
    RemainderByTwo(a, b, m, c);
    return true;
  }
  const int s = c.shift;
  // The dividend shifted as the divisor was: a.n + 1 limbs.
  Limb u[5];
  u[a.n] = s ? a.w[a.n - 1] >> (64 - s) : 0;
  for (uint32_t i = a.n; i-- > 1;) u[i] = s ? (a.w[i] << s) | (a.w[i - 1] >> (64 - s)) : a.w[i];
  u[0] = a.w[0] << s;
  Limb qw[4] = {0, 0, 0, 0};
  Limb r0, r1 = 0;
  if (b.n == 1) {  // two-by-one steps with the reciprocal
    r0 = u[a.n];
    for (uint32_t i = a.n; i-- > 0;) qw[i] = Div2by1(r0, r0, u[i], c.d1, c.v);
    r0 >>= s;
  } else {  // three-by-two steps
    uint32_t i = a.n;
    r0 = u[i];
    // The top two limbs below the divisor already: the top quotient limb is 0.
    if (u[i] < c.d1 || (u[i] == c.d1 && u[i - 1] < c.d0)) {
      r1 = u[i];
      r0 = u[i - 1];
      --i;
    }
    while (i-- > 0) {
      Limb n1 = r0, n0 = u[i];
      qw[i] = Div3by2(r1, r0, r1, n1, n0, c.d1, c.d0, c.v);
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
