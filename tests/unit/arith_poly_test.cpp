// The integer polynomial product (Kronecker substitution and the
// coefficient-by-coefficient convolution) against a GMP convolution, on
// random polynomials with signs, zero coefficients and mixed coefficient
// lengths up to the calculation limit; and the 64-bit residue kernels
// against the plain sum and remainder.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "arith_test_util.h"
#include "arith/poly_number.h"
#include "arith/residue_kernels.h"

namespace kalmir {
namespace {

using test::Z;

// Fixture for the polynomial products: it encodes GMP coefficient lists as polynomial values and
// holds the reference product. `ar` is built from `mem`, `calc` and `prec`, so those must stay
// declared before it. The fixed seed gives each test the same random sequence on every run.
class PolyProductTest : public ::testing::Test {
 protected:
  Memory mem;
  CalcStack calc;
  Precision prec;
  Arith ar{calc, ValueRef(mem.ds(mm::kResSlot)), prec};
  std::mt19937_64 rng{2024};

  // A polynomial value with these coefficients (the top one nonzero).
  std::vector<uint8_t> Build(const std::vector<Z>& c) {
    // Coefficients follow one another from the lowest up, each an integer with its own header. For
    // {3, 0, -2} the count word, two words, one word (a zero is only a header) and two words give
    // a length of 6. The buffer size is fixed, so the callers keep the encoded length within
    // kMaxWords.
    std::vector<uint8_t> bytes(2 * (kSlotWords + 8));
    ValueRef v(bytes.data());
    size_t words = 1;
    for (const Z& x : c) {
      // The extra 1 skips the header of the polynomial itself, which is written last, once the
      // length is known.
      ValueRef at(bytes.data() + 2 * (1 + words));
      test::FromZ(at, x);
      words += at.sizeWords();
    }
    v.setWord(1, uint16_t(c.size()));
    v.setHeader(uint16_t(kTypePoly | words));
    return bytes;
  }

  Z RandomCoefficient(size_t maxWords) {
    if (rng() % 5 == 0) return Z(0);
    size_t words = 1 + rng() % maxWords;
    return test::MakeSigned(rng, words, test::PickShape(rng), rng() % 2 == 0);
  }

  // n must be at least 1, as the top coefficient is redrawn until it is nonzero.
  std::vector<Z> RandomPoly(size_t n, size_t maxWords) {
    std::vector<Z> c;
    for (size_t i = 0; i < n; ++i) c.push_back(RandomCoefficient(maxWords));
    while (mpz_sgn(c.back().z) == 0) c.back() = RandomCoefficient(maxWords);
    return c;
  }

  // Schoolbook reference: {1, 2} times {3, 4} gives {3, 10, 8}. Both lists must be nonempty, or
  // the result size is wrong.
  static std::vector<Z> Convolution(const std::vector<Z>& a, const std::vector<Z>& b) {
    std::vector<Z> c(a.size() + b.size() - 1);
    for (size_t i = 0; i < a.size(); ++i)
      for (size_t j = 0; j < b.size(); ++j) mpz_addmul(c[i + j].z, a[i].z, b[j].z);
    return c;
  }

  // The length Build puts in the header: the count word, then a header and the magnitude words for
  // each coefficient.
  static size_t Words(const std::vector<Z>& c) {
    size_t w = 1;
    for (const Z& x : c) w += 1 + x.words();
    return w;
  }

  static void Expect(const poly::Coefficients& got, const std::vector<Z>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
      ASSERT_TRUE(test::ToZ(got[i]) == want[i]) << "coefficient " << i;
  }
};

TEST_F(PolyProductTest, KroneckerAndConvolutionAgreeWithGmp) {
  int kronecker = 0;
  for (int t = 0; t < 400; ++t) {
    size_t na = 1 + rng() % (t % 4 == 0 ? 200 : 20), nb = 1 + rng() % 20;
    size_t maxWords = 1 + rng() % (t % 3 == 0 ? 30 : 4);
    std::vector<Z> a = RandomPoly(na, maxWords), b = RandomPoly(nb, maxWords);
    // This has to come before Build, whose buffer cannot grow.
    if (Words(a) > kMaxWords || Words(b) > kMaxWords) continue;
    std::vector<Z> want = Convolution(a, b);
    std::vector<uint8_t> va = Build(a), vb = Build(b);
    poly::Coefficients x(ValueRef(va.data())), y(ValueRef(vb.data()));
    // A product too long for a value must raise an error from NumPolyMul.
    if (Words(want) > kMaxWords) {
      poly::PolyBuffer out;
      EXPECT_THROW(poly::NumPolyMul(ar, x, y, out), BasicError);
      continue;
    }
    poly::PolyBuffer k, g;
    // KroneckerMul may decline by returning false, so its result is compared only when it was
    // taken; the count checked after the loop keeps this from passing with hardly any comparisons.
    if (poly::KroneckerMul(x, y, k)) {
      ++kronecker;
      Expect(k.view(), want);
    }
    poly::Convolve(ar, x, y, g);
    Expect(g.view(), want);
    // Squares go through the kernel's squaring.
    poly::PolyBuffer s;
    std::vector<Z> square = Convolution(a, a);
    if (Words(square) <= kMaxWords && poly::KroneckerMul(x, x, s)) Expect(s.view(), square);
  }
  EXPECT_GT(kronecker, 200);
}

TEST_F(PolyProductTest, CoefficientsNearTheLimitTakeTheConvolution) {
  // Two coefficients of 270 words: their product could reach 540 words, so
  // the integer product is not taken, and the convolution gives the result.
  Z big = test::MakeSigned(rng, 270, test::PickShape(rng), false);
  std::vector<Z> a = {big}, b = {Z(3), big};
  std::vector<uint8_t> va = Build(a), vb = Build(b);
  poly::Coefficients x(ValueRef(va.data())), y(ValueRef(vb.data()));
  poly::PolyBuffer out;
  EXPECT_FALSE(poly::KroneckerMul(x, y, out));
  // Declining leaves the output without coefficients.
  EXPECT_EQ(out.size(), 0u);
}

TEST(ResidueKernel, AddScaledIsThePlainSum) {
  std::mt19937_64 rng(5);
  for (size_t n : {0, 1, 3, 7, 8, 9, 16, 31, 539}) {
    std::vector<uint64_t> r(n), want(n);
    std::vector<uint32_t> d(n);
    uint32_t c = uint32_t(rng());
    for (size_t j = 0; j < n; ++j) {
      d[j] = uint32_t(rng());
      // The start value is below 2^62, but the product can come close to 2^64, so the sum may
      // wrap; the kernel must agree modulo 2^64.
      r[j] = want[j] = rng() >> 2;
      want[j] += uint64_t(c) * d[j];
    }
    poly::AddScaled(r.data(), d.data(), n, c);
    EXPECT_EQ(r, want) << n;
  }
}

TEST(ResidueKernel, ReduceResiduesIsTheRemainder) {
  std::mt19937_64 rng(6);
  for (uint32_t p : {2u, 3u, 7u, 251u, 32749u, 65519u, 65521u}) {
    std::vector<uint64_t> x;
    for (uint64_t edge : {uint64_t(0), uint64_t(p - 1), uint64_t(p), (uint64_t(1) << 32) - 1,
                          uint64_t(1) << 32, (uint64_t(1) << 33) - 1, (uint64_t(1) << 48) - 1})
      x.push_back(edge);
    // Shifts of 16 to 63 bits spread the inputs over all lengths up to 48 bits, the same bound as
    // the largest edge value.
    for (int i = 0; i < 1000; ++i) x.push_back(rng() >> (16 + rng() % 48));
    std::vector<uint32_t> got(x.size());
    poly::ReduceResidues(x.data(), x.size(), p, got.data());
    for (size_t j = 0; j < x.size(); ++j) ASSERT_EQ(got[j], x[j] % p) << p << " " << x[j];
  }
}

}  // namespace
}  // namespace kalmir
