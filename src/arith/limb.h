// The kernel's inner number: a 64-bit limb and the two-limb primitives built
// on 128-bit products. Values are stored as 16-bit words; the kernel computes
// on limbs of four such words (the same bytes on a little-endian host), which
// nothing outside the kernel can observe.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace kalmir {

using Limb = uint64_t;
using DLimb = unsigned __int128;
inline constexpr int kLimbBits = 64;
inline constexpr size_t kWordsPerLimb = 4;

constexpr size_t LimbsForWords(size_t nWords) { return (nWords + 3) / 4; }

struct LimbPair {
  Limb hi, lo;
};

inline LimbPair MulWide(Limb a, Limb b) {
  DLimb p = DLimb(a) * b;
  return {Limb(p >> 64), Limb(p)};
}

inline int LeadingZeros(Limb x) { return std::countl_zero(x); }
inline int TrailingZeros(Limb x) { return std::countr_zero(x); }

// The quotient of hi:lo by d when it fits a limb (hi < d): one divq on x86-64
// (a 128-bit division in C goes through a library call that cannot assume
// the quotient is short).
inline Limb DivWide(Limb hi, Limb lo, Limb d) {
#if defined(__x86_64__) && defined(__GNUC__)
  Limb q, r;
  __asm__("divq %[d]" : "=a"(q), "=d"(r) : "a"(lo), "d"(hi), [d] "r"(d) : "cc");
  return q;
#else
  return Limb(((DLimb(hi) << 64) | lo) / d);
#endif
}

// The reciprocal of a normalised limb d (top bit set): floor((2^128 - 1) / d) - 2^64,
// the quotient of (2^64 - 1 - d):(2^64 - 1) by d.
inline Limb Reciprocal2by1(Limb d) { return DivWide(~d, ~Limb(0), d); }

// Quotient and remainder of the two-limb u1:u0 by a normalised d, u1 < d, with
// v = Reciprocal2by1(d): two products and a few adjustments instead of a divide.
inline Limb Div2by1(Limb& r, Limb u1, Limb u0, Limb d, Limb v) {
  DLimb q = DLimb(v) * u1 + ((DLimb(u1) << 64) | u0);
  Limb q1 = Limb(q >> 64) + 1;
  Limb q0 = Limb(q);
  Limb rem = u0 - q1 * d;
  if (rem > q0) {
    --q1;
    rem += d;
  }
  if (rem >= d) {
    ++q1;
    rem -= d;
  }
  r = rem;
  return q1;
}

// The reciprocal of a normalised two-limb divisor d1:d0 for Div3by2.
inline Limb Reciprocal3by2(Limb d1, Limb d0) {
  Limb v = Reciprocal2by1(d1);
  Limb p = d1 * v + d0;
  if (p < d0) {
    --v;
    Limb mask = -Limb(p >= d1);
    p -= d1;
    v += mask;
    p -= mask & d1;
  }
  LimbPair t = MulWide(d0, v);
  p += t.hi;
  if (p < t.hi) {
    --v;
    if (p >= d1 && (p > d1 || t.lo >= d0)) --v;
  }
  return v;
}

// Quotient of the three-limb n2:n1:n0 by the normalised d1:d0 (n2:n1 < d1:d0);
// the remainder goes to r1:r0. Exact: no correction is needed afterwards.
// The adjustment is a mask on each limb (a mask on a 128-bit value compiles
// to a multiplication).
inline Limb Div3by2(Limb& r1, Limb& r0, Limb n2, Limb n1, Limb n0, Limb d1, Limb d0, Limb v) {
  DLimb qq = DLimb(n2) * v + ((DLimb(n2) << 64) | n1);
  Limb q = Limb(qq >> 64);
  Limb q0 = Limb(qq);
  DLimb d = (DLimb(d1) << 64) | d0;
  Limb rh = n1 - d1 * q;
  DLimb rem = ((DLimb(rh) << 64) | n0) - d - DLimb(d0) * q;
  ++q;
  Limb mask = -Limb(Limb(rem >> 64) >= q0);
  q += mask;
  rem += (DLimb(mask & d1) << 64) | (mask & d0);
  if (rem >= d) [[unlikely]] {
    ++q;
    rem -= d;
  }
  r1 = Limb(rem >> 64);
  r0 = Limb(rem);
  return q;
}

}  // namespace kalmir
