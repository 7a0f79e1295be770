#include "funcs/word_arith.h"

#include <array>

namespace kalmir {

namespace {

// p^-1 mod 2^32 for an odd p: p is its own inverse modulo 8, and every
// Newton step doubles the correct low bits.
constexpr uint32_t Inverse32(uint32_t p) {
  uint32_t x = p;
  for (int i = 0; i < 4; ++i) x *= 2 - p * x;
  return x;
}

// The odd primes below 1024 with what their divisibility test needs: p
// divides n exactly when n p^-1 mod 2^32 <= (2^32 - 1) / p, a
// multiplication instead of a division.
struct TrialPrime {
  uint32_t p, inverse, limit;
};
inline constexpr uint32_t kTrialBound = 1024;
inline constexpr size_t kTrialCount = 171;

constexpr std::array<TrialPrime, kTrialCount> MakeTrialPrimes() {
  std::array<TrialPrime, kTrialCount> t{};
  size_t k = 0;
  for (uint32_t n = 3; n < kTrialBound; n += 2) {
    bool prime = true;
    for (uint32_t d = 3; d * d <= n; d += 2) prime = prime && n % d != 0;
    if (prime) t[k++] = {n, Inverse32(n), 0xFFFFFFFFu / n};
  }
  return t;
}
inline constexpr std::array<TrialPrime, kTrialCount> kTrialPrimes = MakeTrialPrimes();
static_assert(kTrialPrimes[kTrialCount - 1].p == 1021);

// Residues modulo an odd n < 2^32 as x 2^32 mod n.
class Montgomery32 {
 public:
  explicit Montgomery32(uint32_t n)
      : n_(n), ninv_(0u - Inverse32(n)), one_(uint32_t((uint64_t(1) << 32) % n)),
        rr_(uint32_t(uint64_t(one_) * one_ % n)) {}
  uint32_t One() const { return one_; }
  uint32_t Enter(uint32_t x) const { return Multiply(x, rr_); }  // x < n
  // x y / 2^32 mod n. The low halves of t and m n add up to 0 mod 2^32,
  // so their sum carries exactly when t's low half is nonzero.
  uint32_t Multiply(uint32_t x, uint32_t y) const {
    uint64_t t = uint64_t(x) * y;
    uint32_t m = uint32_t(t) * ninv_;
    uint64_t u = (t >> 32) + ((uint64_t(m) * n_) >> 32) + (uint32_t(t) != 0);
    return uint32_t(u >= n_ ? u - n_ : u);
  }

 private:
  uint32_t n_, ninv_;
  uint32_t one_;  // 2^32 mod n
  uint32_t rr_;   // 2^64 mod n
};

// The strong probable-prime test to all the bases at once: the powers
// b^d run in lockstep, so that their products overlap in the processor.
template <size_t K>
bool StrongProbablePrime(const Montgomery32& mont, uint32_t n, const uint32_t (&bases)[K]) {
  uint32_t d = n - 1;
  int s = std::countr_zero(d);
  d >>= s;
  uint32_t one = mont.One(), minusOne = n - one;
  uint32_t b[K], x[K];
  for (size_t k = 0; k < K; ++k) x[k] = b[k] = mont.Enter(bases[k]);
  for (int i = 30 - std::countl_zero(d); i >= 0; --i) {
    for (size_t k = 0; k < K; ++k) x[k] = mont.Multiply(x[k], x[k]);
    if ((d >> i) & 1)
      for (size_t k = 0; k < K; ++k) x[k] = mont.Multiply(x[k], b[k]);
  }
  for (size_t k = 0; k < K; ++k) {
    uint32_t y = x[k];
    if (y == one || y == minusOne) continue;
    int i = 1;
    for (; i < s; ++i) {
      y = mont.Multiply(y, y);
      if (y == minusOne) break;
    }
    if (i >= s) return false;
  }
  return true;
}

}  // namespace

bool IsPrime32(uint32_t n) {
  for (const TrialPrime& t : kTrialPrimes) {
    if (t.p * t.p > n) return true;
    if (n * t.inverse <= t.limit) return n == t.p;
  }
  Montgomery32 mont(n);
  // The smallest sets of bases that no composite below the bound passes.
  static constexpr uint32_t kTwoBases[] = {2, 3};        // below 1,373,653
  static constexpr uint32_t kThreeBases[] = {2, 7, 61};  // below 4,759,123,141
  if (n < 1373653u) return StrongProbablePrime(mont, n, kTwoBases);
  return StrongProbablePrime(mont, n, kThreeBases);
}

}  // namespace kalmir
