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

void ReducePortable(const uint64_t* x, size_t n, uint32_t p, uint32_t* out) {
  for (size_t j = 0; j < n; ++j) out[j] = uint32_t(x[j] % p);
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

// x mod p in four lanes: x = hi 2^32 + lo is folded to lo + hi (2^32 mod p)
// three times (below 2^48, then 2^33, then 2^32 + 2^16, then 2^32), and the
// 32-bit rest divided by the estimate t floor(2^32 / p) / 2^32, which is
// short by at most one.
__attribute__((target("avx2"))) void ReduceAvx2(const uint64_t* x, size_t n, uint32_t p,
                                                uint32_t* out) {
  const __m256i fold = _mm256_set1_epi64x(int64_t((uint64_t(1) << 32) % p));
  const __m256i inverse = _mm256_set1_epi64x(int64_t((uint64_t(1) << 32) / p));
  const __m256i vp = _mm256_set1_epi64x(p);
  const __m256i vp1 = _mm256_set1_epi64x(int64_t(p) - 1);
  const __m256i low = _mm256_set1_epi64x(0xFFFFFFFF);
  const __m256i pick = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
  size_t j = 0;
  for (; j + 4 <= n; j += 4) {
    __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(x + j));
    for (int k = 0; k < 3; ++k)
      t = _mm256_add_epi64(_mm256_and_si256(t, low), _mm256_mul_epu32(_mm256_srli_epi64(t, 32), fold));
    __m256i q = _mm256_srli_epi64(_mm256_mul_epu32(t, inverse), 32);
    __m256i r = _mm256_sub_epi64(t, _mm256_mul_epu32(q, vp));
    r = _mm256_sub_epi64(r, _mm256_and_si256(_mm256_cmpgt_epi64(r, vp1), vp));
    __m256i packed = _mm256_permutevar8x32_epi32(r, pick);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + j), _mm256_castsi256_si128(packed));
  }
  ReducePortable(x + j, n - j, p, out + j);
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

void ReduceResidues(const uint64_t* x, size_t n, uint32_t p, uint32_t* out) {
#ifdef KALMIR_RESIDUE_AVX2
  if (HaveAvx2()) return ReduceAvx2(x, n, p, out);
#endif
  ReducePortable(x, n, p, out);
}

}  // namespace kalmir::poly
