// Ordering and equality of mixed numbers: the documented rules as a table,
// then random pairs against exact comparisons with GMP (an integer aligned P
// words up against a real; cross products for rationals; a rational divided
// out to a truncated real against a real).
#include "arith/integer.h"
#include "arith/numeric.h"

#include "arith_numeric_test_util.h"

namespace kalmir {
namespace {

using test::ErrorOf;
using test::FromPlain;
using test::FromQ;
using test::Plain;
using test::Q;
using test::SetWords;
using test::Z;

constexpr int kEq = kCmpEqual, kGt = kCmpGreater, kLt = kCmpLess;

struct Compare : ::testing::Test {
  test::Machine m;
  ValueRef a, b;
  void SetUp() override {
    m.prec.point = 4;
    a = m.Push();
    b = m.Push();
  }
};

// Values written as word lists (P = 4).
using W = std::vector<uint16_t>;
const W kTwo{0x0001, 2};
const W kTwoReal{0x4005, 0, 0, 0, 0, 2};
const W kHalf{0x4004, 0, 0, 0, 0x8000};
const W kMinusHalf{0xC004, 0, 0, 0, 0x8000};
const W kThirdReal{0x4004, 0x5555, 0x5555, 0x5555, 0x5555};  // trunc(1/3)
const W kThird{0x1004, 1, 1, 1, 3};
const W kMinusThird{0x1004, 0x8001, 1, 1, 3};
const W kSevenHalves{0x1004, 1, 7, 1, 2};
const W kZero{0x0000};
const W kI{0x2003, 0, 1, 1};
const W kIReal{0x2007, 0, 0x4005, 0, 0, 0, 0, 1};

void Put(ValueRef v, const W& w) {
  for (size_t i = 0; i < w.size(); ++i) v.setWord(i, w[i]);
}

TEST_F(Compare, OrderingTable) {
  struct Case { W x, y; int want; } cases[] = {
      {kTwo, kTwoReal, kEq},       {kTwoReal, kTwo, kEq},       {kHalf, kTwo, kLt},
      {kMinusHalf, kZero, kLt},    {kZero, kHalf, kLt},         {kThird, kThirdReal, kEq},
      {kThird, kHalf, kLt},        {kMinusThird, kMinusHalf, kGt}, {kSevenHalves, {0x0001, 3}, kGt},
      {{0x0001, 4}, kSevenHalves, kGt}, {kThird, kMinusThird, kGt}, {kThird, kZero, kGt},
      {kMinusThird, {0x8001, 1}, kGt}, {kSevenHalves, kTwoReal, kGt},
  };
  for (auto& c : cases) {
    Put(a, c.x);
    Put(b, c.y);
    EXPECT_EQ(NumCompare(m.ar, a, b), c.want) << test::Words(a)[0] << " " << test::Words(b)[0];
  }
  Put(a, kI);
  Put(b, kTwo);
  EXPECT_EQ(ErrorOf([&] { NumCompare(m.ar, a, b); }), int(ErrorCode::IllegalParameter));
}

TEST_F(Compare, EqualityTable) {
  struct Case { W x, y; bool want; } cases[] = {
      {kTwo, kTwoReal, true},       {kHalf, kZero, false},  {kThird, kThirdReal, true},
      {kThirdReal, kThird, true},   {kThird, kZero, false}, {kTwo, kSevenHalves, false},
      {kI, kIReal, true},           {kI, kTwo, false},      {kTwoReal, kI, false},
      {kMinusThird, kThirdReal, false},
      {{0x4005, 0, 0, 0, 1, 2}, kTwo, false},  // a fraction bit makes it unequal
  };
  for (auto& c : cases) {
    Put(a, c.x);
    Put(b, c.y);
    EXPECT_EQ(NumEqual(m.ar, a, b), c.want) << test::Words(a)[0] << " " << test::Words(b)[0];
  }
}

TEST_F(Compare, RationalAgainstRealClearsRes) {
  test::FromZ(m.res(), Z(7));
  Put(a, kThird);
  Put(b, kHalf);
  NumCompare(m.ar, a, b);
  EXPECT_EQ(m.res().header(), 0);
}

int Sign(int c) { return c < 0 ? kLt : (c > 0 ? kGt : kEq); }

TEST_F(Compare, RandomAgainstGmp) {
  std::mt19937_64 rng(23);
  for (uint16_t point : {2, 4, 10, 539}) {
    m.prec.point = point;
    for (int t = 0; t < 600; ++t) {
      // Integers and reals of up to 540 words: no comparison overflows.
      Plain x = test::RandomPlain(rng, kMaxWords, true);
      Plain y = test::RandomPlain(rng, kMaxWords, false);
      if (t % 4 == 0) y.m = test::TruncShift(x.m, point);  // equal integer parts
      FromPlain(a, x);
      FromPlain(b, y);
      int want = Sign(mpz_cmp(x.m.z, test::Shift(y.m, point).z));
      ASSERT_EQ(NumCompare(m.ar, a, b), want) << point;
      ASSERT_EQ(NumEqual(m.ar, a, b), want == kEq) << point;
      // Rationals against rationals and integers: a/b against c/d exactly.
      auto randomQ = [&] {
        Z n = test::MakeSigned(rng, 1 + rng() % 260, test::PickShape(rng), rng() & 1);
        Z d = test::MakeMagnitude(rng, 1 + rng() % 8, test::Shape::Random);
        return Q(n, d);
      };
      Q p = randomQ(), q = t % 3 == 0 ? Q(p.num(), Z(1)) : randomQ();
      if (2 + p.num().words() + p.den().words() > kMaxWords) continue;
      FromQ(a, p);
      FromQ(b, q);
      ASSERT_EQ(NumCompare(m.ar, a, b), Sign(mpq_cmp(p.q, q.q)));
      // A rational against a real: trunc(|n| 65536^P / d) with n's sign.
      Z scaled;
      mpz_tdiv_q(scaled.z, test::Shift(p.num(), point).z, p.den().z);
      Plain r = test::RandomPlain(rng, scaled.words() + 1, true);
      if (t % 5 == 0) r.m = scaled;
      if (mpz_sgn(r.m.z) == 0) continue;  // the zero is an integer: compared exactly
      FromQ(a, p);
      FromPlain(b, r);
      if (mpz_cmp_ui(p.den().z, 1) == 0 || scaled.words() > kMaxWords) continue;
      ASSERT_EQ(NumCompare(m.ar, a, b), Sign(mpz_cmp(scaled.z, r.m.z)))
          << point << " " << Str(p) << " " << Str(r) << " " << Str(scaled);
      ASSERT_EQ(NumEqual(m.ar, a, b), mpz_cmp(scaled.z, r.m.z) == 0 && mpz_sgn(r.m.z) != 0);
    }
  }
}

}  // namespace
}  // namespace kalmir
