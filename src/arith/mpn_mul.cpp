// Multiplication and squaring: schoolbook kernels and Karatsuba above the
// measured thresholds. The Karatsuba middle term is formed from the product
// of the |lo - hi| differences, whose sign is tracked apart.
#include "arith/mpn.h"

namespace kalmir {

namespace {

// r (an limbs) = |a - b| for a of an limbs and b of bn <= an limbs; returns
// true when a < b.
bool AbsDiff(Limb* r, const Limb* a, size_t an, const Limb* b, size_t bn) {
  size_t top = an;
  while (top > bn && a[top - 1] == 0) --top;
  bool less = false;
  if (top == bn) less = MpnCmpN(a, b, bn) < 0;
  if (less) {
    MpnSubN(r, b, a, bn);
    MpnZero(r + bn, an - bn);
  } else {
    MpnSub(r, a, an, b, bn);
  }
  return less;
}

// Karatsuba's recombination. r holds P0 = lo(a) lo(b) in limbs [0, 2m) and
// P2 = hi(a) hi(b) in [2m, 2n); t (2m limbs) holds T = |da db|, to be added
// (subtract false) or subtracted. With P0 = L0 + H0 B^m and P2 = L2 + H2 B^m
// the product is, block by block of m limbs,
//   L0 | H0 + L0 + L2 -+ T_lo | L2 + H0 + H2 -+ T_hi | H2,
// so S = H0 + L2 is formed once and serves both middle blocks. Every carry is
// kept exactly and the true product fits 2n limbs, so the top limbs may wrap
// on the way.
void Recombine(Limb* r, size_t n, size_t m, const Limb* t, bool subtract) {
  size_t top = 2 * (n - m) - m;  // limbs of H2
  Limb* h0 = r + m;
  Limb* l2 = r + 2 * m;
  Limb cs = MpnAddN(l2, h0, l2, m);                    // S, its carry at B^3m
  Limb c1 = MpnAddN(h0, l2, r, m) + cs;                // S + L0, carry at B^2m
  Limb c2 = cs + MpnAdd(l2, l2, m, l2 + m, top);       // S + H2, carry at B^3m
  if (subtract) {
    c2 -= MpnSubN(h0, h0, t, 2 * m);
  } else {
    c2 += MpnAddN(h0, h0, t, 2 * m);
  }
  MpnAdd1(l2, l2, 2 * (n - m), c1);
  if (top == 0) return;
  if (Limb(c2) >> 63) {
    MpnSub1(l2 + m, l2 + m, top, -c2);
  } else {
    MpnAdd1(l2 + m, l2 + m, top, c2);
  }
}

void KaratsubaMul(Limb* r, const Limb* a, const Limb* b, size_t n, Limb* scratch);

void BalancedMul(Limb* r, const Limb* a, const Limb* b, size_t n, Limb* scratch) {
  if (n < kKaratsubaThreshold) {
    MpnMulBasecase(r, a, n, b, n);
  } else {
    KaratsubaMul(r, a, b, n, scratch);
  }
}

// Scratch: 4m limbs here plus the deeper levels (see MpnMulScratch).
void KaratsubaMul(Limb* r, const Limb* a, const Limb* b, size_t n, Limb* scratch) {
  size_t m = (n + 1) / 2, hn = n - m;
  Limb* da = scratch;
  Limb* db = scratch + m;
  Limb* t = scratch + 2 * m;
  Limb* rest = scratch + 4 * m;
  bool sa = AbsDiff(da, a, m, a + m, hn);
  bool sb = AbsDiff(db, b, m, b + m, hn);
  BalancedMul(t, da, db, m, rest);
  BalancedMul(r, a, b, m, rest);
  BalancedMul(r + 2 * m, a + m, b + m, hn, rest);
  Recombine(r, n, m, t, sa == sb);
}

// Squares of two and three limbs in registers: at these sizes the entry and
// exit of the basecase's rows cost more than the products. t holds the cross
// products a_i a_j (i < j) from limb 1; r = 2 t + the squares a_i^2 B^(2i).
template <size_t N>
void SqrSmall(Limb* r, const Limb* a) {
  Limb t[2 * N] = {};  // t[0] and t[2N - 1] stay 0
  DLimb p = DLimb(a[0]) * a[1];
  t[1] = Limb(p);
  t[2] = Limb(p >> 64);
  if constexpr (N == 3) {
    DLimb q = DLimb(a[0]) * a[2] + t[2];
    t[2] = Limb(q);
    DLimb u = DLimb(a[1]) * a[2] + Limb(q >> 64);
    t[3] = Limb(u);
    t[4] = Limb(u >> 64);
  }
  DLimb acc = 0;
#pragma GCC unroll 3
  for (size_t i = 0; i < N; ++i) {
    DLimb sq = DLimb(a[i]) * a[i];
    Limb d0 = (t[2 * i] << 1) | (i > 0 ? t[2 * i - 1] >> 63 : 0);
    Limb d1 = (t[2 * i + 1] << 1) | (t[2 * i] >> 63);
    acc = (acc >> 64) + Limb(sq) + d0;
    r[2 * i] = Limb(acc);
    acc = (acc >> 64) + Limb(sq >> 64) + d1;
    r[2 * i + 1] = Limb(acc);
  }
}

void KaratsubaSqr(Limb* r, const Limb* a, size_t n, Limb* scratch);

void BalancedSqr(Limb* r, const Limb* a, size_t n, Limb* scratch) {
  if (n == 2) {
    SqrSmall<2>(r, a);
  } else if (n == 3) {
    SqrSmall<3>(r, a);
  } else if (n < kKaratsubaSqrThreshold) {
    MpnSqrBasecase(r, a, n);
  } else {
    KaratsubaSqr(r, a, n, scratch);
  }
}

void KaratsubaSqr(Limb* r, const Limb* a, size_t n, Limb* scratch) {
  size_t m = (n + 1) / 2, hn = n - m;
  Limb* d = scratch;
  Limb* t = scratch + 2 * m;
  Limb* rest = scratch + 4 * m;
  AbsDiff(d, a, m, a + m, hn);
  BalancedSqr(t, d, m, rest);
  BalancedSqr(r, a, m, rest);
  BalancedSqr(r + 2 * m, a + m, hn, rest);
  Recombine(r, n, m, t, true);
}

}  // namespace

void MulBasecasePortable(Limb* r, const Limb* a, size_t an, const Limb* b, size_t bn) {
  r[an] = Mul1Portable(r, a, an, b[0]);
  for (size_t j = 1; j < bn; ++j) r[an + j] = AddMul1Portable(r + j, a, an, b[j]);
}

// The products a_i a_j with i < j once, doubled by a shift, plus the squares.
void SqrBasecasePortable(Limb* r, const Limb* a, size_t n) {
  if (n == 1) {
    LimbPair p = MulWide(a[0], a[0]);
    r[0] = p.lo;
    r[1] = p.hi;
    return;
  }
  r[0] = 0;
  r[n] = Mul1Portable(r + 1, a + 1, n - 1, a[0]);
  for (size_t i = 1; i + 1 < n; ++i) {
    r[n + i] = AddMul1Portable(r + 2 * i + 1, a + i + 1, n - i - 1, a[i]);
  }
  r[2 * n - 1] = MpnLshift(r + 1, r + 1, 2 * n - 2, 1);
  Limb c = 0;
  for (size_t i = 0; i < n; ++i) {
    DLimb p = DLimb(a[i]) * a[i];
    DLimb s = ((DLimb(r[2 * i + 1]) << 64) | r[2 * i]);
    DLimb t = s + p;
    Limb c1 = t < s;
    DLimb u = t + c;
    c = c1 | (u < t);
    r[2 * i] = Limb(u);
    r[2 * i + 1] = Limb(u >> 64);
  }
}

void MpnMulKaratsuba(Limb* r, const Limb* a, const Limb* b, size_t n, Limb* scratch) {
  KaratsubaMul(r, a, b, n, scratch);
}

void MpnSqrKaratsuba(Limb* r, const Limb* a, size_t n, Limb* scratch) {
  KaratsubaSqr(r, a, n, scratch);
}

namespace {

// Products of at most three limbs by at most three, in registers (the loops
// are unrolled completely, so acc lives in registers): at these sizes the basecase's rows cost more in entry
// and exit than in products.
template <size_t An, size_t Bn>
void MulSmall(Limb* r, const Limb* a, const Limb* b) {
  Limb acc[An + Bn] = {};
#pragma GCC unroll 4
  for (size_t j = 0; j < Bn; ++j) {
    Limb carry = 0;
#pragma GCC unroll 4
    for (size_t i = 0; i < An; ++i) {
      DLimb p = DLimb(a[i]) * b[j] + acc[i + j] + carry;
      acc[i + j] = Limb(p);
      carry = Limb(p >> 64);
    }
    acc[An + j] = carry;
  }
#pragma GCC unroll 8
  for (size_t i = 0; i < An + Bn; ++i) r[i] = acc[i];
}

// True when the product was formed here.
bool MulTiny(Limb* r, const Limb* a, size_t an, const Limb* b, size_t bn) {
  switch (an * 4 + bn) {
    case 2 * 4 + 1: MulSmall<2, 1>(r, a, b); return true;
    case 2 * 4 + 2: MulSmall<2, 2>(r, a, b); return true;
    case 3 * 4 + 1: MulSmall<3, 1>(r, a, b); return true;
    case 3 * 4 + 2: MulSmall<3, 2>(r, a, b); return true;
    case 3 * 4 + 3: MulSmall<3, 3>(r, a, b); return true;
    default: return false;
  }
}

}  // namespace

// Unbalanced operands: a is cut into blocks of bn limbs from the bottom; each
// block product is added in at its offset; the short last block swaps roles.
void MpnMul(Limb* r, const Limb* a, size_t an, const Limb* b, size_t bn, Limb* scratch) {
  if (an <= 3 && MulTiny(r, a, an, b, bn)) return;
  if (bn < kKaratsubaThreshold) {
    MpnMulBasecase(r, a, an, b, bn);
    return;
  }
  BalancedMul(r, a, b, bn, scratch);
  Limb* t = scratch;
  Limb* rest = scratch + 2 * bn;
  size_t done = bn;
  while (an - done >= bn) {
    BalancedMul(t, a + done, b, bn, rest);
    Limb c = MpnAddN(r + done, r + done, t, bn);
    MpnAdd1(r + done + bn, t + bn, bn, c);
    done += bn;
  }
  size_t rem = an - done;
  if (rem > 0) {
    MpnMul(t, b, bn, a + done, rem, rest);
    Limb c = MpnAddN(r + done, r + done, t, bn);
    MpnAdd1(r + done + bn, t + bn, rem, c);
  }
}

void MpnSqr(Limb* r, const Limb* a, size_t n, Limb* scratch) { BalancedSqr(r, a, n, scratch); }

}  // namespace kalmir
