#include "arith/residue_kernels.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KALMIR_RESIDUE_AVX2 1
#endif

namespace kalmir::poly {

namespace {

void AddScaledPortable(uint64_t* r, const uint32_t* d, size_t n, uint32_t c) {
  for (size_t j = 0; j < n; ++j) r[j] += uint64_t(c) * d[j];
}

#ifdef KALMIR_RESIDUE_AVX2
// Eight words a round: the residues widened to 64-bit lanes, multiplied by
// the 32-bit product instruction and added.
__attribute__((target("avx2"))) void AddScaledAvx2(uint64_t* r, const uint32_t* d, size_t n,
                                                   uint32_t c) {
  const __m256i vc = _mm256_set1_epi64x(c);
  size_t j = 0;
  for (; j + 8 <= n; j += 8) {
    __m256i d0 = _mm256_cvtepu32_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i*>(d + j)));
    __m256i d1 =
        _mm256_cvtepu32_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i*>(d + j + 4)));
    __m256i* r0 = reinterpret_cast<__m256i*>(r + j);
    __m256i* r1 = reinterpret_cast<__m256i*>(r + j + 4);
    _mm256_storeu_si256(r0, _mm256_add_epi64(_mm256_loadu_si256(r0), _mm256_mul_epu32(d0, vc)));
    _mm256_storeu_si256(r1, _mm256_add_epi64(_mm256_loadu_si256(r1), _mm256_mul_epu32(d1, vc)));
  }
  for (; j < n; ++j) r[j] += uint64_t(c) * d[j];
}

bool HaveAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

}  // namespace

void AddScaled(uint64_t* r, const uint32_t* d, size_t n, uint32_t c) {
#ifdef KALMIR_RESIDUE_AVX2
  if (HaveAvx2()) return AddScaledAvx2(r, d, n, c);
#endif
  AddScaledPortable(r, d, n, c);
}

}  // namespace kalmir::poly
