#include "funcs/primes.h"

#include <bit>

#include "funcs/arguments.h"
#include "funcs/conversions.h"
#include "funcs/natural.h"
#include "host/error.h"

namespace kalmir {

// ---- Kernels on machine words ---------------------------------------------------

uint16_t NextTablePrime(const PrimeTables& t, uint16_t x) {
  // Entries 1..6542 ascend; find the first above x.
  int lo = 1, hi = kPrimeTable16Count;
  while (lo < hi) {
    int mid = (lo + hi) / 2;
    if (t.small(mid) > x) hi = mid;
    else lo = mid + 1;
  }
  return t.small(lo);
}

uint32_t SieveNextPrime(const PrimeTables& t, uint32_t x) {
  if (x == 0xFFFFFFFFu) return 0;
  // Candidate i of the window is 2(h + i) + 1; the first is the least odd number above x.
  uint32_t h = (x + 1) >> 1;
  for (;;) {
    uint64_t flags[4] = {0, 0, 0, 0};
    for (int k = 2; k <= kPrimeTable16Count; ++k) {
      uint32_t p = t.small(k);
      if (p == 0) break;  // the end mark
      uint32_t q = h / p, hm = h % p;
      uint32_t half = (p - 1) / 2;
      if (q < 65536 && half > q) break;  // p is above the square root of the window
      // 2(h + i) + 1 = 0 (mod p) for i = (p - 1)/2 - h (mod p).
      for (uint32_t i = half >= hm ? half - hm : half + p - hm; i < 256; i += p)
        flags[i >> 6] |= uint64_t(1) << (i & 63);
    }
    for (int w = 0; w < 4; ++w) {
      if (~flags[w] == 0) continue;
      uint64_t c = 2 * (uint64_t(h) + 64 * w + uint32_t(std::countr_one(flags[w]))) + 1;
      return c > 0xFFFFFFFFu ? 0 : uint32_t(c);
    }
    h += 256;
  }
}

uint32_t LeastDivisor32(const PrimeTables& t, uint32_t n) {
  for (int k = 1; k <= kPrimeTable16Count; ++k) {
    uint32_t p = t.small(k);
    if (p == 0) break;  // the end mark
    uint32_t q = n / p;
    if (q * p == n) return p;
    if (q < p) return n;
  }
  return n;
}

uint32_t Totient32(const PrimeTables& t, uint32_t n) {
  uint32_t phi = 1;
  for (int k = 1; k <= kPrimeTable16Count && n != 1; ++k) {
    uint32_t p = t.small(k);
    if (p == 0) break;
    uint32_t q = n / p;
    if (q * p != n) {
      if (q < p) break;
      continue;
    }
    n = q;
    phi *= p - 1;
    while (n % p == 0) {
      n /= p;
      phi *= p;
    }
  }
  if (n != 1) phi *= n - 1;  // what remains is prime
  return phi;
}

int Moebius32(const PrimeTables& t, uint32_t n) {
  int count = 0;
  for (int k = 1; k <= kPrimeTable16Count && n != 1; ++k) {
    uint32_t p = t.small(k);
    if (p == 0) break;
    uint32_t q = n / p;
    if (q * p != n) {
      if (q < p) break;
      continue;
    }
    n = q;
    if (n % p == 0) return 0;
    ++count;
  }
  if (n != 1) ++count;
  return (count & 1) ? -1 : 1;
}

namespace {

// The first prime of a table run that divides n, trying the primes in
// order up to the end mark. The primes are taken in groups whose product
// fits a limb: one division of n by the product, then the small remainder
// by each prime.
template <class PrimeAt>
uint32_t FirstDividingPrime(const Nat& n, int count, PrimeAt primeAt) {
  for (int k = 0; k < count;) {
    uint32_t group[4];
    int g = 0;
    Limb product = 1;
    while (k + g < count && g < 4) {
      uint32_t p = primeAt(k + g);
      if (p == 0 || product > ~Limb(0) / p) break;
      group[g++] = p;
      product *= p;
    }
    if (g == 0) return 0;
    Limb r = n.fitsLimb() ? n.low() % product : NatModLimb(n, product);
    for (int i = 0; i < g; ++i)
      if (r % group[i] == 0) return group[i];
    k += g;
  }
  return 0;
}

// The least prime divisor of |n| for n of three words or more: 0 when no
// prime below 2^17 divides it and it is too large to be certified prime.
void LongLeastDivisor(Interp& I, ValueRef v) {
  PrimeTables t(I.mem);
  Nat n;
  LoadMagnitude(v, n);
  uint32_t p = FirstDividingPrime(n, kPrimeTable16Count,
                                  [&](int k) { return uint32_t(t.small(k + 1)); });
  if (p == 0) {
    if (v.len() >= kMaxWords) Raise(ErrorCode::IllegalParameter);
    p = FirstDividingPrime(n, kPrimeTable17Count,
                           [&](int j) { return t.largeWord(j) ? t.large(j) : 0; });
  }
  if (p != 0) {
    Nat r;
    r.Set(p);
    StoreInteger(v, r);
    return;
  }
  // Below 2^34 a number without a prime divisor below 2^17 is prime.
  if (v.len() == 3 && v.word(3) < 4) {
    v.setHeader(v.len());  // |n|
    return;
  }
  SetZero(v);
}

void SetWordsResult(ValueRef v, uint32_t x, bool negative = false) {
  Nat r;
  r.Set(x);
  StoreInteger(v, r, negative);
}

// The argument of eul( and moeb(: a positive integer of one or two words.
uint32_t PositiveTwoWordArgument(ValueRef v) {
  if (!IsIntegerValue(v) || v.isZero() || v.negative() || v.len() > 2)
    Raise(ErrorCode::IllegalParameter);
  return v.len() == 1 ? v.word(1) : v.word(1) | (uint32_t(v.word(2)) << 16);
}

}  // namespace

// ---- Handlers -----------------------------------------------------------------------

void PrmFunction(Interp& I) {
  uint16_t n = RequireWord(LastWordArgument(I));
  ValueRef v = TopValue(I);
  PrimeTables t(I.mem);
  if (n <= kPrimeTable16Count) SetSmallInt(v, t.small(n));
  else if (n <= kLastPrimeIndex) SetWordsResult(v, t.large(n - kPrimeTable16Count - 1));
  else Raise(ErrorCode::IllegalParameter);
}

void NxtprmFunction(Interp& I) {
  EvalLastArgument(I);
  ValueRef v = TopValue(I);
  NonNegativeIntegerPart(I, v, RationalRule::ViaReal);
  PrimeTables t(I.mem);
  switch (v.len()) {
    case 0:
      return SetSmallInt(v, 2);
    case 1: {
      uint16_t x = v.word(1);
      if (x >= 65521) return SetWordsResult(v, 65537);
      return SetSmallInt(v, NextTablePrime(t, x));
    }
    case 2:
      return SetWordsResult(v, SieveNextPrime(t, v.word(1) | (uint32_t(v.word(2)) << 16)));
    default:
      return SetZero(v);
  }
}

void PrmdivFunction(Interp& I) {
  EvalLastArgument(I);
  ValueRef v = TopValue(I);
  RequireInteger(v);
  PrimeTables t(I.mem);
  switch (v.len()) {
    case 0:
      return;
    case 1: {
      uint16_t n = v.word(1);
      return SetSmallInt(v, n <= 3 ? n : uint16_t(LeastDivisor32(t, n)));
    }
    case 2:
      return SetWordsResult(v, LeastDivisor32(t, v.word(1) | (uint32_t(v.word(2)) << 16)));
    default:
      return LongLeastDivisor(I, v);
  }
}

void EulFunction(Interp& I) {
  EvalLastArgument(I);
  ValueRef v = TopValue(I);
  SetWordsResult(v, Totient32(PrimeTables(I.mem), PositiveTwoWordArgument(v)));
}

void MoebFunction(Interp& I) {
  EvalLastArgument(I);
  ValueRef v = TopValue(I);
  int mu = Moebius32(PrimeTables(I.mem), PositiveTwoWordArgument(v));
  SetSmallInt(v, uint16_t(mu != 0), mu < 0);
}

}  // namespace kalmir
