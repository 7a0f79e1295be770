/*
 * Fixed-capacity natural-number arithmetic: the limb work goes to the Mpn routines, while the code
 * here settles sizes, zero operands and aliasing. Values enter through LoadMagnitude and leave
 * through StoreInteger, which alone apply the word limits; the arithmetic between them checks no
 * capacity, so callers must keep results within kNatCapacity. Results are trimmed, or grown by a
 * nonzero carry, so that the top limb in use stays nonzero, which the comparison and bit-length
 * code relies on.
 */
#include "arith/natural.h"

#include <bit>

#include "host/error.h"

namespace kalmir {

void LoadMagnitude(ValueRef v, Nat& x) {
  size_t len = v.len();
  if (len > kSlotWords) Raise(ErrorCode::Overflow);  // no damaged header overruns the record
  x.n = MpnNormSize(x.d, LoadWords(v.data(), len, x.d));
}

void StoreInteger(ValueRef v, const Nat& x, bool negative, size_t maxWords) {
  size_t w = x.words();
  // Zero leaves before the sign is applied, so a negative zero is never written.
  if (w == 0) {
    v.setHeader(0);
    return;
  }
  // Checked before the first write, so an overflow leaves v as it was.
  if (w > maxWords) Raise(ErrorCode::Overflow);
  StoreWords(x.d, x.n, v.data());
  v.setHeader(uint16_t(w | (negative ? kSignBit : 0)));
}

int NatCompare(const Nat& a, const Nat& b) { return MpnCmp(a.d, a.n, b.d, b.n); }

bool NatIsOne(const Nat& a) { return a.n == 1 && a.d[0] == 1; }

void NatAdd(Nat& r, const Nat& a, const Nat& b) {
  const Nat& big = a.n >= b.n ? a : b;
  const Nat& small = a.n >= b.n ? b : a;
  // The length is saved because r may be either operand, and setting r.n would then change it.
  size_t n = big.n;
  Limb carry = MpnAdd(r.d, big.d, n, small.d, small.n);
  r.n = n;
  if (carry) r.d[r.n++] = carry;
}

// The final borrow is dropped, so a >= b must hold on entry.
void NatSub(Nat& r, const Nat& a, const Nat& b) {
  MpnSub(r.d, a.d, a.n, b.d, b.n);
  r.n = MpnNormSize(r.d, a.n);
}

void NatSubLimb(Nat& r, const Nat& a, Limb w) {
  if (a.n == 0) {
    r.n = 0;
    return;
  }
  MpnSub1(r.d, a.d, a.n, w);
  r.n = MpnNormSize(r.d, a.n);
}

void NatAddLimb(Nat& r, const Nat& a, Limb w) {
  if (a.n == 0) {
    r.Set(w);
    return;
  }
  size_t n = a.n;
  Limb carry = MpnAdd1(r.d, a.d, n, w);
  r.n = n;
  if (carry) r.d[r.n++] = carry;
}

void NatMul(Nat& r, const Nat& a, const Nat& b) {
  if (a.n == 0 || b.n == 0) {
    r.n = 0;
    return;
  }
  Limb scratch[MpnMulScratch(kNatCapacity / 2)];
  if (a.n >= b.n) MpnMul(r.d, a.d, a.n, b.d, b.n, scratch);
  else MpnMul(r.d, b.d, b.n, a.d, a.n, scratch);
  // The product of an and bn limbs can be one limb short: 3 times 5 fills two limbs, the upper
  // zero, and n becomes 1.
  r.n = MpnNormSize(r.d, a.n + b.n);
}

void NatSqr(Nat& r, const Nat& a) {
  if (a.n == 0) {
    r.n = 0;
    return;
  }
  Limb scratch[MpnMulScratch(kNatCapacity / 2)];
  MpnSqr(r.d, a.d, a.n, scratch);
  r.n = MpnNormSize(r.d, 2 * a.n);
}

void NatMulLimb(Nat& r, const Nat& a, Limb w) {
  if (a.n == 0 || w == 0) {
    r.n = 0;
    return;
  }
  size_t n = a.n;
  Limb hi = MpnMul1(r.d, a.d, n, w);
  r.n = n;
  if (hi) r.d[r.n++] = hi;
}

void NatDivMod(Nat* q, Nat* r, const Nat& a, const Nat& m) {
  if (a.n < m.n) {
    if (q) q->n = 0;
    if (r && r != &a) {
      MpnCopy(r->d, a.d, a.n);
      r->n = a.n;
    }
    return;
  }
  if (m.n == 1) {
    Limb rem;
    if (q) {
      rem = MpnDivRem1(q->d, a.d, a.n, m.d[0]);
      q->n = MpnNormSize(q->d, a.n);
    } else {
      rem = MpnMod1(a.d, a.n, m.d[0]);
    }
    if (r) r->Set(rem);
    return;
  }
  Limb scratch[MpnDivScratch(kNatCapacity, kNatCapacity)];
  MpnDivQR(q ? q->d : nullptr, r ? r->d : nullptr, a.d, a.n, m.d, m.n, scratch);
  // The quotient's size comes first: where r is a, setting r->n would change the a.n read here.
  if (q) q->n = MpnNormSize(q->d, a.n - m.n + 1);
  if (r) r->n = MpnNormSize(r->d, m.n);
}

Limb NatModLimb(const Nat& a, Limb w) { return a.n == 0 ? 0 : MpnMod1(a.d, a.n, w); }

Limb NatDivLimb(Nat& q, const Nat& a, Limb w) {
  if (a.n == 0) {
    q.n = 0;
    return 0;
  }
  if (a.n == 1) {  // one hardware division, no reciprocal to set up
    Limb x = a.d[0];
    q.Set(x / w);
    return x % w;
  }
  size_t n = a.n;
  Limb rem = MpnDivRem1(q.d, a.d, n, w);
  q.n = MpnNormSize(q.d, n);
  return rem;
}

void NatShiftRight(Nat& r, const Nat& a, size_t bits) {
  size_t limbs = bits / kLimbBits;
  int rest = int(bits % kLimbBits);
  if (limbs >= a.n) {
    r.n = 0;
    return;
  }
  size_t n = a.n - limbs;
  // A shift by 130 skips two limbs and moves the rest by 2 bits. The whole-limb copy runs upwards,
  // so in place each limb is read before it is overwritten.
  if (rest) MpnRshift(r.d, a.d + limbs, n, rest);
  else for (size_t i = 0; i < n; ++i) r.d[i] = a.d[i + limbs];
  r.n = MpnNormSize(r.d, n);
}

void NatShiftLeft(Nat& r, const Nat& a, size_t bits) {
  if (a.n == 0) {
    r.n = 0;
    return;
  }
  size_t limbs = bits / kLimbBits;
  int rest = int(bits % kLimbBits);
  size_t n = a.n;
  Limb out = 0;
  if (rest) out = MpnLshift(r.d + limbs, a.d, n, rest);
  else for (size_t i = n; i-- > 0;) r.d[i + limbs] = a.d[i];
  // Cleared last, since in place these low limbs are still source until the move is done.
  for (size_t i = 0; i < limbs; ++i) r.d[i] = 0;
  r.n = n + limbs;
  if (out) r.d[r.n++] = out;
}

size_t NatTrailingZeros(const Nat& a) {
  for (size_t i = 0; i < a.n; ++i)
    if (a.d[i]) return i * kLimbBits + size_t(std::countr_zero(a.d[i]));
  return 0;
}

size_t NatBitLength(const Nat& a) {
  if (a.n == 0) return 0;
  // Two limbs with a top limb of 1 give 128 - 63 = 65.
  return a.n * kLimbBits - size_t(std::countl_zero(a.d[a.n - 1]));
}

void NatSqrt(Nat& r, const Nat& a) {
  if (a.n == 0) {
    r.n = 0;
    return;
  }
  // Newton's iteration x <- (x + a / x) / 2 from 2^ceil(bits/2), which lies
  // above the root; the first step that does not descend ends it.
  Nat q, y;
  r.Set(1);
  NatShiftLeft(r, r, (NatBitLength(a) + 1) / 2);
  for (;;) {
    NatDivMod(&q, nullptr, a, r);
    NatAdd(y, r, q);
    NatShiftRight(y, y, 1);
    // For a = 10 the start is 4, then y = (4 + 2) / 2 = 3 descends, and the next y is 3 again, so
    // r = 3 is the root.
    if (NatCompare(y, r) >= 0) return;
    NatCopy(r, y);
  }
}

}  // namespace kalmir
