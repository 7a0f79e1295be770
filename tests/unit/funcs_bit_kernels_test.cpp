// The loops of bitand(, bitor(, bitxor( and bitcount( on magnitudes of 0 to
// 540 words, in both their forms (AVX2 / popcnt and the portable one), with
// the result in a third place or over either operand, against GMP.

#include <gmp.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "funcs/bit_kernels.h"

namespace kalmir {
namespace {

using Combiner = void (*)(BitOp, uint8_t*, const uint8_t*, const uint8_t*, size_t);
using Counter = unsigned (*)(const uint8_t*, size_t);

// The words as GMP reads them: sixteen-bit words, least significant first,
// each low byte first.
struct Mpz {
  mpz_t z;
  Mpz() { mpz_init(z); }
  ~Mpz() { mpz_clear(z); }
};
void FromWords(Mpz& m, const std::vector<uint8_t>& bytes) {
  mpz_import(m.z, bytes.size() / 2, -1, 2, -1, 0, bytes.data());
}
std::vector<uint8_t> ToWords(const Mpz& m, size_t words) {
  std::vector<uint8_t> out(2 * words, 0);
  size_t n = 0;
  mpz_export(out.data(), &n, -1, 2, -1, 0, m.z);
  EXPECT_LE(n, words);
  return out;
}

std::vector<uint8_t> RandomWords(std::mt19937_64& rng, size_t words) {
  std::vector<uint8_t> v(2 * words);
  for (auto& b : v) b = uint8_t(rng());
  return v;
}

// Lengths around every unit of the loops: one word, a limb of four, a
// vector of sixteen, and the largest values.
const size_t kWordCounts[] = {0, 1, 2, 3, 4, 5, 7, 8, 15, 16, 17, 20, 31, 32, 33, 47, 48, 49,
                              131, 135, 269, 536, 537, 538, 539, 540};

void CheckCombine(Combiner combine) {
  std::mt19937_64 rng(19);
  const BitOp ops[] = {BitOp::kAnd, BitOp::kOr, BitOp::kXor};
  for (size_t words : kWordCounts) {
    std::vector<uint8_t> a = RandomWords(rng, words), b = RandomWords(rng, words);
    Mpz za, zb, want;
    FromWords(za, a);
    FromWords(zb, b);
    for (BitOp op : ops) {
      if (op == BitOp::kAnd) mpz_and(want.z, za.z, zb.z);
      else if (op == BitOp::kOr) mpz_ior(want.z, za.z, zb.z);
      else mpz_xor(want.z, za.z, zb.z);
      std::vector<uint8_t> expect = ToWords(want, words);
      // A third place whose neighbours must stay untouched, then a and b themselves.
      std::vector<uint8_t> d(2 * words + 4, 0xA5);
      combine(op, d.data() + 2, a.data(), b.data(), 2 * words);
      EXPECT_EQ(std::vector<uint8_t>(d.begin() + 2, d.end() - 2), expect) << words;
      EXPECT_EQ(d[0] & d[1] & d[2 * words + 2] & d[2 * words + 3], 0xA5) << words;
      std::vector<uint8_t> overA = a, overB = b;
      combine(op, overA.data(), overA.data(), b.data(), 2 * words);
      combine(op, overB.data(), a.data(), overB.data(), 2 * words);
      EXPECT_EQ(overA, expect) << words;
      EXPECT_EQ(overB, expect) << words;
    }
  }
}

void CheckCount(Counter count) {
  std::mt19937_64 rng(20);
  for (size_t words : kWordCounts) {
    for (int fill : {-1, 0x00, 0xFF}) {
      std::vector<uint8_t> a = RandomWords(rng, words);
      if (fill >= 0 && !a.empty()) std::memset(a.data(), fill, a.size());
      Mpz z;
      FromWords(z, a);
      EXPECT_EQ(count(a.data(), a.size()), mpz_popcount(z.z)) << words << " " << fill;
    }
  }
}

TEST(BitKernels, CombineMatchesGmp) { CheckCombine(CombineBits); }
TEST(BitKernels, PortableCombineMatchesGmp) { CheckCombine(CombineBitsPortable); }
TEST(BitKernels, CountMatchesGmp) { CheckCount(CountBits); }
TEST(BitKernels, PortableCountMatchesGmp) { CheckCount(CountBitsPortable); }

}  // namespace
}  // namespace kalmir
