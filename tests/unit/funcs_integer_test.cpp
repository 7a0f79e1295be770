// isqrt(, factorial(, combi(, odd(, even(, alen(, gcd(, lcm(, max( and min(
// against GMP.
#include <random>

#include "funcs_test_util.h"

namespace kalmir::testing {
namespace {

using test::Z;

// Evaluates integer functions from source text and compares the results with GMP, first on
// hand-picked edge cases and then, for most functions, on random operands. Random supplies the
// operands, Lit turns them into literals, and EvalZ or EvalLong returns the value. isqrt and alen
// also leave a remainder that Res reads, so Res has to be checked before the next evaluation. The
// fixed seed belongs to the fixture, so no test's operands depend on which tests ran before it.
class IntegerFunctionsTest : public FuncsTest {
 protected:
  std::mt19937_64 rng{77};
  Z Random(size_t maxWords, bool negative = false) {
    return test::MakeSigned(rng, 1 + rng() % maxWords, test::PickShape(rng), negative);
  }
};

// 7/2 and -7/2 as rationals: numerator and denominator as complete values.
const std::vector<uint16_t> kSevenHalves = {0x1004, 0x0001, 7, 0x0001, 2};
// The sign bit 0x8000 sits on the numerator's own header, and the 4 in 0x1004 counts the words
// after the first.
const std::vector<uint16_t> kMinusSevenHalves = {0x1004, 0x8001, 7, 0x0001, 2};

TEST_F(IntegerFunctionsTest, IsqrtWithRemainderInRes) {
  EXPECT_EQ(EvalLong("isqrt(99)"), 9);
  EXPECT_EQ(mpz_get_si(Res().z), 18);
  EXPECT_EQ(EvalLong("isqrt(100)"), 10);
  EXPECT_EQ(mpz_get_si(Res().z), 0);
  EXPECT_EQ(EvalLong("isqrt(0)"), 0);
  EXPECT_EQ(mpz_get_si(Res().z), 0);
  // A fraction is cut off before the root is taken: 2.7 becomes 2, with root 1 and remainder 2 - 1
  // = 1.
  EXPECT_EQ(EvalLong("isqr(2.7)"), 1);
  EXPECT_EQ(mpz_get_si(Res().z), 1);
  EXPECT_EQ(mpz_get_si(test::ToZ(EvalOn("isqrt(", kSevenHalves, ")")).z), 1);  // isqrt(3)
  EXPECT_EQ(mpz_get_si(Res().z), 2);
  for (const char* bad : {"isqrt(-1)", "isqrt(-2.5)", "isqrt(#i)", "isqrt(\"a\")"})
    EXPECT_EQ(EvalError(bad), Err(ErrorCode::IllegalParameter)) << bad;
  EXPECT_EQ(EvalOnError("isqrt(", kMinusSevenHalves, ")"), Err(ErrorCode::IllegalParameter));
  for (int i = 0; i < 3000; ++i) {
    Z n = Random(i < 2900 ? 20 : 540), r, rem;
    // Every fifth operand becomes a square less 0, 1 or 2, since a root that is off by one shows
    // up right at and below a square.
    if (i % 5 == 0) mpz_mul(n.z, n.z, n.z), mpz_sub_ui(n.z, n.z, rng() % 3);
    // Squaring can double the length, so operands beyond 540 words are passed over.
    if (n.words() > 540) continue;
    mpz_sqrtrem(r.z, rem.z, n.z);
    ASSERT_TRUE(EvalZ("isqrt(" + Lit(n) + ")") == r) << Lit(n);
    ASSERT_TRUE(Res() == rem) << Lit(n);
  }
}

TEST_F(IntegerFunctionsTest, FactorialUpToTheSlot) {
  for (unsigned n = 0; n <= 1014; ++n) {
    Z f;
    mpz_fac_ui(f.z, n);
    ASSERT_TRUE(EvalZ("factorial(" + Lit(n) + ")") == f) << n;
  }
  EXPECT_EQ(Eval("factorial(1011)").len(), 540);
  EXPECT_EQ(Eval("!(1012)").len(), 541);  // past the calculation limit, within the slot
  EXPECT_EQ(Eval("factorial(1014)").len(), 542);
  // 1015 is refused as a parameter, not reported as an overflow. 65536 has a low word of 0, so a
  // check of that word alone would accept it as 0!.
  for (const char* bad : {"factorial(1015)", "factorial(-1)", "factorial(2.5)", "factorial(65536)"})
    EXPECT_EQ(EvalError(bad), Err(ErrorCode::IllegalParameter)) << bad;
}

TEST_F(IntegerFunctionsTest, CombiAndItsLimits) {
  EXPECT_EQ(EvalLong("combi(5,2)"), 10);
  EXPECT_EQ(EvalLong("comb(5,0)"), 1);
  EXPECT_EQ(EvalLong("combi(5,5)"), 1);
  EXPECT_EQ(EvalLong("combi(0,0)"), 1);
  EXPECT_EQ(EvalLong("combi(65535,1)"), 65535);
  for (const char* bad : {"combi(2,5)", "combi(-5,2)", "combi(5,-2)", "combi(65536,2)",
                          "combi(5.5,2)"})
    EXPECT_EQ(EvalError(bad), Err(ErrorCode::IllegalParameter)) << bad;
  EXPECT_EQ(EvalError("combi(5)"), Err(ErrorCode::SyntaxError));
  EXPECT_EQ(EvalError("combi(3000,1015)"), Err(ErrorCode::Overflow));  // k > 1014
  for (int i = 0; i < 1500; ++i) {
    unsigned n = i < 700 ? unsigned(rng() % 2000) : unsigned(rng() % 65536);
    unsigned r = n ? unsigned(rng() % (n + 1)) : 0;
    // Every third case keeps r below 1100, so that k often falls on either side of the 1014 limit
    // even when n is large.
    if (i % 3 == 0 && n > 0) r = std::min<unsigned>(n, unsigned(rng() % 1100));
    unsigned k = std::min(r, n - r);
    // Overflow is decided by the product (n-k+1)...n before the division by k!, not by the result.
    // combi(2000,1000) would fit in 125 words, but its product needs about 658, so Overflow is
    // expected. The product only grows, so the loop may stop as soon as it passes 540 words.
    Z numerator(1), c;
    for (unsigned j = n - k + 1; j <= n && k > 0 && numerator.words() <= 540; ++j)
      mpz_mul_ui(numerator.z, numerator.z, j);
    std::string e = "combi(" + Lit(n) + "," + Lit(r) + ")";
    if (k > 1014 || numerator.words() > 540) {
      ASSERT_EQ(EvalError(e), Err(ErrorCode::Overflow)) << e;
    } else {
      mpz_bin_uiui(c.z, n, r);
      ASSERT_TRUE(EvalZ(e) == c) << e;
    }
  }
}

TEST_F(IntegerFunctionsTest, OddAndEven) {
  struct Case { const char* n; long odd; };
  for (Case c : {Case{"0", 0}, {"1", 1}, {"-1", 1}, {"2", 0}, {"-4", 0}, {"65535", 1},
                 {"65536", 0}, {"2^100+1", 1}, {"-(2^100)", 0}}) {
    EXPECT_EQ(EvalLong(std::string("odd(") + c.n + ")"), c.odd) << c.n;
    EXPECT_EQ(EvalLong(std::string("even(") + c.n + ")"), 1 - c.odd) << c.n;
  }
  // The type decides, not the value: 2.0 is refused although it is whole.
  for (const char* bad : {"odd(2.0)", "even(1.5)", "odd(\"a\")", "even(#i)"})
    EXPECT_EQ(EvalError(bad), Err(ErrorCode::IllegalParameter)) << bad;
  EXPECT_EQ(EvalOnError("odd(", kSevenHalves, ")"), Err(ErrorCode::IllegalParameter));
}

TEST_F(IntegerFunctionsTest, AlenCountsDigitsAndLeavesTheLastRemainder) {
  EXPECT_EQ(EvalLong("alen(0)"), 1);
  EXPECT_EQ(EvalLong("alen(9)"), 1);
  EXPECT_EQ(EvalLong("alen(10)"), 2);
  EXPECT_EQ(EvalLong("alen(99999)"), 5);
  EXPECT_EQ(EvalLong("alen(65535)"), 5);
  // Sign and fraction do not count, which leaves 123; 0.5 below becomes 0, which has one digit.
  EXPECT_EQ(EvalLong("alen(-123.9)"), 3);
  EXPECT_EQ(EvalLong("alen(0.5)"), 1);
  EXPECT_EQ(EvalOnError("alen(", kSevenHalves, ")"), Err(ErrorCode::IllegalParameter));
  EXPECT_EQ(EvalError("alen(\"abc\")"), Err(ErrorCode::IllegalParameter));
  for (int i = 0; i < 2000; ++i) {
    Z n = Random(i < 1900 ? 12 : 540, rng() & 1);
    std::string digits = Lit(n);
    size_t count = digits.size() - (digits[0] == '-');
    // The last remainder of the divisions by 10000 while more than a word is left.
    Z m, q, r;
    mpz_abs(m.z, n.z);
    bool divided = false;
    // For 123456789 one division leaves 12345 and remainder 6789; 12345 fits a word, so the loop
    // ends and 6789 is expected in Res.
    while (mpz_cmp_ui(m.z, 65535) > 0) {
      mpz_fdiv_qr_ui(q.z, r.z, m.z, 10000);
      mpz_set(m.z, q.z);
      divided = true;
    }
    // A known value goes in first, because an operand that fits a word is never divided and must
    // leave Res as it was.
    SetSmallInt(I.res(), 4321);
    ASSERT_EQ(EvalLong("alen(" + digits + ")"), long(count)) << digits;
    ASSERT_EQ(mpz_get_si(Res().z), divided ? mpz_get_si(r.z) : 4321) << digits;
  }
}

TEST_F(IntegerFunctionsTest, GcdAndLcmOfSeveralIntegers) {
  EXPECT_EQ(EvalLong("gcd(12,-18)"), 6);
  EXPECT_EQ(EvalLong("gcd(0,-5)"), 5);
  EXPECT_EQ(EvalLong("gcd(0,0)"), 0);
  EXPECT_EQ(EvalLong("gcd(4,6,9)"), 1);
  EXPECT_EQ(EvalLong("gcd(-12,-18,-30)"), 6);
  EXPECT_EQ(EvalLong("lcm(4,6)"), 12);
  // The result takes the sign of the product of the two operands, so two negatives give 12 again.
  EXPECT_EQ(EvalLong("lcm(-4,6)"), -12);
  EXPECT_EQ(EvalLong("lcm(-4,-6)"), 12);
  EXPECT_EQ(EvalLong("lcm(0,5)"), 0);
  EXPECT_EQ(EvalLong("lcm(2,3,4,5)"), 60);
  for (const char* bad : {"gcd(2.5,3)", "gcd(4,\"a\")", "lcm(4,1.5)"})
    EXPECT_EQ(EvalError(bad), Err(ErrorCode::IllegalParameter)) << bad;
  // A single argument is a syntax error, as all four functions need at least two.
  for (const char* bad : {"gcd(4)", "lcm(4)", "gcd(4;6)", "gcd(4,6", "max(3)", "min(3,4"})
    EXPECT_EQ(EvalError(bad), Err(ErrorCode::SyntaxError)) << bad;
  for (int i = 0; i < 2000; ++i) {
    size_t w = i < 1800 ? 8 : 120;
    Z a = Random(w, rng() & 1), b = Random(w, rng() & 1), c = Random(w, rng() & 1), g, l;
    // A shared factor of up to three words keeps the gcd of a and b from being mostly trivial.
    Z common = Random(3);
    mpz_mul(a.z, a.z, common.z);
    mpz_mul(b.z, b.z, common.z);
    mpz_gcd(g.z, a.z, b.z);
    mpz_gcd(g.z, g.z, c.z);
    ASSERT_TRUE(EvalZ("gcd(" + Lit(a) + "," + Lit(b) + "," + Lit(c) + ")") == g);
    mpz_lcm(l.z, a.z, b.z);
    // mpz_lcm never returns a negative number, so the expected sign is put on here.
    if (mpz_sgn(a.z) * mpz_sgn(b.z) < 0) mpz_neg(l.z, l.z);
    if (l.words() <= 540) ASSERT_TRUE(EvalZ("lcm(" + Lit(a) + "," + Lit(b) + ")") == l);
  }
}

TEST_F(IntegerFunctionsTest, MaxAndMin) {
  EXPECT_EQ(EvalLong("max(3,7,5)"), 7);
  EXPECT_EQ(EvalLong("min(3,7,5)"), 3);
  EXPECT_EQ(EvalLong("max(-3,-7)"), -3);
  Z big;
  mpz_ui_pow_ui(big.z, 2, 100);
  // 2^100 and -2^100 have the same magnitude, so only a comparison that heeds the sign orders
  // them.
  EXPECT_TRUE(EvalZ("max(5,2^100,-2^100)") == big);
  mpz_neg(big.z, big.z);
  EXPECT_TRUE(EvalZ("min(5,2^100,-2^100)") == big);
  // Strings compare from the left, and a prefix ranks below its extension: "ab" is less than
  // "abc".
  EXPECT_EQ(EvalString("max(\"abc\",\"abd\",\"ab\")"), "abd");
  EXPECT_EQ(EvalString("min(\"abc\",\"abd\",\"ab\")"), "ab");
  EXPECT_EQ(EvalError("max(1,\"a\")"), Err(ErrorCode::IllegalParameter));
  EXPECT_EQ(EvalError("min(#i,1)"), Err(ErrorCode::IllegalParameter));
}

}  // namespace
}  // namespace kalmir::testing
