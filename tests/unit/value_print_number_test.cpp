// The decimal text of reals against exact arithmetic in GMP: the fraction
// m / 65536^P expanded and truncated to D digits, a final 9999 rounded up by
// one unit in the last digit (carrying into the integer digits), trailing
// zeros stripped. Random and constructed magnitudes at P = 2, 4, 10 and 100.
#include "value/number_text.h"

#include <string>

#include "arith_test_util.h"

namespace kalmir {
namespace {

using test::Z;

std::string Dec(const Z& x) {
  char* s = mpz_get_str(nullptr, 10, x.z);
  std::string r(s);
  free(s);
  return r;
}

std::string PadLeft(std::string s, size_t n) {
  if (s.size() < n) s.insert(0, n - s.size(), '0');
  return s;
}

// The text the rule asks for, computed on whole numbers.
std::string Expected(const Z& m, unsigned point, unsigned decimals) {
  const unsigned bits = 16 * point;
  Z ip, frac;
  mpz_fdiv_q_2exp(ip.z, m.z, bits);
  mpz_fdiv_r_2exp(frac.z, m.z, bits);
  if (mpz_sgn(frac.z) == 0) return Dec(ip) + ".0";
  Z scale, t;
  mpz_ui_pow_ui(scale.z, 10, decimals);
  mpz_mul(t.z, frac.z, scale.z);
  mpz_fdiv_q_2exp(t.z, t.z, bits);
  std::string digits = PadLeft(Dec(t), decimals);
  std::string intText = Dec(ip);
  if (digits.compare(decimals - 4, 4, "9999") == 0) {
    Z all;
    mpz_mul(all.z, ip.z, scale.z);
    mpz_add(all.z, all.z, t.z);
    mpz_add_ui(all.z, all.z, 1);
    std::string s = PadLeft(Dec(all), decimals + 1);
    intText = s.substr(0, s.size() - decimals);
    digits = s.substr(s.size() - decimals);
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  return intText + "." + digits;
}

std::string Ours(const Z& m, unsigned point, unsigned decimals) {
  std::vector<uint8_t> buf(2 * (kSlotWords + 1));
  ValueRef v(buf.data());
  test::FromZ(v, m, kRealBit);
  char out[kNumberTextCapacity];
  return std::string(out, RealToDecimal(v, uint16_t(point), uint16_t(decimals), out));
}

// The smallest fraction whose first D digits are t (t < 10^D).
Z FractionWithDigits(const Z& t, unsigned point, unsigned decimals) {
  Z scale, f;
  mpz_ui_pow_ui(scale.z, 10, decimals);
  mpz_mul_2exp(f.z, t.z, 16 * point);
  mpz_cdiv_q(f.z, f.z, scale.z);
  return f;
}

Z WithIntegerPart(const Z& ip, const Z& frac, unsigned point) {
  Z m;
  mpz_mul_2exp(m.z, ip.z, 16 * point);
  mpz_add(m.z, m.z, frac.z);
  return m;
}

class RealText : public ::testing::TestWithParam<unsigned> {};

TEST_P(RealText, RandomMagnitudesAgainstExactArithmetic) {
  const unsigned p = GetParam();
  const unsigned d = Precision::DecimalsFor(uint16_t(p));
  std::mt19937_64 rng(p);
  for (int i = 0; i < 400; ++i) {
    size_t words = 1 + rng() % (i % 4 == 0 ? kMaxWords : p + 3);
    Z m = test::MakeMagnitude(rng, words, test::PickShape(rng));
    ASSERT_EQ(Ours(m, p, d), Expected(m, p, d)) << "P=" << p << " words=" << words;
  }
}

TEST_P(RealText, FinalNinesRoundUpAcrossThePoint) {
  const unsigned p = GetParam();
  const unsigned d = Precision::DecimalsFor(uint16_t(p));
  std::mt19937_64 rng(100 + p);
  Z scale;
  mpz_ui_pow_ui(scale.z, 10, d);
  for (int i = 0; i < 200; ++i) {
    // D digits ending in 9999; every fourth case all nines, so the carry
    // reaches the integer part (which is itself all nines now and then).
    Z t;
    if (i % 4 == 0) {
      mpz_sub_ui(t.z, scale.z, 1);
    } else {
      std::string digits(d, '9');
      for (unsigned k = 0; k + 4 < d; ++k) digits[k] = char('0' + rng() % 10);
      mpz_set_str(t.z, digits.c_str(), 10);
    }
    Z ip(long(i % 8 == 0 ? 9999 : rng() % 1000));
    Z m = WithIntegerPart(ip, FractionWithDigits(t, p, d), p);
    ASSERT_EQ(Ours(m, p, d), Expected(m, p, d)) << "P=" << p << " case " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Points, RealText, ::testing::Values(2u, 4u, 10u, 100u, 539u));

TEST(RealTextCases, WorkedExamples) {
  Z third;  // 1/3 truncated to four fraction words
  mpz_ui_pow_ui(third.z, 2, 64);
  mpz_fdiv_q_ui(third.z, third.z, 3);
  EXPECT_EQ(Ours(third, 4, 19), "0.3333333333333333333");
  Z tenth;  // the literal 0.1: its 19 digits end in 9999 and round to 0.1
  mpz_ui_pow_ui(tenth.z, 2, 64);
  mpz_fdiv_q_ui(tenth.z, tenth.z, 10);
  EXPECT_EQ(Ours(tenth, 4, 19), "0.1");
  Z two;
  mpz_ui_pow_ui(two.z, 2, 65);
  EXPECT_EQ(Ours(two, 4, 19), "2.0");
  Z below;  // 1 - 2^-64: all nines, so 1.0
  mpz_ui_pow_ui(below.z, 2, 64);
  mpz_sub_ui(below.z, below.z, 1);
  EXPECT_EQ(Ours(below, 4, 19), "1.0");
  Z nines = WithIntegerPart(Z(99), below, 4);
  EXPECT_EQ(Ours(nines, 4, 19), "100.0");
  Z half;  // 0.5 in school mode's ten digits
  mpz_ui_pow_ui(half.z, 2, 79);
  EXPECT_EQ(Ours(half, 5, 10), "0.5");
}

std::string Plain(ValueRef v, const Precision& prec, char lead) {
  char out[kNumberTextCapacity];
  return std::string(out, PlainNumberText(v, prec, lead, out));
}

TEST(RealTextCases, SignCharacterAndDisplayCount) {
  std::vector<uint8_t> buf(2 * (kSlotWords + 1));
  ValueRef v(buf.data());
  Precision prec;
  Z third;
  mpz_ui_pow_ui(third.z, 2, 64);
  mpz_fdiv_q_ui(third.z, third.z, 3);
  mpz_neg(third.z, third.z);
  test::FromZ(v, third, kRealBit);
  EXPECT_EQ(Plain(v, prec, ' '), "-0.3333333333333333333");
  prec.school = true;
  prec.schoolDecimals = 8;   // the school count replaces D
  EXPECT_EQ(Plain(v, prec, ' '), "-0.33333333");
  test::FromZ(v, Z(1234567), 0);
  EXPECT_EQ(Plain(v, prec, ' '), " 1234567");
  EXPECT_EQ(Plain(v, prec, 0), "1234567");
  v.setHeader(0);
  EXPECT_EQ(Plain(v, prec, ' '), " 0");
}

TEST(RealTextCases, ANumberLongerThanTheLimitIsRefused) {
  std::vector<uint8_t> buf(2 * 1024, 0x99);   // 1,023 words: what a header can claim
  ValueRef v(buf.data());
  Precision prec;
  for (uint16_t header : {uint16_t(kMaxWords + 1), uint16_t(kRealBit | 1023)}) {
    v.setHeader(header);
    char out[kNumberTextCapacity];
    EXPECT_EQ(test::ErrorOf([&] { PlainNumberText(v, prec, ' ', out); }),
              int(ErrorCode::IllegalParameter));
  }
}

}  // namespace
}  // namespace kalmir
