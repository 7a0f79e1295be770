// Linear word-array operations: conversion, comparison, addition and
// subtraction, single-limb multiply-accumulate, shifts.
#include <bit>
#include <cstring>

#include "arith/mpn.h"

namespace kalmir {

// Out of line so that the compiler cannot expand the copy into rep movs.
void CopyBytesLong(uint8_t* dst, const uint8_t* src, size_t bytes) { std::memcpy(dst, src, bytes); }

// Packs 16-bit words, lowest first and each stored low byte first, four to a limb. Returns the
// limb count, which may include high zero limbs since nothing is normalised here.
size_t LoadWords(const uint8_t* words, size_t nWords, Limb* out) {
  size_t n = LimbsForWords(nWords);
  if (n == 0) return 0;
  // The copy may fill only part of the top limb: 5 words are 10 bytes, leaving 6 bytes of out[1]
  // unwritten.
  out[n - 1] = 0;
  if constexpr (std::endian::native == std::endian::little) {
    CopyWordBytes(reinterpret_cast<uint8_t*>(out), words, 2 * nWords);
  } else {
    for (size_t i = 0; i < n; ++i) out[i] = 0;
    for (size_t i = 0; i < 2 * nWords; ++i) out[i / 8] |= Limb(words[i]) << (8 * (i % 8));
  }
  return n;
}

size_t WordCount(const Limb* limbs, size_t n) {
  n = MpnNormSize(limbs, n);
  if (n == 0) return 0;
  // The top limb is nonzero here, and 79 - lz is its bit length plus 15, so the division rounds
  // up: 0x10000 has 47 leading zeros and gives 32 / 16 = 2 words.
  return 4 * (n - 1) + size_t(79 - LeadingZeros(limbs[n - 1])) / 16;
}

size_t StoreWords(const Limb* limbs, size_t n, uint8_t* words) {
  size_t w = WordCount(limbs, n);
  if constexpr (std::endian::native == std::endian::little) {
    CopyWordBytes(words, reinterpret_cast<const uint8_t*>(limbs), 2 * w);
  } else {
    for (size_t i = 0; i < 2 * w; ++i) words[i] = uint8_t(limbs[i / 8] >> (8 * (i % 8)));
  }
  return w;
}

int MpnCmpN(const Limb* a, const Limb* b, size_t n) {
  while (n-- > 0) {
    if (a[n] != b[n]) return a[n] > b[n] ? 1 : -1;
  }
  return 0;
}

// Lengths decide first, so both operands must be normalised; a high zero limb would make a number
// count as larger.
int MpnCmp(const Limb* a, size_t an, const Limb* b, size_t bn) {
  if (an != bn) return an > bn ? 1 : -1;
  return MpnCmpN(a, b, an);
}

Limb AddNPortable(Limb* r, const Limb* a, const Limb* b, size_t n) {
  Limb c = 0;
  for (size_t i = 0; i < n; ++i) {
    Limb s = a[i] + b[i];
    Limb c1 = s < a[i];
    Limb t = s + c;
    // At most one of the two carries is set: if a[i] + b[i] wrapped, s is at most 2^64 - 2 and
    // adding c cannot wrap again.
    c = c1 | (t < s);
    r[i] = t;
  }
  return c;
}

Limb SubNPortable(Limb* r, const Limb* a, const Limb* b, size_t n) {
  Limb c = 0;
  for (size_t i = 0; i < n; ++i) {
    Limb ai = a[i], bi = b[i];
    Limb d = ai - bi;
    Limb c1 = ai < bi;
    Limb t = d - c;
    c = c1 | (d < c);
    r[i] = t;
  }
  return c;
}

Limb MpnAdd1(Limb* r, const Limb* a, size_t n, Limb b) {
  size_t i = 0;
  for (; i < n; ++i) {
    Limb s = a[i] + b;
    r[i] = s;
    if (s >= b) {  // no carry: copy the rest
      ++i;
      if (r != a) MpnCopy(r + i, a + i, n - i);
      return 0;
    }
    b = 1;
  }
  return b;
}

Limb MpnSub1(Limb* r, const Limb* a, size_t n, Limb b) {
  size_t i = 0;
  for (; i < n; ++i) {
    Limb ai = a[i];
    r[i] = ai - b;
    if (ai >= b) {
      ++i;
      if (r != a) MpnCopy(r + i, a + i, n - i);
      return 0;
    }
    b = 1;
  }
  return b;
}

// Requires an >= bn. When they are equal, MpnAdd1 gets zero limbs and hands the carry straight
// back.
Limb MpnAdd(Limb* r, const Limb* a, size_t an, const Limb* b, size_t bn) {
  Limb c = MpnAddN(r, a, b, bn);
  return MpnAdd1(r + bn, a + bn, an - bn, c);
}

Limb MpnSub(Limb* r, const Limb* a, size_t an, const Limb* b, size_t bn) {
  Limb c = MpnSubN(r, a, b, bn);
  return MpnSub1(r + bn, a + bn, an - bn, c);
}

Limb Mul1Portable(Limb* r, const Limb* a, size_t n, Limb b) {
  Limb c = 0;
  for (size_t i = 0; i < n; ++i) {
    DLimb p = DLimb(a[i]) * b + c;
    r[i] = Limb(p);
    c = Limb(p >> 64);
  }
  return c;
}

// Two limbs per round keep two independent carry chains in flight.
Limb AddMul1Portable(Limb* r, const Limb* a, size_t n, Limb b) {
  Limb c = 0;
  size_t i = 0;
  if (n & 1) {
    DLimb p = DLimb(a[0]) * b + r[0];
    r[0] = Limb(p);
    c = Limb(p >> 64);
    i = 1;
  }
  for (; i < n; i += 2) {
    DLimb p0 = DLimb(a[i]) * b + r[i];
    DLimb p1 = DLimb(a[i + 1]) * b + r[i + 1];
    // No overflow: with B = 2^64, (B - 1)^2 + 2(B - 1) = B^2 - 1, so a product takes exactly two
    // added limbs.
    p0 += c;
    r[i] = Limb(p0);
    p1 += Limb(p0 >> 64);
    r[i + 1] = Limb(p1);
    c = Limb(p1 >> 64);
  }
  return c;
}

Limb SubMul1Portable(Limb* r, const Limb* a, size_t n, Limb b) {
  Limb c = 0;
  for (size_t i = 0; i < n; ++i) {
    DLimb p = DLimb(a[i]) * b + c;
    Limb lo = Limb(p);
    Limb ri = r[i];
    r[i] = ri - lo;
    // Cannot wrap: p is at most B(B - 1), and when its high limb is B - 1 its low limb is 0, which
    // borrows nothing.
    c = Limb(p >> 64) + (ri < lo);
  }
  return c;
}

// bits must be 1 to 63, as 0 would shift by 64. Working from the top down lets r equal a.
Limb MpnLshift(Limb* r, const Limb* a, size_t n, int bits) {
  if (n == 0) return 0;
  Limb out = a[n - 1] >> (64 - bits);
  for (size_t i = n - 1; i > 0; --i) r[i] = (a[i] << bits) | (a[i - 1] >> (64 - bits));
  r[0] = a[0] << bits;
  return out;
}

// The bits shifted out return at the top of a limb: 5 shifted by 1 stores 2 and returns 2^63.
// Working upwards lets r equal a.
Limb MpnRshift(Limb* r, const Limb* a, size_t n, int bits) {
  if (n == 0) return 0;
  Limb out = a[0] << (64 - bits);
  for (size_t i = 0; i + 1 < n; ++i) r[i] = (a[i] >> bits) | (a[i + 1] << (64 - bits));
  r[n - 1] = a[n - 1] >> bits;
  return out;
}

}  // namespace kalmir
