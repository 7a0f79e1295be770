// Real arithmetic: sums, differences, products and quotients of reals and
// integers at P = 2, 4, 10 and 539 against the exact values of the
// documented truncations (computed with GMP), the conversions of rationals,
// and the documented cases.
#include "arith/numeric.h"
#include "arith/real.h"

#include "arith_numeric_test_util.h"

namespace kalmir {
namespace {

using test::ErrorOf;
using test::FromPlain;
using test::Plain;
using test::SetWords;
using test::ToPlain;
using test::Words;
using test::Z;
using W = std::vector<uint16_t>;

constexpr int kOverflow = int(ErrorCode::Overflow);

enum class Op { Add, Sub, Mul, Div };

struct Real : ::testing::Test {
  test::Machine m;
  ValueRef a, b;
  void SetUp() override {
    a = m.Push();
    b = m.Push();
  }
  int Apply(Op op, const Plain& x, const Plain& y) {
    FromPlain(a, x);
    FromPlain(b, y);
    return ErrorOf([&] {
      switch (op) {
        case Op::Add: return NumAdd(m.ar, a, b);
        case Op::Sub: return NumSub(m.ar, a, b);
        case Op::Mul: return NumMul(m.ar, a, b);
        case Op::Div: return NumDiv(m.ar, a, b);
      }
    });
  }
};

std::optional<Plain> Expected(const test::RealModel& model, Op op, const Plain& x, const Plain& y) {
  switch (op) {
    case Op::Add: return model.Add(x, y);
    case Op::Sub: return model.Add(x, y, true);
    case Op::Mul: return model.Mul(x, y);
    default: return model.Div(x, y);
  }
}

TEST_F(Real, RandomAgainstExactTruncation) {
  std::mt19937_64 rng(3);
  for (size_t point : {2, 4, 10, 539}) {
    m.prec.point = uint16_t(point);
    test::RealModel model{point};
    int overflows = 0, results = 0;
    for (int t = 0; t < 1600; ++t) {
      Op op = Op(t % 4);
      // Magnitudes around P words (about 1) and up to the limit.
      size_t maxWords = t % 3 == 0 ? point + 3 : (t % 3 == 1 ? 2 * point + 4 : kMaxWords);
      if (maxWords > kMaxWords) maxWords = kMaxWords;
      int kinds = t / 4 % 3;  // real op real, integer op real, real op integer
      Plain x = test::RandomPlain(rng, kinds == 1 ? 1 + rng() % 6 : maxWords, kinds != 1);
      Plain y = test::RandomPlain(rng, kinds == 2 ? 1 + rng() % 6 : maxWords, kinds != 2);
      if (t % 8 == 7) x = Plain{Z(), false};
      std::optional<Plain> want = Expected(model, op, x, y);
      int err = Apply(op, x, y);
      if (!want) {
        ++overflows;
        ASSERT_EQ(err, kOverflow) << "P=" << point << " op " << int(op) << " " << Str(x) << " "
                                  << Str(y);
        continue;
      }
      ++results;
      ASSERT_EQ(err, 0) << "P=" << point << " op " << int(op) << " " << Str(x) << " " << Str(y);
      Plain got = ToPlain(a);
      ASSERT_TRUE(got == *want) << "P=" << point << " op " << int(op) << " " << Str(x) << " "
                                << Str(y) << " gave " << Str(got) << " want " << Str(*want);
    }
    EXPECT_GT(results, 800) << point;
    if (point == 539) {
      EXPECT_GT(overflows, 100);
    }
  }
}

TEST_F(Real, IntegerQuotientsAreReal) {
  struct Case { long x, y; uint16_t point; } cases[] = {
      {6, 3, 4}, {1, 3, 4}, {-7, 2, 2}, {7, -3, 10}, {1, 65536, 2}, {-1, 3, 539},
  };
  for (auto& c : cases) {
    m.prec.point = c.point;
    m.res().setHeader(0x0001);  // something nonzero: real division clears it
    m.res().setWord(1, 5);
    ASSERT_EQ(Apply(Op::Div, Plain{Z(c.x), false}, Plain{Z(c.y), false}), 0);
    Z want;
    mpz_tdiv_q(want.z, test::Shift(Z(c.x), c.point).z, Z(c.y).z);
    EXPECT_TRUE(ToPlain(a) == (Plain{want, true})) << c.x << "/" << c.y;
    EXPECT_EQ(m.res().header(), 0);
  }
  // 6/3 is the real 2, 0.5 the real with the top fraction bit.
  m.prec.point = 4;
  Apply(Op::Div, Plain{Z(6), false}, Plain{Z(3), false});
  EXPECT_EQ(Words(a), (W{0x4005, 0, 0, 0, 0, 2}));
  Apply(Op::Div, Plain{Z(1), false}, Plain{Z(2), false});
  EXPECT_EQ(Words(a), (W{0x4004, 0, 0, 0, 0x8000}));
}

TEST_F(Real, DocumentedTruncations) {
  m.prec.point = 4;
  // 1/3 * 3 is a real just below 1.
  ASSERT_EQ(Apply(Op::Div, Plain{Z(1), false}, Plain{Z(3), false}), 0);
  FromPlain(b, Plain{Z(3), false});
  NumMul(m.ar, a, b);
  EXPECT_EQ(Words(a), (W{0x4004, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}));
  // 65536^-4 * 65536^-4 is 0.
  SetWords(a, {0x4001, 1});
  SetWords(b, {0x4001, 1});
  NumMul(m.ar, a, b);
  EXPECT_EQ(a.header(), 0);
  // A difference that cancels is the typeless zero.
  SetWords(a, {0x4004, 0, 0, 0, 0x8000});
  SetWords(b, {0x4004, 0, 0, 0, 0x8000});
  NumSub(m.ar, a, b);
  EXPECT_EQ(a.header(), 0);
  // An integer and a real: 1 + 0.5 = 1.5.
  SetWords(a, {0x0001, 1});
  SetWords(b, {0x4004, 0, 0, 0, 0x8000});
  NumAdd(m.ar, a, b);
  EXPECT_EQ(Words(a), (W{0x4005, 0, 0, 0, 0x8000, 1}));
  EXPECT_EQ(Words(b), (W{0x4004, 0, 0, 0, 0x8000}));  // the right operand is left alone
}

TEST_F(Real, Errors) {
  m.prec.point = 4;
  EXPECT_EQ(Apply(Op::Div, Plain{Z(5), true}, Plain{Z(), false}), int(ErrorCode::DivisionByZero));
  EXPECT_EQ(Apply(Op::Div, Plain{Z(), false}, Plain{Z(), false}), int(ErrorCode::DivisionByZero));
  // An integer of 537 words cannot take 4 fraction words.
  Z big;
  mpz_ui_pow_ui(big.z, 2, 16 * 536);
  EXPECT_EQ(Apply(Op::Add, Plain{big, false}, Plain{Z(1), true}), kOverflow);
  EXPECT_EQ(Apply(Op::Div, Plain{big, false}, Plain{Z(3), false}), kOverflow);
  EXPECT_EQ(Apply(Op::Div, Plain{big, true}, Plain{Z(3), false}), 0);  // real / integer: s = 0
}

TEST_F(Real, RationalsAreDividedOut) {
  m.prec.point = 4;
  // 1//3 + 0.5: the rational becomes trunc(65536^4 / 3), then the exact sum.
  test::FromQ(a, test::Q(1, 3));
  SetWords(b, {0x4004, 0, 0, 0, 0x8000});
  NumAdd(m.ar, a, b);
  EXPECT_EQ(Words(a), (W{0x4004, 0x5555, 0x5555, 0x5555, 0xD555}));
  // 0.5 * (-2//3), the rational on the right.
  SetWords(a, {0x4004, 0, 0, 0, 0x8000});
  test::FromQ(b, test::Q(-2, 3));
  NumMul(m.ar, a, b);
  Z want;
  mpz_tdiv_q(want.z, test::Shift(Z(2), 4).z, Z(3).z);  // |-2/3| as a real
  mpz_tdiv_q_2exp(want.z, want.z, 1);                  // times 0.5
  mpz_neg(want.z, want.z);
  EXPECT_TRUE(ToPlain(a) == (Plain{want, true}));
  // `/` of two rationals divides the reals: (1//3) / (2//3) is trunc(1/3) / trunc(2/3).
  test::FromQ(a, test::Q(1, 3));
  test::FromQ(b, test::Q(2, 3));
  NumDiv(m.ar, a, b);
  Z third, twoThirds, q;
  mpz_tdiv_q(third.z, test::Shift(Z(1), 4).z, Z(3).z);
  mpz_tdiv_q(twoThirds.z, test::Shift(Z(2), 4).z, Z(3).z);
  mpz_tdiv_q(q.z, test::Shift(third, 4).z, twoThirds.z);
  EXPECT_TRUE(ToPlain(a) == (Plain{q, true}));
  // `//` with a real is `/`.
  SetWords(a, {0x0001, 1});
  SetWords(b, {0x4004, 0, 0, 0, 0x8000});
  NumRdiv(m.ar, a, b);
  EXPECT_EQ(Words(a), (W{0x4005, 0, 0, 0, 0, 2}));
}

TEST_F(Real, Powers) {
  m.prec.point = 4;
  auto pow = [&](std::initializer_list<uint16_t> base, long e) {
    SetWords(a, base);
    test::FromZ(b, Z(e));
    return ErrorOf([&] { NumPow(m.ar, a, b); });
  };
  ASSERT_EQ(pow({0x4004, 0, 0, 0, 0x8000}, 3), 0);  // 0.5^3 = 0.125
  EXPECT_EQ(Words(a), (W{0x4004, 0, 0, 0, 0x2000}));
  ASSERT_EQ(pow({0x4005, 0, 0, 0, 0x8000, 1}, 3), 0);  // 1.5^3 = 3.375
  EXPECT_EQ(Words(a), (W{0x4005, 0, 0, 0, 0x6000, 3}));
  ASSERT_EQ(pow({0x4004, 0, 0, 0, 0x8000}, -2), 0);  // 0.5^-2 = 4 as a real
  EXPECT_EQ(Words(a), (W{0x4005, 0, 0, 0, 0, 4}));
  ASSERT_EQ(pow({0x4005, 0, 0, 0, 0, 3}, -1), 0);  // 3.0^-1 = trunc(65536^4 / 3)
  EXPECT_EQ(Words(a), (W{0x4004, 0x5555, 0x5555, 0x5555, 0x5555}));
  ASSERT_EQ(pow({0xC004, 0, 0, 0, 0x8000}, 65537), 0);  // (-0.5)^65537 underflows to 0
  EXPECT_EQ(a.header(), 0);
  // Each step truncates: (1/3 as a real)^2 = trunc(t * t / 65536^4), t = trunc(65536^4 / 3).
  ASSERT_EQ(pow({0x4004, 0x5555, 0x5555, 0x5555, 0x5555}, 3), 0);
  Z t, sq, cube;
  mpz_tdiv_q(t.z, test::Shift(Z(1), 4).z, Z(3).z);
  mpz_mul(sq.z, t.z, t.z);
  sq = test::TruncShift(sq, 4);
  mpz_mul(cube.z, sq.z, t.z);
  cube = test::TruncShift(cube, 4);
  EXPECT_TRUE(ToPlain(a) == (Plain{cube, true}));
  // A rational exponent (real and complex ones go through exp and log, whose
  // tests have the constants area).
  SetWords(a, {0x0001, 2});
  test::FromQ(b, test::Q(1, 2));
  EXPECT_EQ(ErrorOf([&] { NumPow(m.ar, a, b); }), int(ErrorCode::IllegalParameter));
}

}  // namespace
}  // namespace kalmir
