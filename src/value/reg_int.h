// Integers in registers: the first branch of every integer operation of the
// decoded evaluator. A RegInt holds a signed magnitude of up to four 64-bit
// limbs (sixteen words), so operands of up to eight words and their products
// stay out of the image until a result is stored. Every routine here gives
// the result the integer kernel gives for the same operands, or reports that
// the operands are beyond it (the caller then runs the kernel on the
// calculation slots).
//
// The arithmetic is on normal-form values only: LoadRegInt refuses a value
// whose top word is zero or a zero with a sign (only a crafted file or
// `poke` makes one), which then takes the general routine as it always did.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "arith/limb.h"
#include "value/value.h"

namespace kalmir {

// Left uninitialised when declared (the executor keeps arrays of them).
struct RegInt {
  Limb w[4];
  uint32_t n;     // limbs in use; the top one nonzero; 0 for zero
  bool neg;       // never set for zero
};

inline constexpr uint32_t kRegLimbs = 4;
inline constexpr uint32_t kRegWords = 16;   // the longest value LoadRegInt takes

namespace reg {

inline uint64_t Load64(const uint8_t* p) {
  uint64_t x;
  std::memcpy(&x, p, 8);
  if constexpr (std::endian::native == std::endian::big) x = __builtin_bswap64(x);
  return x;
}
inline void Store64(uint8_t* p, uint64_t x) {
  if constexpr (std::endian::native == std::endian::big) x = __builtin_bswap64(x);
  std::memcpy(p, &x, 8);
}
inline unsigned WordsOfLimb(Limb x) { return unsigned(79 - std::countl_zero(x)) / 16; }
inline uint64_t LowWordsMask(unsigned words) {
  return words >= 4 ? ~uint64_t(0) : (uint64_t(1) << (16 * words)) - 1;
}

}  // namespace reg

// The integer Value at v (header and data words, anywhere in the image: the
// sixteen words after the header are read whatever the length, which every
// place a value is kept has inside the image). False for another type, more
// than sixteen words or a value not in normal form.
// Five to sixteen words (reg_int.cpp).
bool LoadRegIntLong(const uint8_t* v, uint16_t h, RegInt& x);

namespace reg {
inline constexpr uint64_t kLowWords[5] = {0, 0xFFFF, 0xFFFFFFFF, 0xFFFFFFFFFFFF, ~uint64_t(0)};
// The least magnitude of each length: below it the top word would be zero.
inline constexpr uint64_t kLeastOfLength[5] = {0, 1, 0x10000, 0x100000000, 0x1000000000000};
}  // namespace reg

inline bool LoadRegInt(const uint8_t* v, RegInt& x) {
  KALMIR_CHECK_IMAGE(v, 2 + 2 * kRegWords);
  uint16_t h = Memory::load16(v);
  unsigned key = h & 0x7FFF;  // type and length: an integer of up to four words is 0..4
  if (key > 4) {
    if (key > 8) return LoadRegIntLong(v, h, x);
    // Five to eight words: two limbs.
    x.w[0] = reg::Load64(v + 2);
    x.w[1] = reg::Load64(v + 10) & reg::kLowWords[key - 4];
    x.n = 2;
    x.neg = (h & kSignBit) != 0;
    return x.w[1] >= reg::kLeastOfLength[key - 4];
  }
  uint64_t m = reg::Load64(v + 2) & reg::kLowWords[key];
  x.w[0] = m;
  x.n = key != 0;
  x.neg = (h & kSignBit) != 0;
  return m >= reg::kLeastOfLength[key] && h != kSignBit;
}

// Data words of the value.
inline unsigned RegWords(const RegInt& x) {
  return x.n == 0 ? 0 : 4 * (x.n - 1) + reg::WordsOfLimb(x.w[x.n - 1]);
}

// Writes x as a Value at dst. With `wholeLimbs` the place has room for
// 4 n data words and whole limbs are written; otherwise exactly the words.
inline void StoreRegInt(uint8_t* dst, const RegInt& x, bool wholeLimbs) {
  KALMIR_CHECK_IMAGE(dst, 2 + 8 * kRegLimbs);
  unsigned words = RegWords(x);
  if (words == 0) {
    Memory::store16(dst, 0);
    return;
  }
  if (wholeLimbs) {
    for (unsigned i = 0; i < x.n; ++i) reg::Store64(dst + 2 + 8 * i, x.w[i]);
  } else {
    for (unsigned i = 0; i < words; ++i)
      Memory::store16(dst + 2 + 2 * i, uint16_t(x.w[i / 4] >> (16 * (i % 4))));
  }
  Memory::store16(dst, uint16_t(words | (x.neg ? kSignBit : 0)));
}

inline void SetRegSmall(RegInt& x, uint64_t magnitude, bool negative = false) {
  x.w[0] = magnitude;
  x.n = magnitude != 0;
  x.neg = negative && magnitude != 0;
}

namespace reg {

inline void Normalize(RegInt& x, uint32_t n) {
  while (n > 0 && x.w[n - 1] == 0) --n;
  x.n = n;
  if (n == 0) x.neg = false;
}

// Magnitude comparison: -1, 0, 1.
inline int CompareMagnitudes(const RegInt& a, const RegInt& b) {
  if (a.n != b.n) return a.n > b.n ? 1 : -1;
  for (uint32_t i = a.n; i-- > 0;)
    if (a.w[i] != b.w[i]) return a.w[i] > b.w[i] ? 1 : -1;
  return 0;
}

// r = |a| + |b|; false when the sum needs a fifth limb.
inline bool AddMagnitudes(const RegInt& a, const RegInt& b, RegInt& r) {
  const RegInt& x = a.n >= b.n ? a : b;
  const RegInt& y = a.n >= b.n ? b : a;
  unsigned char c = 0;
  uint32_t i = 0;
  Limb out[4];
  for (; i < y.n; ++i) {
    Limb s = x.w[i] + y.w[i];
    Limb t = s + c;
    c = (s < x.w[i]) | (t < s);
    out[i] = t;
  }
  for (; i < x.n; ++i) {
    Limb t = x.w[i] + c;
    c = t < c;
    out[i] = t;
  }
  uint32_t n = x.n;
  if (c) {
    if (n == 4) return false;
    out[n++] = 1;
  }
  for (uint32_t k = 0; k < n; ++k) r.w[k] = out[k];
  r.n = n;
  return true;
}

// r = |a| - |b| for |a| >= |b|.
inline void SubMagnitudes(const RegInt& a, const RegInt& b, RegInt& r) {
  unsigned char c = 0;
  Limb out[4];
  uint32_t i = 0;
  for (; i < b.n; ++i) {
    Limb d = a.w[i] - b.w[i];
    Limb t = d - c;
    c = (a.w[i] < b.w[i]) | (d < c);
    out[i] = t;
  }
  for (; i < a.n; ++i) {
    Limb t = a.w[i] - c;
    c = a.w[i] < c;
    out[i] = t;
  }
  for (uint32_t k = 0; k < a.n; ++k) r.w[k] = out[k];
  Normalize(r, a.n);
}

// 128 / 64 bits with hi < d: the quotient, and the remainder in r.
inline Limb DivWide(Limb hi, Limb lo, Limb d, Limb& r) {
#if defined(__x86_64__)
  Limb q;
  __asm__("divq %4" : "=a"(q), "=d"(r) : "a"(lo), "d"(hi), "rm"(d) : "cc");
  return q;
#else
  DLimb u = (DLimb(hi) << 64) | lo;
  r = Limb(u % d);
  return Limb(u / d);
#endif
}

}  // namespace reg

// A division keeps its normalised divisor and reciprocal here for the next
// time: loops divide by the same modulus pass after pass.
struct DivCache {
  Limb b1 = 0, b0 = 0;   // the divisor these are for (0 0: none yet)
  Limb d1 = 0, d0 = 0;   // normalised
  Limb v = 0;            // its reciprocal
  int shift = 0;
};

// The parts of the routines below for operands of more than one limb (reg_int.cpp).
bool RegAddLong(const RegInt& a, const RegInt& b, bool bneg, RegInt& r);
bool RegMulLong(const RegInt& a, const RegInt& b, RegInt& r);
bool RegDivModLong(const RegInt& a, const RegInt& b, RegInt* q, RegInt& m, DivCache* cache);

// a + b (or a - b): false when the result needs more than four limbs.
inline bool RegAdd(const RegInt& a, const RegInt& b, bool subtract, RegInt& r) {
  bool bneg = b.neg != subtract;
  if ((a.n | b.n) > 1) return RegAddLong(a, b, bneg, r);
  Limb x = a.n ? a.w[0] : 0, y = b.n ? b.w[0] : 0;
  bool xneg = a.neg, yneg = bneg && b.n != 0;
  if (xneg == yneg) {
    Limb s = x + y;
    r.w[0] = s;
    r.w[1] = 1;
    r.n = s < x ? 2 : s != 0;
    r.neg = xneg && r.n != 0;
  } else if (x >= y) {
    SetRegSmall(r, x - y, xneg);
  } else {
    SetRegSmall(r, y - x, yneg);
  }
  return true;
}

// a * b: false when the factors have more than four limbs together.
inline bool RegMul(const RegInt& a, const RegInt& b, RegInt& r) {
  if ((a.n | b.n) > 1) return RegMulLong(a, b, r);
  if (a.n == 0 || b.n == 0) {
    r.n = 0;
    r.neg = false;
    return true;
  }
  DLimb p = DLimb(a.w[0]) * b.w[0];
  r.w[0] = Limb(p);
  r.w[1] = Limb(p >> 64);
  r.n = r.w[1] ? 2 : 1;
  r.neg = a.neg != b.neg;
  return true;
}

// Euclidean division as IntDivMod does it: a = b q + m with 0 <= m < |b|,
// the quotient's sign the exclusive-or of the signs. b is nonzero. False
// when b has more than two limbs. q may be null when only the remainder is
// wanted; `cache` may keep the divisor's reciprocal from one call to the next.
inline bool RegDivMod(const RegInt& a, const RegInt& b, RegInt* q, RegInt& m,
                      DivCache* cache = nullptr) {
  if ((a.n | b.n) > 1) return RegDivModLong(a, b, q, m, cache);
  Limb x = a.n ? a.w[0] : 0, d = b.w[0];
  Limb qw = x / d, rw = x % d;
  if (a.neg && rw != 0) {  // Euclidean: q + 1 and |b| - m
    ++qw;
    rw = d - rw;
  }
  SetRegSmall(m, rw);
  if (q) SetRegSmall(*q, qw, a.neg != b.neg);
  return true;
}

// Three-way comparison as the comparison tokens test it: 1 equal, 2 a
// greater, 4 a less.
inline int RegCompare(const RegInt& a, const RegInt& b) {
  if (a.neg != b.neg) return a.neg ? 4 : 2;
  int mag = reg::CompareMagnitudes(a, b);
  if (mag == 0) return 1;
  if (a.neg) mag = -mag;
  return mag > 0 ? 2 : 4;
}

}  // namespace kalmir
