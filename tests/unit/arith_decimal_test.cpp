// Decimal conversion of magnitudes against GMP, at every length up to the
// 540-word limit and beyond it, and around the 10^19 block boundaries.
#include "arith/decimal.h"

#include <string>

#include "arith_test_util.h"

namespace kalmir {
namespace {

using test::Z;

std::string Gmp10(const Z& x) {
  // Given a null buffer, GMP allocates the string itself, with malloc by default, so it is copied
  // and then freed here.
  char* s = mpz_get_str(nullptr, 10, x.z);
  std::string r(s);
  free(s);
  return r;
}

std::string Ours(const Z& x, size_t extraTopZeros = 0) {
  size_t n = x.words();
  // Words are little-endian, least significant first; the zero fill leaves extraTopZeros zero
  // words above the exported value.
  std::vector<uint8_t> words(2 * (n + extraTopZeros), 0);
  if (n > 0) mpz_export(words.data(), nullptr, -1, 2, -1, 0, x.z);
  // The '?' filler would show up in the comparison if the returned length covered characters never
  // written.
  std::string out(DecimalCapacity(n + extraTopZeros), '?');
  out.resize(IntegerToDecimal(words.data(), n + extraTopZeros, out.data()));
  return out;
}

TEST(Decimal, EveryLengthAgainstGmp) {
  std::mt19937_64 rng(3);
  for (size_t n = 0; n <= 1300; n += (n < 600 ? 1 : 37)) {
    Z x = test::MakeMagnitude(rng, n, test::PickShape(rng));
    ASSERT_EQ(Ours(x), Gmp10(x)) << n;
  }
  Z x = test::MakeMagnitude(rng, 7, test::Shape::Random);
  EXPECT_EQ(Ours(x, 3), Gmp10(x)) << "zero top words are ignored";
  EXPECT_EQ(Ours(Z(0), 2), "0");
}

TEST(Decimal, BlockBoundaries) {
  // Every exponent up to 60 is tried, so 19, 38 and 57 are met exactly; later steps of 19 keep k
  // at 3 modulo 19.
  for (unsigned long k = 1; k <= 2700; k += (k < 60 ? 1 : 19)) {
    Z p;
    mpz_ui_pow_ui(p.z, 10, k);
    for (long d : {-1, 0, 1}) {
      Z x;
      // mpz_add_ui takes an unsigned operand, so -1 needs the subtraction.
      if (d < 0) mpz_sub_ui(x.z, p.z, 1); else mpz_add_ui(x.z, p.z, d);
      ASSERT_EQ(Ours(x), Gmp10(x)) << "10^" << k << " + " << d;
    }
  }
  EXPECT_EQ(Ours(Z(65535)), "65535");
  EXPECT_EQ(Ours(Z(65536)), "65536");
}

TEST(Decimal, DigitsToMagnitude) {
  std::mt19937_64 rng(4);
  for (size_t digits : {1, 2, 18, 19, 20, 38, 39, 100, 2601, 2602, 5000}) {
    std::string s(digits, '0');
    for (auto& c : s) c = char('0' + rng() % 10);
    if (digits > 1) s[0] = char('1' + rng() % 9);
    Z want;
    mpz_set_str(want.z, s.c_str(), 10);
    std::vector<uint8_t> words(2 * 1100 + 2, 0xEE);
    size_t n = 0;
    ASSERT_TRUE(DecimalToInteger(s.data(), s.size(), words.data(), 1100, &n)) << digits;
    ASSERT_EQ(n, want.words());
    Z got;
    mpz_import(got.z, n, -1, 2, -1, 0, words.data());
    ASSERT_EQ(got, want) << digits;
    // 2^(16 * 540) is about 7.9 * 10^2600, so a 2601-digit number may or may not fit, while 2602
    // digits never do.
    bool fits = want.words() <= 540;
    EXPECT_EQ(DecimalToInteger(s.data(), s.size(), words.data(), 540, &n), fits) << digits;
  }
  // The 99 proves that zero stores a count of 0.
  size_t n = 99;
  std::vector<uint8_t> words(4);
  ASSERT_TRUE(DecimalToInteger("0000", 4, words.data(), 2, &n));
  EXPECT_EQ(n, 0u);
  ASSERT_TRUE(DecimalToInteger("65536", 5, words.data(), 2, &n));
  EXPECT_EQ(n, 2u);
  // 2^32 needs a third word, one more than the capacity of 2.
  EXPECT_FALSE(DecimalToInteger("4294967296", 10, words.data(), 2, &n));
}

}  // namespace
}  // namespace kalmir
