/*
 * Applies and, or and xor to two runs of magnitude bytes and counts the one bits of a run, picking
 * the loop by what the processor can do. CombineBits turns the runtime operation into a template
 * argument, so the loops carry no branch on it, and Combine then asks HaveAvx2 which loop to take;
 * CountBits asks HavePopcnt in the same way. The portable loops serve as the fallback, as the tail
 * of the AVX2 loop and as the body of the two Portable entry points.
 */
#include "funcs/bit_kernels.h"

#include <bit>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KALMIR_BITS_X86 1
#endif

namespace kalmir {

namespace {

// The cast matters for 16-bit T: the operands are promoted to int and the result has to be
// narrowed again.
template <BitOp op, typename T>
inline T Apply(T a, T b) {
  if constexpr (op == BitOp::kAnd) return T(a & b);
  if constexpr (op == BitOp::kOr) return T(a | b);
  return T(a ^ b);
}

// Limbs of 8 bytes, then the words that remain. Each unit is read whole
// before it is written, so d may be a or b.
template <BitOp op>
void CombinePortable(uint8_t* d, const uint8_t* a, const uint8_t* b, size_t bytes) {
  size_t k = 0;
  for (; k + 8 <= bytes; k += 8) {
    uint64_t x, y;
    std::memcpy(&x, a + k, 8);
    std::memcpy(&y, b + k, 8);
    x = Apply<op>(x, y);
    std::memcpy(d + k, &x, 8);
  }
  // Fewer than 8 bytes remain and go two at a time, so the count must be even: 22 bytes are two
  // limbs and three words.
  for (; k < bytes; k += 2) {
    uint16_t x, y;
    std::memcpy(&x, a + k, 2);
    std::memcpy(&y, b + k, 2);
    x = Apply<op>(x, y);
    std::memcpy(d + k, &x, 2);
  }
}

unsigned CountPortable(const uint8_t* p, size_t bytes) {
  unsigned count = 0;
  size_t k = 0;
  for (; k + 8 <= bytes; k += 8) {
    uint64_t x;
    // Copying through memcpy lets p have any alignment; the byte order of the limb does not change
    // its count.
    std::memcpy(&x, p + k, 8);
    count += unsigned(std::popcount(x));
  }
  for (; k < bytes; k += 2) {
    uint16_t x;
    std::memcpy(&x, p + k, 2);
    count += unsigned(std::popcount(x));
  }
  return count;
}

#ifdef KALMIR_BITS_X86
template <BitOp op>
__attribute__((target("avx2"))) inline __m256i ApplyAvx2(__m256i x, __m256i y) {
  if constexpr (op == BitOp::kAnd) return _mm256_and_si256(x, y);
  if constexpr (op == BitOp::kOr) return _mm256_or_si256(x, y);
  return _mm256_xor_si256(x, y);
}

template <BitOp op>
__attribute__((target("avx2"))) void CombineAvx2(uint8_t* d, const uint8_t* a, const uint8_t* b,
                                                 size_t bytes) {
  size_t k = 0;
  for (; k + 32 <= bytes; k += 32) {
    // Both operands are loaded before the store, which keeps d == a and d == b valid.
    __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + k));
    __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + k));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + k), ApplyAvx2<op>(x, y));
  }
  // At most 30 bytes are left. The three pointers advance by the same k, so d still coincides with
  // a or b if it did at entry.
  CombinePortable<op>(d + k, a + k, b + k, bytes - k);
}

// Four counters, so that the popcnt instructions do not wait for each other.
__attribute__((target("popcnt"))) unsigned CountPopcnt(const uint8_t* p, size_t bytes) {
  uint64_t c0 = 0, c1 = 0, c2 = 0, c3 = 0;
  size_t k = 0;
  auto limb = [p](size_t at) {
    uint64_t x;
    std::memcpy(&x, p + at, 8);
    return x;
  };
  for (; k + 32 <= bytes; k += 32) {
    c0 += uint64_t(__builtin_popcountll(limb(k)));
    c1 += uint64_t(__builtin_popcountll(limb(k + 8)));
    c2 += uint64_t(__builtin_popcountll(limb(k + 16)));
    c3 += uint64_t(__builtin_popcountll(limb(k + 24)));
  }
  for (; k + 8 <= bytes; k += 8) c0 += uint64_t(__builtin_popcountll(limb(k)));
  for (; k < bytes; k += 2) {
    uint16_t x;
    std::memcpy(&x, p + k, 2);
    c1 += uint64_t(__builtin_popcount(x));
  }
  return unsigned(c0 + c1 + c2 + c3);
}

// Has to be asked before CombineAvx2 is entered, whose instructions fault on a processor without
// AVX2. The static keeps the first answer for later calls.
bool HaveAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
bool HavePopcnt() {
  static const bool has = __builtin_cpu_supports("popcnt");
  return has;
}
#endif

template <BitOp op>
void Combine(uint8_t* d, const uint8_t* a, const uint8_t* b, size_t bytes) {
#ifdef KALMIR_BITS_X86
  if (HaveAvx2()) return CombineAvx2<op>(d, a, b, bytes);
#endif
  CombinePortable<op>(d, a, b, bytes);
}

}  // namespace

void CombineBits(BitOp op, uint8_t* d, const uint8_t* a, const uint8_t* b, size_t bytes) {
  switch (op) {
    case BitOp::kAnd: return Combine<BitOp::kAnd>(d, a, b, bytes);
    case BitOp::kOr: return Combine<BitOp::kOr>(d, a, b, bytes);
    case BitOp::kXor: return Combine<BitOp::kXor>(d, a, b, bytes);
  }
}

unsigned CountBits(const uint8_t* p, size_t bytes) {
#ifdef KALMIR_BITS_X86
  if (HavePopcnt()) return CountPopcnt(p, bytes);
#endif
  return CountPortable(p, bytes);
}

void CombineBitsPortable(BitOp op, uint8_t* d, const uint8_t* a, const uint8_t* b, size_t bytes) {
  switch (op) {
    case BitOp::kAnd: return CombinePortable<BitOp::kAnd>(d, a, b, bytes);
    case BitOp::kOr: return CombinePortable<BitOp::kOr>(d, a, b, bytes);
    case BitOp::kXor: return CombinePortable<BitOp::kXor>(d, a, b, bytes);
  }
}

unsigned CountBitsPortable(const uint8_t* p, size_t bytes) { return CountPortable(p, bytes); }

}  // namespace kalmir
