// Division: by one limb with a precomputed reciprocal, Knuth's long division
// with three-by-two quotient estimates (exact for the top limbs, so the
// add-back step runs at most once per quotient limb), and above a measured
// size divide and conquer, which turns most of the work into products.
#include "arith/mpn.h"
#include "arith/mpn_school_div.h"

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

inline void SchoolDivide(Limb* q, Limb* np, size_t nn, const Limb* d, size_t dn, Limb v) {
  detail::gKernels.schoolDivide(q, np, nn, d, dn, v);
}

// What the divide-and-conquer steps share: the reciprocal of the divisor's
// top limbs (every sub-divisor is a top part of it, so one serves all), room
// for a product of the divisor's length and the product's own scratch.
struct DcWork {
  Limb v;
  Limb* product;
  Limb* mulScratch;
};

// The schoolbook step of a block whose top dn limbs may reach d (they stay
// below 2d): d is taken off once first, and that quotient bit returned.
Limb SchoolDivideTop(Limb* q, Limb* np, size_t nn, const Limb* d, size_t dn, Limb v) {
  Limb* top = np + nn - dn;
  Limb qh = MpnCmpN(top, d, dn) >= 0;
  if (qh) MpnSubN(top, top, d, dn);
  SchoolDivide(q, np, nn, d, dn, v);
  return qh;
}

// The quotient q (qn limbs, top bit qh) of w by d (n limbs) was found from
// w's top limbs and d's top n - ln limbs, and w[ln, n) already holds that
// division's remainder: takes q d[0, ln) off w[0, n) and corrects the
// estimate (at most twice too large) by adding d back. Returns the corrected
// top bit; w keeps the remainder.
Limb TakeOffLowProduct(Limb* w, Limb* q, size_t qn, Limb qh, const Limb* d, size_t ln,
                       const DcWork& dc) {
  size_t n = qn + ln;
  if (qn >= ln) {
    MpnMul(dc.product, q, qn, d, ln, dc.mulScratch);
  } else {
    MpnMul(dc.product, d, ln, q, qn, dc.mulScratch);
  }
  Limb cy = MpnSubN(w, w, dc.product, n);
  if (qh != 0) cy += MpnSubN(w + qn, w + qn, d, ln);
  while (cy != 0) {
    qh -= MpnSub1(q, q, qn, 1);
    cy -= MpnAddN(w, w, d, n);
  }
  return qh;
}

// np[0, 2n) / d (n limbs, normalised), np's top n limbs below 2d: the
// quotient's low n limbs to q, its top bit returned, the remainder left in
// np[0, n). Each half of the quotient comes from dividing by the top half of
// d, and the products with the rest of d are multiplications, so the work
// follows the speed of MpnMul.
Limb DivideBlock(Limb* q, Limb* np, const Limb* d, size_t n, const DcWork& dc) {
  if (n < kDivDcThreshold) return SchoolDivideTop(q, np, 2 * n, d, n, dc.v);
  size_t lo = n / 2, hi = n - lo;
  Limb qh = DivideBlock(q + lo, np + 2 * lo, d + lo, hi, dc);
  qh = TakeOffLowProduct(np + lo, q + lo, hi, qh, d, lo, dc);
  Limb ql = DivideBlock(q, np + hi, d + hi, lo, dc);
  TakeOffLowProduct(np, q, lo, ql, d, hi, dc);  // leaves no top bit: np[lo, n) < d
  return qh;
}

// Divide and conquer over np (nn limbs, top dn limbs below d): the quotient
// in blocks of dn limbs from the top, the first block taking the remainder
// qn mod dn (the top limbs of the window by the top limbs of d, then the
// product with the rest). The quotient goes to q, or block by block to
// scratch when q is null.
void DivideLong(Limb* q, Limb* np, size_t nn, const Limb* d, size_t dn, const DcWork& dc,
                Limb* qBlock) {
  size_t qn = nn - dn;
  size_t k = qn % dn == 0 ? dn : qn % dn;
  size_t pos = qn - k;
  Limb* qb = q != nullptr ? q + pos : qBlock;
  if (k == dn) {
    DivideBlock(qb, np + pos, d, dn, dc);
  } else if (k < kDivDcThreshold) {
    SchoolDivide(qb, np + pos, dn + k, d, dn, dc.v);
  } else {
    Limb qh = DivideBlock(qb, np + pos + dn - k, d + dn - k, k, dc);
    TakeOffLowProduct(np + pos, qb, k, qh, d, dn - k, dc);
  }
  while (pos > 0) {
    pos -= dn;
    DivideBlock(q != nullptr ? q + pos : qBlock, np + pos, d, dn, dc);
  }
}

}  // namespace

void SchoolDividePortable(Limb* q, Limb* np, size_t nn, const Limb* d, size_t dn, Limb v) {
  detail::SchoolDivideWith<SubMul1Portable>(q, np, nn, d, dn, v);
}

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
  Limb v = Reciprocal3by2(dd[dn - 1], dd[dn - 2]);
  size_t nn = an + 1;
  if (dn < kDivDcThreshold || nn - dn < kDivDcThreshold) {
    SchoolDivide(q, np, nn, dd, dn, v);
  } else {
    Limb* qBlock = np + nn;
    Limb* product = qBlock + dn;
    DcWork dc{v, product, product + dn};
    DivideLong(q, np, nn, dd, dn, dc, qBlock);
  }
  if (r == nullptr) return;
  if (s == 0) {
    MpnCopy(r, np, dn);
  } else {
    MpnRshift(r, np, dn, s);
  }
}

}  // namespace kalmir
