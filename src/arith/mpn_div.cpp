// Division: by one limb with a precomputed reciprocal, and Knuth's long
// division with three-by-two quotient estimates (exact for the top limbs, so
// the add-back step runs at most once per quotient limb).
#include "arith/mpn.h"

namespace kalmir {

Limb MpnDivRem1(Limb* q, const Limb* a, size_t n, Limb d) {
  if (n == 0) return 0;
  int s = LeadingZeros(d);
  Limb dn = d << s;
  Limb v = Reciprocal2by1(dn);
  Limb r = 0;
  if (s == 0) {
    for (size_t i = n; i-- > 0;) q[i] = Div2by1(r, r, a[i], dn, v);
    return r;
  }
  r = a[n - 1] >> (64 - s);
  for (size_t i = n; i-- > 0;) {
    Limb u0 = (a[i] << s) | (i > 0 ? a[i - 1] >> (64 - s) : 0);
    q[i] = Div2by1(r, r, u0, dn, v);
  }
  return r >> s;
}

namespace {

// The remainder limb by limb, each step one two-by-one division.
Limb Mod1Serial(const Limb* a, size_t n, Limb d) {
  int s = LeadingZeros(d);
  Limb dn = d << s;
  Limb v = Reciprocal2by1(dn);
  Limb r = s == 0 ? 0 : a[n - 1] >> (64 - s);
  for (size_t i = n; i-- > 0;) {
    Limb u0 = s == 0 ? a[i] : (a[i] << s) | (i > 0 ? a[i - 1] >> (64 - s) : 0);
    Div2by1(r, r, u0, dn, v);
  }
  return r >> s;
}

// For d < 2^61, four limbs a step without a division: with c_k = B^k mod d
// (B = 2^64) the running residue R = (rh, rl) of the limbs above becomes
// rl c4 + rh c5 + u3 c3 + u2 c2 + u1 c1 + u0, congruent to R B^4 + the four
// limbs. The sum is below B (5d + 1) < 2^128, so R is never reduced until
// the end, and the steps depend on each other only through two products.
Limb Mod1Fours(const Limb* a, size_t n, Limb d) {
  int s = LeadingZeros(d);  // at least 3
  Limb dn = d << s;
  Limb v = Reciprocal2by1(dn);
  Limb c[6];
  Limb r;
  Div2by1(r, Limb(1) << s, 0, dn, v);  // (B << s) mod dn = (B mod d) << s
  c[1] = r >> s;
  for (int k = 2; k <= 5; ++k) {
    Div2by1(r, c[k - 1] << s, 0, dn, v);
    c[k] = r >> s;
  }
  // The top n mod 4 limbs first.
  size_t top = n % 4, i = n - top;
  DLimb R = 0;
  if (top > 0) R = a[i];
  if (top > 1) R += DLimb(a[i + 1]) * c[1];
  if (top > 2) R += DLimb(a[i + 2]) * c[2];
  while (i > 0) {
    i -= 4;
    Limb rl = Limb(R), rh = Limb(R >> 64);
    R = DLimb(rl) * c[4] + DLimb(rh) * c[5] + DLimb(a[i + 3]) * c[3] + DLimb(a[i + 2]) * c[2] +
        DLimb(a[i + 1]) * c[1] + a[i];
  }
  Limb rest[2] = {Limb(R), Limb(R >> 64)};
  return Mod1Serial(rest, 2, d);
}

}  // namespace

Limb MpnMod1(const Limb* a, size_t n, Limb d) {
  if (n == 0) return 0;
  if (n >= kMod1FoursThreshold && d < (Limb(1) << 61) && d > 1) return Mod1Fours(a, n, d);
  return Mod1Serial(a, n, d);
}

// Exact division by Hensel's method (low limb first): with d = 2^s d', d'
// odd and i = d'^-1 mod B, each quotient limb is the running difference
// times i, and the product's high limb is borrowed from the next.
void MpnDivExact1(Limb* q, const Limb* a, size_t n, Limb d) {
  int s = TrailingZeros(d);
  Limb odd = d >> s;
  Limb inverse = odd;  // correct to 3 bits; each step doubles them
  for (int k = 0; k < 5; ++k) inverse *= 2 - odd * inverse;
  Limb borrow = 0;
  for (size_t i = 0; i < n; ++i) {
    Limb u = s == 0 ? a[i] : (a[i] >> s) | (i + 1 < n ? a[i + 1] << (64 - s) : 0);
    Limb l = u - borrow;
    borrow = u < borrow;
    Limb qi = l * inverse;
    q[i] = qi;
    borrow += Limb((DLimb(qi) * odd) >> 64);
  }
}

namespace {

// Schoolbook division of np (nn limbs, top dn limbs below d) by the
// normalised d (dn >= 2 limbs): the quotient's nn - dn limbs to q (if not
// null), the remainder left in np[0..dn).
void SchoolDivide(Limb* q, Limb* np, size_t nn, const Limb* d, size_t dn) {
  Limb d1 = d[dn - 1], d0 = d[dn - 2];
  Limb v = Reciprocal3by2(d1, d0);
  Limb n1 = np[nn - 1];  // top limb of the window, kept in a register
  for (size_t i = nn - dn; i-- > 0;) {
    Limb* w = np + i;  // window w[0..dn], w[dn] held in n1
    Limb qi;
    if (n1 == d1 && w[dn - 1] == d0) {
      qi = ~Limb(0);
      MpnSubMul1(w, d, dn, qi);
      n1 = w[dn - 1];
    } else {
      Limb r1, r0;
      qi = Div3by2(r1, r0, n1, w[dn - 1], w[dn - 2], d1, d0, v);
      Limb cy = MpnSubMul1(w, d, dn - 2, qi);
      Limb cy1 = r0 < cy;
      r0 -= cy;
      cy = r1 < cy1;
      r1 -= cy1;
      w[dn - 2] = r0;
      if (cy != 0) {  // the estimate was one too large: add the divisor back
        r1 += d1 + MpnAddN(w, w, d, dn - 1);
        --qi;
      }
      n1 = r1;
    }
    if (q != nullptr) q[i] = qi;
  }
  np[dn - 1] = n1;
}

}  // namespace

void MpnDivQR(Limb* q, Limb* r, const Limb* a, size_t an, const Limb* d, size_t dn,
              Limb* scratch) {
  if (dn == 1) {
    Limb rem;
    if (q != nullptr) {
      rem = MpnDivRem1(q, a, an, d[0]);
    } else {
      rem = MpnMod1(a, an, d[0]);
    }
    if (r != nullptr) r[0] = rem;
    return;
  }
  int s = LeadingZeros(d[dn - 1]);
  Limb* dd = scratch;
  Limb* np = scratch + dn;
  if (s == 0) {
    MpnCopy(dd, d, dn);
    MpnCopy(np, a, an);
    np[an] = 0;
  } else {
    MpnLshift(dd, d, dn, s);
    np[an] = MpnLshift(np, a, an, s);
  }
  SchoolDivide(q, np, an + 1, dd, dn);
  if (r == nullptr) return;
  if (s == 0) {
    MpnCopy(r, np, dn);
  } else {
    MpnRshift(r, np, dn, s);
  }
}

}  // namespace kalmir
