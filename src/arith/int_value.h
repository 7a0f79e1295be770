// Inside the integer kernel: moving magnitudes between Values (16-bit words
// at any byte address in the image) and limb arrays on the machine stack.
// Not for use outside src/arith.
#pragma once

#include <bit>
#include <cstring>

#include "arith/mpn.h"
#include "host/error.h"
#include "value/value.h"

namespace kalmir::kernel {

inline constexpr size_t kMaxLimbs = LimbsForWords(kMaxWords);  // 135
inline constexpr size_t kBufLimbs = kMaxLimbs + 2;              // one value plus a carry
inline constexpr size_t kProdLimbs = 2 * kMaxLimbs + 2;         // a full product

inline uint64_t LoadLE(const uint8_t* p, size_t bytes) {
  uint64_t x = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&x, p, bytes);
  } else {
    for (size_t i = 0; i < bytes; ++i) x |= uint64_t(p[i]) << (8 * i);
  }
  return x;
}

inline void StoreLE(uint8_t* p, uint64_t x, size_t bytes) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(p, &x, bytes);
  } else {
    for (size_t i = 0; i < bytes; ++i) p[i] = uint8_t(x >> (8 * i));
  }
}

// The magnitude of a value of at most four words. Fixed-size loads per length
// keep this to one or two moves.
inline uint64_t LoadSmall(const uint8_t* d, unsigned len) {
  switch (len) {
    case 0: return 0;
    case 1: return LoadLE(d, 2);
    case 2: return LoadLE(d, 4);
    case 3: return LoadLE(d, 4) | (LoadLE(d + 4, 2) << 32);
    default: return LoadLE(d, 8);
  }
}

inline unsigned WordsOf(uint64_t x) { return unsigned(79 - std::countl_zero(x)) / 16; }

// Writes a magnitude below 2^64 with the given sign and type bits; zero
// becomes the typeless 0x0000. The results of the kernel go to a value with
// room for 540 words, so whole limbs are written (fixed-size moves); the
// words above the new length are not part of the value.
inline void StoreSmall(ValueRef v, uint64_t x, uint16_t bits) {
  if (x == 0) {
    v.setHeader(0);
    return;
  }
  StoreLE(v.data(), x, 8);
  v.setHeader(uint16_t(bits | WordsOf(x)));
}

// A magnitude below 2^128 (products of small operands).
inline void StoreSmall128(ValueRef v, DLimb x, uint16_t bits) {
  Limb hi = Limb(x >> 64);
  if (hi == 0) return StoreSmall(v, Limb(x), bits);
  StoreLE(v.data(), Limb(x), 8);
  StoreLE(v.data() + 8, hi, 8);
  v.setHeader(uint16_t(bits | (4 + WordsOf(hi))));
}

// Loads len >= 1 words of magnitude into LimbsForWords(len) limbs, the spare
// words of the top limb zero; returns the limb count. Inline, as one copy: at
// the lengths of a product's operands the call and the loop of the
// word-array routine cost as much as the copy.
inline size_t LoadLimbs(const uint8_t* words, unsigned len, Limb* out) {
  if (len == 0) __builtin_unreachable();
  if constexpr (std::endian::native == std::endian::little) {
    size_t n = LimbsForWords(len);
    out[n - 1] = 0;
    CopyWordBytes(reinterpret_cast<uint8_t*>(out), words, 2 * size_t(len));
    return n;
  } else {
    return LoadWords(words, len, out);
  }
}

// Loads a value's magnitude into limbs; a stored length above the calculation
// limit is "Overflow" (so no corrupt header can overrun a buffer).
inline size_t LoadMag(ValueRef v, Limb* out) {
  unsigned len = v.len();
  if (len > kMaxWords) Raise(ErrorCode::Overflow);
  return len == 0 ? 0 : LoadLimbs(v.data(), len, out);
}

// The words of the normalised number in n limbs (inline WordCount).
inline size_t WordsOfLimbs(const Limb* m, size_t n) {
  while (n > 0 && m[n - 1] == 0) --n;
  return n == 0 ? 0 : 4 * (n - 1) + WordsOf(m[n - 1]);
}

// Writes the magnitude in n limbs, minus its lowest `skip` words, as the
// value's data with the given sign and type bits: "Overflow" above 540 words,
// the typeless zero when nothing is left.
inline void StoreMag(ValueRef v, const Limb* m, size_t n, uint16_t bits, size_t skip = 0) {
  size_t w = WordsOfLimbs(m, n);
  if (w <= skip) {
    v.setHeader(0);
    return;
  }
  w -= skip;
  if (w > kMaxWords) Raise(ErrorCode::Overflow);
  if constexpr (std::endian::native == std::endian::little) {
    CopyWordBytes(v.data(), reinterpret_cast<const uint8_t*>(m) + 2 * skip, 2 * w);
  } else {
    for (size_t i = 0; i < w; ++i) v.setWord(i + 1, uint16_t(m[(i + skip) / 4] >> (16 * ((i + skip) % 4))));
  }
  v.setHeader(uint16_t(bits | w));
}

}  // namespace kalmir::kernel
