// Integer powers: the documented cases, exact reciprocals in rational normal
// form, exponents of several words, the 540-word limit, and random powers
// against GMP.
#include "arith/integer.h"

#include "arith_test_util.h"

namespace kalmir {
namespace {

using test::ErrorOf;
using test::FromZ;
using test::Machine;
using test::SetWords;
using test::ToZ;
using test::Words;
using test::Z;

using W = std::vector<uint16_t>;

constexpr int kOverflow = int(ErrorCode::Overflow);
constexpr int kIllegal = int(ErrorCode::IllegalParameter);

// Writes the rational n/d (d >= 2, coprime, sign on n) in its layout.
void SetRational(ValueRef v, long n, long d) {
  ValueRef num(v.data());
  FromZ(num, Z(n));
  FromZ(num.next(), Z(d));
  v.setHeader(uint16_t(kTypeRational | (num.sizeWords() + num.next().sizeWords())));
}

struct Power : ::testing::Test {
  Machine m;
  ValueRef a, e;
  void SetUp() override {
    a = m.Push();
    e = m.Push();
  }
  // Raises the integer x to the integer k; returns the error code.
  int Pow(const Z& x, const Z& k) {
    FromZ(a, x);
    FromZ(e, k);
    return ErrorOf([&] { IntPower(m.ar, a, e); });
  }
  int RaiseRational(long n, long d, long k) {
    SetRational(a, n, d);
    FromZ(e, Z(k));
    return ErrorOf([&] { IntPower(m.ar, a, e); });
  }
};

TEST_F(Power, DocumentedCases) {
  struct Case { long x, k; W want; } cases[] = {
      {0, 0, {0x0001, 1}},
      {0, 5, {0x0000}},
      {0, -1, {0x0000}},  // the base is tested before the exponent's sign
      {5, 0, {0x0001, 1}},
      {-2, 3, {0x8001, 8}},
      {2, -1, {0x1004, 0x0001, 0x0001, 0x0001, 0x0002}},
      {-2, -3, {0x1004, 0x8001, 0x0001, 0x0001, 0x0008}},
      {1, -5, {0x0001, 1}},
      {-1, -5, {0x8001, 1}},
      {-1, 4, {0x0001, 1}},
      {65536, 1, {0x0002, 0, 1}},
      {256, 2, {0x0002, 0, 1}},
  };
  for (auto& c : cases) {
    ASSERT_EQ(Pow(Z(c.x), Z(c.k)), 0) << c.x << "^" << c.k;
    EXPECT_EQ(Words(a), c.want) << c.x << "^" << c.k;
  }
}

TEST_F(Power, RationalBases) {
  struct Case { long n, d, k; W want; } cases[] = {
      {2, 3, 2, {0x1004, 0x0001, 4, 0x0001, 9}},
      {2, 3, -2, {0x1004, 0x0001, 9, 0x0001, 4}},
      {-2, 3, -3, {0x1004, 0x8001, 27, 0x0001, 8}},
      {-2, 3, 3, {0x1004, 0x8001, 8, 0x0001, 27}},
      {1, 3, -2, {0x0001, 9}},   // the reciprocal is an integer
      {-1, 3, -3, {0x8001, 27}},
      {5, 7, 1, {0x1004, 0x0001, 5, 0x0001, 7}},
      {5, 7, 0, {0x0001, 1}},
  };
  for (auto& c : cases) {
    ASSERT_EQ(RaiseRational(c.n, c.d, c.k), 0) << c.n << "/" << c.d << "^" << c.k;
    EXPECT_EQ(Words(a), c.want) << c.n << "/" << c.d << "^" << c.k;
  }
}

TEST_F(Power, LongExponents) {
  Z big(65536), bigOdd(65537), negBig(-65536);
  EXPECT_EQ(Pow(Z(-1), big), 0);
  EXPECT_EQ(Words(a), (W{0x0001, 1}));
  EXPECT_EQ(Pow(Z(-1), bigOdd), 0);
  EXPECT_EQ(Words(a), (W{0x8001, 1}));
  EXPECT_EQ(Pow(Z(2), big), kOverflow);
  EXPECT_EQ(Pow(Z(2), negBig), 0);  // 1/2 to a two-word power: below 1, so 0
  EXPECT_EQ(a.header(), 0);
  SetRational(a, 1, 2);
  FromZ(e, big);
  IntPower(m.ar, a, e);
  EXPECT_EQ(a.header(), 0);
  SetRational(a, -3, 2);
  FromZ(e, bigOdd);
  EXPECT_EQ(ErrorOf([&] { IntPower(m.ar, a, e); }), kOverflow);
}

TEST_F(Power, WordLimit) {
  EXPECT_EQ(Pow(Z(2), Z(8639)), 0);  // 8,640 bits: exactly 540 words
  EXPECT_EQ(a.len(), 540);
  EXPECT_EQ(Pow(Z(2), Z(8640)), kOverflow);
  EXPECT_EQ(Pow(Z(-65535), Z(540)), 0);
  EXPECT_EQ(Pow(Z(65536), Z(540)), kOverflow);
  // A rational's two parts and their headers share the 540 words:
  // 1/2^8591 needs 2 + 1 + 537 words, 1/2^8592 one more.
  EXPECT_EQ(RaiseRational(1, 2, 8591), 0);
  EXPECT_EQ(a.len(), 540);
  EXPECT_EQ(RaiseRational(1, 2, 8592), kOverflow);
  EXPECT_EQ(Pow(Z(2), Z(-8591)), 0);
  EXPECT_EQ(Pow(Z(2), Z(-8592)), kOverflow);
}

TEST_F(Power, RandomAgainstGmp) {
  std::mt19937_64 rng(5);
  for (int t = 0; t < 400; ++t) {
    size_t n = 1 + rng() % (t < 200 ? 2 : 40);
    Z x = test::MakeSigned(rng, n, test::PickShape(rng), rng() & 1);
    unsigned long k = 2 + rng() % (t < 200 ? 600 : 30);
    Z want;
    mpz_pow_ui(want.z, x.z, k);
    int err = Pow(x, Z(long(k)));
    if (want.words() > 540) {
      ASSERT_EQ(err, kOverflow) << n << "^" << k;
    } else {
      ASSERT_EQ(err, 0) << n << "^" << k;
      ASSERT_EQ(ToZ(a), want) << n << "^" << k;
    }
  }
}

TEST_F(Power, OtherTypes) {
  m.prec.point = 4;
  auto setHalf = [&] { SetWords(a, {0x4004, 0, 0, 0, 0x8000}); };  // 0.5
  setHalf();
  FromZ(e, Z(1));
  IntPower(m.ar, a, e);
  EXPECT_EQ(Words(a), (W{0x4004, 0, 0, 0, 0x8000}));
  setHalf();
  FromZ(e, Z(2));
  IntPower(m.ar, a, e);
  EXPECT_EQ(Words(a), (W{0x4004, 0, 0, 0, 0x4000}));
  setHalf();
  FromZ(e, Z(0));
  IntPower(m.ar, a, e);
  EXPECT_EQ(Words(a), (W{0x0001, 1}));
  setHalf();
  FromZ(e, Z(3));
  EXPECT_EQ(ErrorOf([&] { IntPower(m.ar, a, e); }), 0);  // real bases: real products
  EXPECT_EQ(Words(a), (W{0x4004, 0, 0, 0, 0x2000}));
  FromZ(a, Z(2));
  SetWords(e, {0x4004, 0, 0, 0, 0x8000});  // a real exponent
  EXPECT_EQ(ErrorOf([&] { IntPower(m.ar, a, e); }), kIllegal);
  SetWords(a, {0x8801, 0x0041});  // "A"
  FromZ(e, Z(2));
  EXPECT_EQ(ErrorOf([&] { IntPower(m.ar, a, e); }), kIllegal);
}

TEST_F(Power, NeedsTwoFreeSlots) {
  // Leave exactly one free slot below the exponent's slot.
  m.calc.limit = uint16_t(m.calc.top - mm::kSlotBytes);
  FromZ(a, Z(3));
  FromZ(e, Z(3));
  EXPECT_EQ(ErrorOf([&] { IntPower(m.ar, a, e); }), int(ErrorCode::CalcStackFull));
  m.calc.limit = uint16_t(m.calc.top - 2 * mm::kSlotBytes);
  FromZ(a, Z(3));
  EXPECT_EQ(ErrorOf([&] { IntPower(m.ar, a, e); }), 0);
  EXPECT_EQ(ToZ(a), Z(27));
}

}  // namespace
}  // namespace kalmir
