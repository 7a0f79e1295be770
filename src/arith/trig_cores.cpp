// The sine, cosine and arctangent cores: argument reductions and Taylor
// series on scaled magnitudes.
#include "arith/real_cores.h"

#include "host/error.h"

namespace kalmir {

namespace {

constexpr unsigned kCounterLimit = 65535;

// The alternating series add a term, or subtract it when bit 1 of the step
// counter n is set.
void AddAlternating(Nat& sum, const Nat& term, unsigned n) {
  if (n & 2) {
    NatSub(sum, sum, term);
  } else {
    NatAdd(sum, sum, term);
  }
}

// What is left to compute after a reduction: the sine or the cosine of r,
// with a sign to apply.
struct Reduced {
  Nat r;
  bool sine;
  bool negative;
};

// |x| mod pi for |x| >= 1, with P raised by the k integer words of |x|
// while pi is loaded and divided: |x| is shifted up k words with 0xFFFF in
// the new words; an odd quotient flips the sign; the remainder comes back
// with its k low words dropped.
void ReduceModPi(const Arith& ar, const Nat& y, Reduced& z) {
  size_t p = ar.prec.point;
  size_t len = y.words(), k = len - p;
  if (len > kMaxWords - 1 || 2 * k + p > kMaxWords) Raise(ErrorCode::IllegalParameter);
  Nat pik, wide, fill, q;
  LoadConstant(ar, Constant::kPi, p + k, pik);
  NatShiftLeft(wide, y, 16 * k);
  SetScaledOne(fill, k);
  NatSubLimb(fill, fill, 1);
  NatAdd(wide, wide, fill);
  NatDivMod(&q, &wide, wide, pik);
  if (q.low() & 1) z.negative = !z.negative;
  NatShiftRight(z.r, wide, 16 * k);
}

// Brings 1 <= r < pi (or so) below 1: past pi/2 by r - pi/2, where a
// cosine turns into a sine with the sign flipped and a sine into a cosine;
// then, still at or above 1, by h' - r with h' = pi/2 with its lowest bit
// set, where sine and cosine swap again.
void FoldBelowOne(const Arith& ar, const Nat& one, Reduced& z) {
  Nat h, q, hp;
  LoadPi(ar, h);
  NatShiftRight(h, h, 1);
  if (NatCompare(z.r, h) >= 0) {
    NatSub(z.r, z.r, h);
    if (!z.sine) z.negative = !z.negative;
    z.sine = !z.sine;
  }
  if (NatCompare(z.r, one) < 0) return;
  NatShiftRight(q, h, 1);
  if (NatCompare(z.r, q) <= 0) return;
  NatShiftLeft(hp, q, 1);
  NatAddLimb(hp, hp, 1);
  if (NatCompare(hp, z.r) >= 0) {
    NatSub(z.r, hp, z.r);
  } else {
    // r came within a unit of pi: the folded argument is a unit below 0.
    NatSub(z.r, z.r, hp);
    if (!z.sine) z.negative = !z.negative;
  }
  z.sine = !z.sine;
}

// The Taylor series of sin r or cos r for r < 1, with s = r^2: sin starts at
// r with the term r s and the counter 1, cos at 1 with the term s and the
// counter 0; each round divides the term by (n + 1)(n + 2) (one division:
// the quotient of two successive truncating divisions is the same) and
// subtracts it when bit 1 of the advanced counter is set.
void SinCosSeries(const Arith& ar, const Nat& r, const Nat& one, bool sine, Nat& sum) {
  size_t p = ar.prec.point;
  Nat s, term;
  MulScaled(s, r, r, p);
  unsigned n;
  if (sine) {
    NatCopy(sum, r);
    MulScaled(term, r, s, p);
    n = 1;
  } else {
    NatCopy(sum, one);
    NatCopy(term, s);
    n = 0;
  }
  for (;;) {
    if (n + 2 > kCounterLimit) Raise(ErrorCode::SeriesNotConverge);
    NatDivLimb(term, term, Limb(n + 1) * (n + 2));
    n += 2;
    if (term.isZero()) return;
    AddAlternating(sum, term, n);
    MulScaled(term, term, s, p);
  }
}

void SinCos(const Arith& ar, const Fixed& x, bool sine, Fixed& out) {
  size_t p = ar.prec.point;
  Nat one;
  SetScaledOne(one, p);
  if (x.isZero()) {
    if (sine) return out.SetMagnitude(x.m, false);
    return out.SetMagnitude(one, false);
  }
  Reduced z;
  z.sine = sine;
  z.negative = sine && x.negative;
  if (IntegerWords(x.m, p) > 0) {
    ReduceModPi(ar, x.m, z);
  } else {
    NatCopy(z.r, x.m);
  }
  if (NatCompare(z.r, one) >= 0) FoldBelowOne(ar, one, z);
  Nat sum;
  SinCosSeries(ar, z.r, one, z.sine, sum);
  out.SetMagnitude(sum, z.negative);
}

// y = (a y - 1) / (y + a) or, with `reverse`, (1 - a y) / (y + a), at P
// fraction words (a = 2 or 4).
void AtanStep(Nat& y, const Nat& one, unsigned a, bool reverse, size_t p) {
  Nat num, den, ay;
  NatMulLimb(ay, y, a);
  if (reverse) {
    NatSub(num, one, ay);
  } else {
    NatSub(num, ay, one);
  }
  NatMulLimb(den, one, a);
  NatAdd(den, den, y);
  DivScaled(y, num, den, p);
}

}  // namespace

void SinCore(const Arith& ar, const Fixed& x, Fixed& out) { SinCos(ar, x, true, out); }
void CosCore(const Arith& ar, const Fixed& x, Fixed& out) { SinCos(ar, x, false, out); }

void AtanCore(const Arith& ar, const Fixed& x, Fixed& out) {
  size_t p = ar.prec.point;
  if (x.isZero()) return out.SetMagnitude(x.m, false);
  Nat one, y, pi;
  SetScaledOne(one, p);
  LoadPi(ar, pi);
  int c = NatCompare(x.m, one);
  if (c == 0) {  // pi/4 as loaded
    NatShiftRight(pi, pi, 2);
    return out.SetMagnitude(pi, x.negative);
  }
  bool inverted = c > 0;
  if (inverted) {
    Reciprocal(y, x.m, p);
  } else {
    NatCopy(y, x.m);
  }
  // Reduction: arctan y = arctan(1/2) + arctan((2y - 1)/(y + 2)) for y >= 1/2,
  // the same with 1/4 for y >= 1/4, and arctan(1/4) - arctan((1 - 4y)/(4 + y))
  // for y >= 1/8, which leaves at most 4/33.
  Nat acc, t;
  bool subtract = false;
  if (TopFractionWord(y, p) >= 0x8000) {
    LoadConstant(ar, Constant::kAtanHalf, p, acc);
    AtanStep(y, one, 2, false, p);
  }
  LoadConstant(ar, Constant::kAtanQuarter, p, t);
  if (TopFractionWord(y, p) >= 0x4000) {
    NatAdd(acc, acc, t);
    AtanStep(y, one, 4, false, p);
  }
  if (TopFractionWord(y, p) >= 0x2000) {
    NatAdd(acc, acc, t);
    AtanStep(y, one, 4, true, p);
    subtract = true;
  }
  // Series y - y^3/3 + y^5/5 - ...
  Nat s, power, sum, term;
  MulScaled(s, y, y, p);
  MulScaled(power, y, s, p);
  NatCopy(sum, y);
  for (unsigned n = 1;;) {
    n += 2;
    if (n > kCounterLimit) Raise(ErrorCode::SeriesNotConverge);
    NatDivLimb(term, power, n);
    if (term.isZero()) break;
    AddAlternating(sum, term, n);
    MulScaled(power, power, s, p);
  }
  if (subtract) {
    NatSub(acc, acc, sum);
  } else {
    NatAdd(acc, acc, sum);
  }
  if (inverted) {
    NatShiftRight(pi, pi, 1);
    NatSub(acc, pi, acc);
  }
  out.SetMagnitude(acc, x.negative);
}

}  // namespace kalmir
