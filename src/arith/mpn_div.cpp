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

Limb MpnMod1(const Limb* a, size_t n, Limb d) {
  if (n == 0) return 0;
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
