#include "funcs/primes.h"

#include <bit>

#include "funcs/arguments.h"
#include "funcs/conversions.h"
#include "arith/natural.h"
#include "funcs/word_arith.h"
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

// The 256-flag sieve marks the odd candidates above x that have a prime
// factor below the square root of the window, p (p - 1) / 2 > h; a
// composite without one is at least that prime squared, beyond the next
// prime (every prime gap below 2^32 is far shorter than the square root of
// its start). So the first unmarked candidate is the next prime, which the
// candidates' primality test finds without the sieve's divisions.
uint32_t NextPrimeTwoWords(const PrimeTables& t, uint32_t x) {
  for (uint64_t c = (uint64_t(x) + 1) | 1; c <= 0xFFFFFFFFu; c += 2)
    if (IsPrime32(uint32_t(c))) return uint32_t(c);
  return 0;  // the next prime needs a third word
}

// Trial divisions by the first table primes catch most composites; after
// them a prime needs no more divisions to be recognised.
constexpr int kPrimeTestAfter = 16;

uint32_t LeastDivisor32(const PrimeTables& t, uint32_t n) {
  for (int k = 1; k <= kPrimeTable16Count; ++k) {
    uint32_t p = t.small(k);
    if (p == 0) break;  // the end mark
    uint32_t q = n / p;
    if (q * p == n) return p;
    if (q < p) return n;
    if (k == kPrimeTestAfter && IsPrime32(n)) return n;
  }
  return n;
}

namespace {

// Factors 1 <= n < 2^32 by trial division through PrimeTable16, calling
// onPrime(p, e) for each prime power p^e of n in ascending order (what is
// left once n div p < p, or once it tests prime, is one last prime). Stops
// as soon as onPrime returns false.
template <class OnPrime>
void ForEachPrimePower32(const PrimeTables& t, uint32_t n, OnPrime onPrime) {
  bool untested = true;  // n has changed since its last primality test
  for (int k = 1; k <= kPrimeTable16Count && n != 1; ++k) {
    uint32_t p = t.small(k);
    if (p == 0) break;
    uint32_t q = n / p;
    if (q * p != n) {
      if (q < p) break;
      if (k >= kPrimeTestAfter && untested) {
        untested = false;
        if (IsPrime32(n)) break;
      }
      continue;
    }
    n = q;
    untested = true;
    int e = 1;
    while (n % p == 0) {
      n /= p;
      ++e;
    }
    if (!onPrime(p, e)) return;
  }
  if (n != 1) onPrime(n, 1);
}

}  // namespace

uint32_t Totient32(const PrimeTables& t, uint32_t n) {
  uint32_t phi = 1;
  ForEachPrimePower32(t, n, [&](uint32_t p, int e) {
    phi *= p - 1;
    while (--e > 0) phi *= p;
    return true;
  });
  return phi;
}

int Moebius32(const PrimeTables& t, uint32_t n) {
  int mu = 1;
  ForEachPrimePower32(t, n, [&](uint32_t, int e) {
    mu = e > 1 ? 0 : -mu;
    return mu != 0;
  });
  return mu;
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
      return SetWordsResult(v, NextPrimeTwoWords(t, v.word(1) | (uint32_t(v.word(2)) << 16)));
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
