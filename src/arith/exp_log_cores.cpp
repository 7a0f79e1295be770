// The exponential, logarithm and square-root cores on scaled magnitudes.
#include "arith/real_cores.h"

#include "host/error.h"

namespace kalmir {

namespace {

constexpr unsigned kCounterLimit = 65535;
constexpr uint16_t kHalfLn2Word = 0x58B9;   // ln 2 / 2 as the top fraction word
constexpr uint16_t kLargestExpWord = 5988;  // e^5989 cannot fit 540 words

// e^r = 1 + r + r^2/2! + ... for 0 <= r <= ln 2 / 2.
void ExpSeries(const Nat& r, const Nat& one, size_t p, Nat& sum) {
  Nat term;
  NatCopy(sum, one);
  NatCopy(term, r);
  for (unsigned n = 0;;) {
    if (++n > kCounterLimit) Raise(ErrorCode::SeriesNotConverge);
    NatDivLimb(term, term, n);
    if (term.isZero()) return;
    NatAdd(sum, sum, term);
    MulScaled(term, term, r, p);
  }
}

}  // namespace

void ExpCore(const Arith& ar, const Fixed& x, Nat& out) {
  size_t p = ar.prec.point;
  const Nat& y = x.m;
  size_t len = y.words();
  if (len > p + 1 || (len == p + 1 && WordAt(y, p) > kLargestExpWord)) {
    if (x.negative) return out.Set(0);
    Raise(ErrorCode::Overflow);
  }
  // |x| = k ln 2 + r, r taken to the nearer multiple so that |r| <= ln 2 / 2.
  Nat one, r;
  SetScaledOne(one, p);
  Limb k = 0;
  bool reducedNegative = false;
  if (len <= p && TopFractionWord(y, p) <= kHalfLn2Word) {
    NatCopy(r, y);
  } else {
    Nat ln2, q;
    LoadConstant(ar, Constant::kLn2, p, ln2);
    NatDivMod(&q, &r, y, ln2);
    k = q.low();
    if (TopFractionWord(r, p) > kHalfLn2Word) {
      ++k;
      NatSub(r, ln2, r);
      reducedNegative = true;
    }
  }
  ExpSeries(r, one, p, out);
  if (x.negative != reducedNegative) Reciprocal(out, out, p);
  if (x.negative) return NatShiftRight(out, out, k);
  // The result has at least words(sum) + k/16 words: refuse before the shift.
  if (out.words() + k / 16 > kMaxWords) Raise(ErrorCode::Overflow);
  NatShiftLeft(out, out, k);
  if (out.words() > kMaxWords) Raise(ErrorCode::Overflow);
}

void LogCore(const Arith& ar, const Nat& x, Fixed& out) {
  if (x.isZero()) Raise(ErrorCode::IllegalParameter);
  size_t p = ar.prec.point;
  // x = m 2^k with the integer word of m equal to 1.
  long k = long(NatBitLength(x)) - long(16 * p + 1);
  Nat m;
  if (k >= 0) {
    NatShiftRight(m, x, size_t(k));
  } else {
    NatShiftLeft(m, x, size_t(-k));
  }
  // t = (m - 1) / (m + 1), then ln m = 2 (t + t^3/3 + t^5/5 + ...).
  Nat one, num, den, t;
  SetScaledOne(one, p);
  NatSub(num, m, one);
  NatAdd(den, m, one);
  DivScaled(t, num, den, p);
  Nat s, term, power, sum;
  MulScaled(s, t, t, p);
  NatAdd(power, t, t);
  NatCopy(sum, power);
  for (unsigned n = 1;;) {
    MulScaled(power, power, s, p);
    n += 2;
    if (n > kCounterLimit) Raise(ErrorCode::SeriesNotConverge);
    NatDivLimb(term, power, n);
    if (term.isZero()) break;
    NatAdd(sum, sum, term);
  }
  // + k ln 2, ln 2 with its integer word times the one-word |k|.
  Fixed kln2;
  LoadConstant(ar, Constant::kLn2, p, kln2.m);
  NatMulLimb(kln2.m, kln2.m, Limb(k < 0 ? -k : k));
  kln2.negative = k < 0 && !kln2.m.isZero();
  out.SetMagnitude(sum, false);
  FixedAdd(out, kln2);
}

void RealSqrt(const Arith& ar, const Nat& x, Nat& out) {
  size_t p = ar.prec.point;
  if (x.isZero()) return out.Set(0);
  if (x.words() + p > kMaxWords) Raise(ErrorCode::Overflow);
  Nat shifted;
  NatShiftLeft(shifted, x, 16 * p);
  NatSqrt(out, shifted);
}

}  // namespace kalmir
