// Number theory on machine words: the fast paths of the functions for
// arguments that fit 64 bits. Results are the same integers the
// multiprecision paths give; only the speed differs.
#pragma once

#include <bit>
#include <cstdint>

#include "arith/limb.h"

namespace kalmir {

inline uint64_t MulMod64(uint64_t a, uint64_t b, uint64_t m) {
  if (m <= 0xFFFFFFFFu) return a * b % m;  // a, b < m < 2^32: the product fits
  return uint64_t(DLimb(a) * b % m);
}

// a^e mod m for m >= 1, e >= 0 (a^0 = 1 mod m).
inline uint64_t PowMod64(uint64_t a, uint64_t e, uint64_t m) {
  uint64_t r = 1 % m;
  a %= m;
  while (e) {
    if (e & 1) r = MulMod64(r, a, m);
    e >>= 1;
    if (e) a = MulMod64(a, a, m);
  }
  return r;
}

// The Jacobi symbol (a/b) for odd b >= 1: -1, 0 or 1.
inline int Jacobi64(uint64_t a, uint64_t b) {
  int s = 1;
  a %= b;
  while (a != 0) {
    int z = std::countr_zero(a);
    a >>= z;
    if ((z & 1) && ((b & 7) == 3 || (b & 7) == 5)) s = -s;
    if ((a & 3) == 3 && (b & 3) == 3) s = -s;
    uint64_t t = b % a;
    b = a;
    a = t;
  }
  return b == 1 ? s : 0;
}

// floor(sqrt(n)).
inline uint64_t Isqrt64(uint64_t n) {
  if (n == 0) return 0;
  int bits = 64 - std::countl_zero(n);
  uint64_t x = uint64_t(1) << ((bits + 1) / 2);  // above the root
  for (;;) {
    uint64_t y = (x + n / x) >> 1;
    if (y >= x) return x;
    x = y;
  }
}

// Whether an odd n >= 3 below 2^32 is prime: trial division by the odd
// primes below 1024 (which settles every n below 2^20), then the strong
// probable-prime test to the bases 2 and 3 below 1,373,653 and to 2, 7 and
// 61 above, which no composite below those bounds passes (Pomerance,
// Selfridge, Wagstaff; Jaeschke). The test works in 32-bit Montgomery
// arithmetic.
bool IsPrime32(uint32_t n);

}  // namespace kalmir
