// Rational arithmetic: the documented cases, random sums, differences,
// products and quotients against GMP's mpq, and operands near the 540-word
// limit, where the documented intermediate products (computed with GMP)
// decide whether the result is "Overflow".
#include "arith/numeric.h"
#include "arith/rational.h"

#include "arith_numeric_test_util.h"

namespace kalmir {
namespace {

using test::ErrorOf;
using test::FromQ;
using test::Q;
using test::ToQ;
using test::Words;
using test::Z;
using W = std::vector<uint16_t>;

constexpr int kOverflow = int(ErrorCode::Overflow);

enum class Op { Add, Sub, Mul, Div };
const char* Name(Op op) {
  switch (op) {
    case Op::Add: return "+";
    case Op::Sub: return "-";
    case Op::Mul: return "*";
    default: return "//";
  }
}

struct Rational : ::testing::Test {
  test::Machine m;
  ValueRef a, b;
  void SetUp() override {
    a = m.Push();
    b = m.Push();
  }
  int Apply(Op op, const Q& x, const Q& y) {
    FromQ(a, x);
    FromQ(b, y);
    return ErrorOf([&] {
      switch (op) {
        case Op::Add: return NumAdd(m.ar, a, b);
        case Op::Sub: return NumSub(m.ar, a, b);
        case Op::Mul: return NumMul(m.ar, a, b);
        case Op::Div: return NumRdiv(m.ar, a, b);
      }
    });
  }
};

Q Exact(Op op, const Q& x, const Q& y) {
  Q r;
  switch (op) {
    case Op::Add: mpq_add(r.q, x.q, y.q); break;
    case Op::Sub: mpq_sub(r.q, x.q, y.q); break;
    case Op::Mul: mpq_mul(r.q, x.q, y.q); break;
    case Op::Div: mpq_div(r.q, x.q, y.q); break;
  }
  return r;
}

TEST_F(Rational, DocumentedCases) {
  struct Case { Op op; long xn, xd, yn, yd; W want; } cases[] = {
      {Op::Add, 1, 2, 1, 3, {0x1004, 1, 5, 1, 6}},
      {Op::Add, 1, 6, 1, 3, {0x1004, 1, 1, 1, 2}},      // g = 3, g2 = 3
      {Op::Sub, 1, 3, 1, 3, {0x0000}},
      {Op::Div, 2, 1, 4, 1, {0x1004, 1, 1, 1, 2}},
      {Op::Div, 4, 1, -6, 1, {0x1004, 0x8001, 2, 1, 3}},
      {Op::Mul, 2, 3, 3, 2, {0x0001, 1}},
      {Op::Mul, 1, 2, 2, 1, {0x0001, 1}},
      {Op::Div, 6, 1, 3, 1, {0x0001, 2}},
      {Op::Div, 0, 1, 7, 1, {0x0000}},
      {Op::Add, 1, 2, 1, 2, {0x0001, 1}},
      {Op::Sub, 3, 1, 1, 3, {0x1004, 1, 8, 1, 3}},      // integer minus rational
      {Op::Sub, 1, 3, 3, 1, {0x1004, 0x8001, 8, 1, 3}},
      {Op::Mul, -4, 1, 3, 8, {0x1004, 0x8001, 3, 1, 2}}, // g = gcd(n, d)
      {Op::Div, 3, 4, -9, 1, {0x1004, 0x8001, 1, 1, 12}},
      {Op::Div, -9, 1, 3, 4, {0x8001, 12}},
      {Op::Div, 2, 3, -4, 9, {0x1004, 0x8001, 3, 1, 2}},
  };
  for (auto& c : cases) {
    Q x(c.xn, c.xd), y(c.yn, c.yd);
    ASSERT_EQ(Apply(c.op, x, y), 0) << Str(x) << Name(c.op) << Str(y);
    EXPECT_EQ(Words(a), c.want) << Str(x) << Name(c.op) << Str(y);
  }
}

TEST_F(Rational, DivisionByZero) {
  constexpr int kDivZero = int(ErrorCode::DivisionByZero);
  EXPECT_EQ(Apply(Op::Div, Q(1, 3), Q(0, 1)), kDivZero);
  EXPECT_EQ(Apply(Op::Div, Q(5, 1), Q(0, 1)), kDivZero);
  EXPECT_EQ(Apply(Op::Div, Q(0, 1), Q(0, 1)), kDivZero);
}

// Random operands with numerators and denominators of up to 130 words.
TEST_F(Rational, RandomAgainstMpq) {
  std::mt19937_64 rng(11);
  auto randomQ = [&](size_t maxWords) {
    Z n = test::MakeSigned(rng, 1 + rng() % maxWords, test::PickShape(rng), rng() & 1);
    Z d = rng() % 5 == 0 ? Z(1)
                         : test::MakeMagnitude(rng, 1 + rng() % maxWords, test::PickShape(rng));
    // Shared factors make the gcd shortcuts do real work.
    if (rng() % 3 == 0) {
      Z f = test::MakeMagnitude(rng, 1 + rng() % 4, test::Shape::Random);
      mpz_mul(d.z, d.z, f.z);
    }
    return Q(n, d);
  };
  for (int t = 0; t < 2000; ++t) {
    size_t maxWords = t < 1000 ? 4 : 130;
    Q x = randomQ(maxWords), y = randomQ(maxWords);
    if (t % 7 == 0) y = Q(y.den(), Z(1 + rng() % 1000));  // integer and small operands
    Op op = Op(t % 4);
    if (op == Op::Div && mpq_sgn(y.q) == 0) continue;
    ASSERT_EQ(Apply(op, x, y), 0) << Str(x) << Name(op) << Str(y);
    Q got = ToQ(a), want = Exact(op, x, y);
    ASSERT_TRUE(got == want) << Str(x) << Name(op) << Str(y) << " gave " << Str(got);
  }
}

// The documented steps for a/b op c/d, evaluated with GMP: true when a
// product or sum passes 540 words or the result does not fit.
struct Steps {
  bool overflow = false;
  void Check(const Z& v) {
    if (v.words() > kMaxWords) overflow = true;
  }
  Z Mul(const Z& x, const Z& y) {
    Z r;
    mpz_mul(r.z, x.z, y.z);
    Check(r);
    return r;
  }
  Z Add(const Z& x, const Z& y) {
    Z r;
    mpz_add(r.z, x.z, y.z);
    Check(r);
    return r;
  }
  void Result(const Q& r) {
    if (mpz_cmp_ui(mpq_denref(r.q), 1) != 0 &&
        2 + r.num().words() + r.den().words() > kMaxWords)
      overflow = true;
  }
};

bool PredictOverflow(Op op, const Q& x, const Q& y) {
  Steps s;
  Z a = x.num(), b = x.den(), c = y.num(), d = y.den();
  bool xw = mpz_cmp_ui(b.z, 1) == 0, yw = mpz_cmp_ui(d.z, 1) == 0;
  Z g, q1, q2;
  if (op == Op::Sub) mpz_neg(c.z, c.z);
  switch (op) {
    case Op::Add:
    case Op::Sub:
      if (xw) {
        s.Add(s.Mul(a, d), c);
      } else if (yw) {
        s.Add(s.Mul(c, b), a);
      } else {
        mpz_gcd(g.z, b.z, d.z);
        mpz_divexact(q1.z, b.z, g.z);
        mpz_divexact(q2.z, d.z, g.z);
        s.Add(s.Mul(a, q2), s.Mul(c, q1));
        s.Mul(q1, q2);
        // den * (g / g2) is a factor of b d / g, which cannot exceed the result check.
      }
      break;
    case Op::Mul:
      if (xw || yw) {
        const Z& n = xw ? a : c;
        const Z& num = xw ? c : a;
        const Z& den = xw ? d : b;
        mpz_gcd(g.z, n.z, den.z);
        mpz_divexact(q1.z, n.z, g.z);
        s.Mul(q1, num);
      } else {
        s.Mul(a, c);
        s.Mul(b, d);
      }
      break;
    case Op::Div:
      if (!xw && !yw) {
        s.Mul(a, d);
        s.Mul(b, c);
      } else if (yw && !xw) {
        mpz_gcd(g.z, a.z, c.z);
        mpz_divexact(q1.z, c.z, g.z);
        s.Mul(b, q1);
      } else if (xw && !yw) {
        mpz_gcd(g.z, a.z, c.z);
        mpz_divexact(q1.z, a.z, g.z);
        s.Mul(q1, d);
      }
      break;
  }
  if (!s.overflow) s.Result(Exact(op, x, y));
  return s.overflow;
}

TEST_F(Rational, NearTheWordLimit) {
  std::mt19937_64 rng(29);
  int overflows = 0, fits = 0;
  for (int t = 0; t < 800; ++t) {
    Op op = Op(t % 4);
    // Parts of 60..275 words: products and results straddle 540 words.
    auto part = [&] { return test::MakeMagnitude(rng, 60 + rng() % 216, test::PickShape(rng)); };
    Z n1 = part(), d1 = part(), n2 = part(), d2 = part();
    if (rng() & 1) mpz_neg(n1.z, n1.z);
    if (t % 5 == 0) d2 = Z(1);
    Q x(n1, d1), y(n2, d2);
    if (2 + x.num().words() + x.den().words() > kMaxWords) continue;
    if (2 + y.num().words() + y.den().words() > kMaxWords) continue;
    bool expectOverflow = PredictOverflow(op, x, y);
    int err = Apply(op, x, y);
    if (expectOverflow) {
      ++overflows;
      ASSERT_EQ(err, kOverflow) << Str(x) << Name(op) << Str(y);
    } else {
      ++fits;
      ASSERT_EQ(err, 0) << Str(x) << Name(op) << Str(y);
      ASSERT_TRUE(ToQ(a) == Exact(op, x, y)) << Str(x) << Name(op) << Str(y);
    }
  }
  EXPECT_GT(overflows, 50);  // both outcomes are exercised
  EXPECT_GT(fits, 50);
}

// Sums where one side has a numerator and denominator of at most four
// words (s + 1//k in a loop), both orders, up to the word limit.
TEST_F(Rational, SumsWithASmallSide) {
  std::mt19937_64 rng(31);
  int overflows = 0;
  for (int t = 0; t < 1500; ++t) {
    // Half of the cases fill the 540 words with both parts.
    size_t total = t % 2 ? 528 + rng() % 10 : 2 + rng() % 80;
    size_t nw = 1 + rng() % (total - 1);
    Z n = test::MakeSigned(rng, nw, test::PickShape(rng), rng() & 1);
    Z d = test::MakeMagnitude(rng, total - nw, test::PickShape(rng));
    // Denominators rich in small factors, as in harmonic sums.
    for (unsigned f : {2u, 3u, 5u, 7u, 12u})
      if (rng() % 2) mpz_mul_ui(d.z, d.z, f);
    Z c = test::MakeSigned(rng, 1 + rng() % 4, test::PickShape(rng), rng() & 1);
    Z k(long(1 + rng() % (t % 3 ? 5000 : 0xFFFFFFFF)));
    if (t % 5 == 0) k = test::MakeMagnitude(rng, 1 + rng() % 4, test::Shape::Random);
    Q big(n, d), small(c, k);
    if (2 + big.num().words() + big.den().words() > kMaxWords) continue;
    if (mpz_cmp_ui(small.den().z, 1) == 0 || mpz_cmp_ui(big.den().z, 1) == 0) continue;
    Op op = t % 4 < 2 ? Op::Add : Op::Sub;
    bool smallFirst = t % 4 == 1 || t % 4 == 3;
    const Q& x = smallFirst ? small : big;
    const Q& y = smallFirst ? big : small;
    int err = Apply(op, x, y);
    if (PredictOverflow(op, x, y)) {
      ++overflows;
      ASSERT_EQ(err, kOverflow) << Str(x) << Name(op) << Str(y);
      continue;
    }
    ASSERT_EQ(err, 0) << Str(x) << Name(op) << Str(y);
    ASSERT_TRUE(ToQ(a) == Exact(op, x, y)) << Str(x) << Name(op) << Str(y);
  }
  EXPECT_GT(overflows, 100);
}

TEST_F(Rational, ProductOverflowsBeforeReduction) {
  // (2^4328 / 3) * (5^1862 / 2^3184): the numerator product has 542 words, so
  // "Overflow", although the reduced result 2^1144 5^1862 / 3 would fit.
  Z n, c, d;
  mpz_ui_pow_ui(n.z, 2, 16 * 270 + 8);  // 271 words
  mpz_ui_pow_ui(c.z, 5, 1862);          // 271 words
  mpz_ui_pow_ui(d.z, 2, 16 * 199);      // 200 words
  EXPECT_EQ(Apply(Op::Mul, Q(n, Z(3)), Q(c, d)), kOverflow);
  // With a numerator two words shorter the product has 539 words and reduces.
  mpz_tdiv_q_2exp(n.z, n.z, 32);
  Q x(n, Z(3)), y(c, d);
  ASSERT_EQ(Apply(Op::Mul, x, y), 0);
  EXPECT_TRUE(ToQ(a) == Exact(Op::Mul, x, y));
}

TEST_F(Rational, MakeRationalLimit) {
  // 2 headers + 269 + 269 words = 540 fit; one word more does not.
  Z n, d;
  mpz_ui_pow_ui(n.z, 2, 16 * 268);      // 269 words
  mpz_ui_pow_ui(d.z, 3, 2720);  // 270 words, cut to 269 below
  while (d.words() > 269) mpz_tdiv_q_ui(d.z, d.z, 3);
  ValueRef num = m.Push(), den = m.Push();
  test::FromZ(num, n);
  test::FromZ(den, d);
  EXPECT_EQ(ErrorOf([&] { MakeRational(a, num, den); }), 0);
  EXPECT_EQ(a.len(), 540);
  mpz_mul_2exp(n.z, n.z, 16);
  test::FromZ(num, n);
  EXPECT_EQ(ErrorOf([&] { MakeRational(a, num, den); }), kOverflow);
}

TEST_F(Rational, NeedsFreeSlots) {
  constexpr int kFull = int(ErrorCode::CalcStackFull);
  m.calc.limit = uint16_t(m.calc.top - mm::kSlotBytes);  // one free slot
  EXPECT_EQ(Apply(Op::Mul, Q(1, 2), Q(1, 3)), kFull);
  EXPECT_EQ(Apply(Op::Div, Q(1, 2), Q(1, 3)), kFull);
  m.calc.limit = uint16_t(m.calc.top - 2 * mm::kSlotBytes);
  EXPECT_EQ(Apply(Op::Mul, Q(1, 2), Q(1, 3)), 0);
  EXPECT_EQ(Apply(Op::Add, Q(1, 2), Q(1, 3)), kFull);
  m.calc.limit = uint16_t(m.calc.top - 3 * mm::kSlotBytes);
  EXPECT_EQ(Apply(Op::Add, Q(1, 2), Q(1, 3)), 0);
}

}  // namespace
}  // namespace kalmir
