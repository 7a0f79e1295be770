// The integer kernel on Values: the documented edge cases, then differential
// runs against GMP over every operand length 0..540 words, every sign and
// adversarial shapes.
#include "arith/integer.h"

#include "arith_test_util.h"

namespace kalmir {
namespace {

using test::ErrorOf;
using test::FromZ;
using test::Machine;
using test::Shape;
using test::Str;
using test::ToZ;
using test::Words;
using test::Z;

constexpr int kOverflow = int(ErrorCode::Overflow);
constexpr int kDivZero = int(ErrorCode::DivisionByZero);
constexpr int kMustBeIntBs = int(ErrorCode::MustBeIntegerForBackslash);
constexpr int kIllegal = int(ErrorCode::IllegalParameter);

using BinaryOp = void (*)(Arith&, ValueRef, ValueRef);

// Every test runs once per kernel variant on the same operands.
struct Kernel : ::testing::TestWithParam<KernelVariant> {
  test::KernelVariantScope variant{GetParam()};
  Machine m;
  ValueRef a, b;
  std::mt19937_64 rng{20240611};

  void SetUp() override {
    a = m.Push();
    b = m.Push();
  }
  // Runs op on (x, y); returns the error code (0 if none), the result in *out.
  int Run(BinaryOp op, const Z& x, const Z& y, Z* out) {
    FromZ(a, x);
    FromZ(b, y);
    int e = ErrorOf([&] { op(m.ar, a, b); });
    if (e == 0) *out = ToZ(a);
    return e;
  }
  Z Signed(size_t n, bool neg) { return test::MakeSigned(rng, n, test::PickShape(rng), neg); }
  // IntMod on (x, y) must leave the remainder r in A and in `res`, both
  // normalised (0 as the typeless 0x0000).
  void ExpectMod(const Z& x, const Z& y, const Z& r) {
    Z got;
    ASSERT_EQ(Run(IntMod, x, y, &got), 0) << Str(x) << " @ " << Str(y);
    ASSERT_EQ(got, r) << Str(x) << " @ " << Str(y);
    ASSERT_EQ(Words(a), Words(m.res())) << Str(x) << " @ " << Str(y);
    ASSERT_FALSE(a.negative());
  }
};

// ---- The documented cases ---------------------------------------------------------

TEST_P(Kernel, DivisionTable) {
  struct Case { long a, b, q, r; } cases[] = {
      {-7, 2, -4, 1}, {7, -2, -3, 1}, {-7, -2, 4, 1}, {7, 2, 3, 1}, {6, 3, 2, 0},
      {5, 65536, 0, 5}, {-5, 65536, -1, 65531}, {0, 9, 0, 0}, {-65536, 65536, -1, 0},
      {-1, 0x7FFFFFFFFFFFl, -1, 0x7FFFFFFFFFFEl},
  };
  for (auto& c : cases) {
    Z q;
    ASSERT_EQ(Run(IntDivMod, Z(c.a), Z(c.b), &q), 0) << c.a << " \\ " << c.b;
    EXPECT_EQ(q, Z(c.q)) << c.a << " \\ " << c.b;
    EXPECT_EQ(ToZ(m.res()), Z(c.r)) << c.a << " @ " << c.b;
    EXPECT_FALSE(q == Z(0) && a.header() != 0) << "zero quotient must be 0x0000";
    ExpectMod(Z(c.a), Z(c.b), Z(c.r));
  }
}

TEST_P(Kernel, DivisionErrors) {
  for (BinaryOp op : {IntDivMod, IntMod}) {
    Z q;
    EXPECT_EQ(Run(op, Z(5), Z(0), &q), kDivZero);
    EXPECT_EQ(Run(op, Z(0), Z(0), &q), kDivZero);
    // A real on either side: "Must be integer for \", checked before the zero divisor.
    FromZ(a, Z(3), kRealBit);
    b.setHeader(0);
    EXPECT_EQ(ErrorOf([&] { op(m.ar, a, b); }), kMustBeIntBs);
    FromZ(a, Z(3));
    FromZ(b, Z(1), kRealBit);
    EXPECT_EQ(ErrorOf([&] { op(m.ar, a, b); }), kMustBeIntBs);
    test::SetWords(a, {0x1004, 0x0001, 0x0001, 0x0001, 0x0003});  // 1/3
    FromZ(b, Z(2));
    EXPECT_EQ(ErrorOf([&] { op(m.ar, a, b); }), kMustBeIntBs);
  }
}

TEST_P(Kernel, AdditionGrowthAndLimit) {
  Z r;
  ASSERT_EQ(Run(IntAdd, Z(65535), Z(1), &r), 0);
  EXPECT_EQ(Words(a), (std::vector<uint16_t>{0x0002, 0x0000, 0x0001}));
  ASSERT_EQ(Run(IntSub, Z(5), Z(5), &r), 0);
  EXPECT_EQ(a.header(), 0) << "equal magnitudes give the typeless zero";
  ASSERT_EQ(Run(IntSub, Z(-3), Z(-3), &r), 0);
  EXPECT_EQ(a.header(), 0);
  // 540 words of 0xFFFF plus 1 needs 541 words.
  Z max = test::MakeMagnitude(rng, 540, Shape::AllOnes);
  EXPECT_EQ(Run(IntAdd, max, Z(1), &r), kOverflow);
  EXPECT_EQ(Run(IntSub, Z(-1), max, &r), kOverflow);
  EXPECT_EQ(Run(IntAdd, max, Z(-1), &r), 0);
  FromZ(a, max);
  EXPECT_EQ(ErrorOf([&] { AddWord(a, 1); }), kOverflow);
  FromZ(a, max);
  mpz_neg(max.z, max.z);
  FromZ(a, max);
  EXPECT_EQ(ErrorOf([&] { SubWord(a, 1); }), kOverflow);
}

TEST_P(Kernel, WordHelpers) {
  struct Case { long a; uint16_t w; long plus, minus; } cases[] = {
      {0, 7, 7, -7}, {5, 0, 5, 5}, {-3, 5, 2, -8}, {3, 5, 8, -2}, {-5, 5, 0, -10},
      {65535, 1, 65536, 65534}, {-65536, 1, -65535, -65537}, {0x10000, 0xFFFF, 0x1FFFF, 1},
  };
  for (auto& c : cases) {
    FromZ(a, Z(c.a));
    AddWord(a, c.w);
    EXPECT_EQ(ToZ(a), Z(c.plus)) << c.a << " + " << c.w;
    FromZ(b, Z(c.a));
    SubWord(b, c.w);
    EXPECT_EQ(ToZ(b), Z(c.minus)) << c.a << " - " << c.w;
    if (c.plus == 0) {
      EXPECT_EQ(a.header(), 0);
    }
  }
  // A real keeps its type bit; the sign may change.
  FromZ(a, Z(-1), kRealBit);
  AddWord(a, 3);
  EXPECT_EQ(Words(a), (std::vector<uint16_t>{0x4001, 2}));
  test::SetWords(a, {0x0801, 0x4141});  // a string
  EXPECT_EQ(ErrorOf([&] { AddWord(a, 1); }), kIllegal);
}

TEST_P(Kernel, CompareTable) {
  struct Case { long a, b; int want; } cases[] = {
      {0, 0, kCmpEqual}, {0, 1, kCmpLess}, {0, -1, kCmpGreater}, {-1, 1, kCmpLess},
      {-2, -1, kCmpLess}, {-65536, -65535, kCmpLess}, {65536, 65535, kCmpGreater},
      {0x10001, 0x10002, kCmpLess}, {-0x10001, -0x10002, kCmpGreater}, {7, 7, kCmpEqual},
  };
  for (auto& c : cases) {
    FromZ(a, Z(c.a));
    FromZ(b, Z(c.b));
    EXPECT_EQ(IntCompare(a, b), c.want) << c.a << " vs " << c.b;
  }
}

TEST_P(Kernel, NonPlainOperandsAreIllegal) {
  test::SetWords(a, {0x1004, 0x0001, 0x0001, 0x0001, 0x0003});  // 1/3
  FromZ(b, Z(2));
  EXPECT_EQ(ErrorOf([&] { IntAdd(m.ar, a, b); }), kIllegal);
  EXPECT_EQ(ErrorOf([&] { IntMul(m.ar, b, a); }), kIllegal);
  EXPECT_EQ(ErrorOf([&] { IntSquare(m.ar, a); }), kIllegal);
  EXPECT_EQ(ErrorOf([&] { Gcd(m.ar, b, a); }), kIllegal);
}

// ---- Differential against GMP -----------------------------------------------------

TEST_P(Kernel, AddSubEveryLength) {
  for (size_t la = 0; la <= 540; ++la) {
    for (int k = 0; k < 4; ++k) {
      size_t lb = k == 0 ? la : k == 1 ? rng() % 541 : k == 2 ? (la > 0 ? la - 1 : 0) : rng() % 5;
      Z x = Signed(la, rng() & 1), y = Signed(lb, rng() & 1);
      for (bool sub : {false, true}) {
        Z want, got;
        if (sub) mpz_sub(want.z, x.z, y.z); else mpz_add(want.z, x.z, y.z);
        int e = Run(sub ? IntSub : IntAdd, x, y, &got);
        if (want.words() > 540) {
          EXPECT_EQ(e, kOverflow) << la << " " << lb;
        } else {
          ASSERT_EQ(e, 0) << la << " " << lb;
          ASSERT_EQ(got, want) << (sub ? "sub " : "add ") << la << " " << lb;
        }
      }
    }
  }
}

TEST_P(Kernel, MultiplyLengths) {
  auto check = [&](size_t la, size_t lb) {
    Z x = Signed(la, rng() & 1), y = Signed(lb, rng() & 1), want, got;
    mpz_mul(want.z, x.z, y.z);
    int e = Run(IntMul, x, y, &got);
    if (la + lb > 541 || want.words() > 540) {
      ASSERT_EQ(e, kOverflow) << la << " x " << lb;
    } else {
      ASSERT_EQ(e, 0) << la << " x " << lb;
      ASSERT_EQ(got, want) << la << " x " << lb;
    }
  };
  for (size_t la = 0; la <= 540; ++la) {
    check(la, rng() % (542 - la));          // any length that may fit
    check(la, 541 - la);                    // the sum at the limit
    if (la >= 1) check(la, 542 - la);       // one past: always "Overflow"
    check(la, la <= 270 ? la : 541 - la);   // balanced
  }
  // Karatsuba around the split points, and the 12 x 40 / 200 x 13 shapes.
  for (size_t n : {12, 13, 40, 95, 96, 97, 100, 135, 136, 200, 270}) check(n, n);
  check(12, 40);
  check(200, 13);
  check(13, 200);
}

TEST_P(Kernel, SquareLengths) {
  for (size_t la = 0; la <= 272; ++la) {
    Z x = Signed(la, rng() & 1), want;
    mpz_mul(want.z, x.z, x.z);
    FromZ(a, x);
    int e = ErrorOf([&] { IntSquare(m.ar, a); });
    if (la > 270) {
      ASSERT_EQ(e, kOverflow) << la;
    } else {
      ASSERT_EQ(e, 0) << la;
      ASSERT_EQ(ToZ(a), want) << la;
    }
  }
}

TEST_P(Kernel, DivModEveryLength) {
  for (size_t la = 0; la <= 540; ++la) {
    for (int k = 0; k < 3; ++k) {
      size_t lb = k == 0 ? 1 + rng() % 540 : k == 1 ? 1 + rng() % (la + 1) : (la + 1) / 2 + 1;
      if (lb > 540) lb = 540;
      Shape shape = k == 2 ? Shape::TopHalf : test::PickShape(rng);
      Z x = Signed(la, rng() & 1);
      Z y = test::MakeSigned(rng, lb, shape, rng() & 1);
      Z q, r, got;
      mpz_mod(r.z, x.z, y.z);  // 0 <= r < |y|
      mpz_sub(q.z, x.z, r.z);
      mpz_divexact(q.z, q.z, y.z);
      ASSERT_EQ(Run(IntDivMod, x, y, &got), 0);
      ASSERT_EQ(got, q) << la << " / " << lb;
      ASSERT_EQ(ToZ(m.res()), r) << la << " / " << lb;
      ASSERT_FALSE(m.res().negative());
      ExpectMod(x, y, r);
    }
  }
}

// Divisors whose top limb or word is 0x8000... followed by all ones force the
// quotient estimate to be corrected (the add-back step).
TEST_P(Kernel, DivisionAddBack) {
  int checked = 0;
  for (size_t lb : {2, 3, 4, 5, 8, 9, 64, 135, 270}) {
    for (int t = 0; t < 20; ++t) {
      Z y = test::MakeMagnitude(rng, lb, Shape::TopHalf);
      Z q0 = test::MakeMagnitude(rng, 1 + rng() % (540 - lb), test::PickShape(rng));
      Z x, r0 = test::MakeMagnitude(rng, lb, Shape::Random);
      mpz_mod(r0.z, r0.z, y.z);
      mpz_mul(x.z, q0.z, y.z);
      if (t % 2) mpz_add(x.z, x.z, r0.z);
      if (t % 3 == 0) mpz_sub_ui(x.z, x.z, 1);
      if (x.words() > 540) continue;
      Z q, r, got;
      mpz_fdiv_qr(q.z, r.z, x.z, y.z);
      ASSERT_EQ(Run(IntDivMod, x, y, &got), 0);
      ASSERT_EQ(got, q) << lb;
      ASSERT_EQ(ToZ(m.res()), r) << lb;
      ExpectMod(x, y, r);
      ++checked;
    }
  }
  EXPECT_GT(checked, 100);
}

TEST_P(Kernel, CompareRandom) {
  for (int t = 0; t < 3000; ++t) {
    size_t la = rng() % 541, lb = (t % 3 == 0) ? la : rng() % 541;
    Z x = Signed(la, rng() & 1), y = t % 5 == 0 ? x : Signed(lb, rng() & 1);
    FromZ(a, x);
    FromZ(b, y);
    int c = mpz_cmp(x.z, y.z);
    int want = c == 0 ? kCmpEqual : c > 0 ? kCmpGreater : kCmpLess;
    ASSERT_EQ(IntCompare(a, b), want) << la << " " << lb;
  }
}

TEST_P(Kernel, GcdDifferential) {
  for (size_t la = 0; la <= 540; la += 1 + rng() % 3) {
    for (int k = 0; k < 3; ++k) {
      size_t lb = k == 0 ? la : rng() % 541;
      Z x = Signed(la, rng() & 1), y = Signed(lb, rng() & 1), want, got;
      if (k == 2 && la > 0 && lb > 0) {  // a large common factor
        Z f = test::MakeMagnitude(rng, 1 + rng() % 100, Shape::Random);
        mpz_mul(x.z, x.z, f.z);
        mpz_mul(y.z, y.z, f.z);
        if (x.words() > 540 || y.words() > 540) continue;
      }
      mpz_gcd(want.z, x.z, y.z);
      ASSERT_EQ(Run(Gcd, x, y, &got), 0);
      ASSERT_EQ(got, want) << la << " " << lb;
    }
  }
  // Consecutive Fibonacci numbers: every quotient is 1, the longest chain.
  Z f0(0), f1(1);
  while (f1.words() <= 540) {
    Z t;
    mpz_add(t.z, f0.z, f1.z);
    f0 = f1;
    f1 = t;
  }
  Z got;
  ASSERT_EQ(Run(Gcd, f0, Z(0), &got), 0);
  EXPECT_EQ(got, f0);
  Z prev;
  mpz_sub(prev.z, f1.z, f0.z);
  ASSERT_EQ(Run(Gcd, f0, prev, &got), 0);
  EXPECT_EQ(got, Z(1));
  for (long v : {12, -18}) {
    ASSERT_EQ(Run(Gcd, Z(v), Z(-18), &got), 0);
    EXPECT_EQ(got, Z(v == 12 ? 6 : 18));
  }
  ASSERT_EQ(Run(Gcd, Z(0), Z(-5), &got), 0);
  EXPECT_EQ(got, Z(5));
}

// ---- Reals through the same routines ----------------------------------------------

// Reals are magnitudes with P fraction words: sums are exact, a product of two
// reals drops P words (truncating the magnitude), a real times an integer
// keeps all of them.
TEST_P(Kernel, RealProductsTruncate) {
  for (uint16_t p : {2, 4, 9, 100}) {
    m.prec.point = p;
    for (int t = 0; t < 200; ++t) {
      size_t la = 1 + rng() % 250, lb = 1 + rng() % 250;
      bool na = rng() & 1, nb = rng() & 1, realB = t % 4 != 0;
      Z x = test::MakeMagnitude(rng, la, test::PickShape(rng));
      Z y = test::MakeMagnitude(rng, lb, test::PickShape(rng));
      Z want;
      mpz_mul(want.z, x.z, y.z);
      if (realB) mpz_tdiv_q_2exp(want.z, want.z, 16 * p);
      Z sx = x, sy = y;
      if (na) mpz_neg(sx.z, sx.z);
      if (nb) mpz_neg(sy.z, sy.z);
      FromZ(a, sx, kRealBit);
      FromZ(b, sy, realB ? kRealBit : 0);
      int e = ErrorOf([&] { IntMul(m.ar, a, b); });
      if (la + lb > 541 || want.words() > 540) {
        ASSERT_EQ(e, kOverflow);
        continue;
      }
      ASSERT_EQ(e, 0);
      if (mpz_sgn(want.z) == 0) {
        ASSERT_EQ(a.header(), 0);
        continue;
      }
      ASSERT_TRUE(a.isReal());
      ASSERT_EQ(a.negative(), na != nb);
      a.setHeader(uint16_t(a.header() & ~(kRealBit | kSignBit)));
      ASSERT_EQ(ToZ(a), want) << p << " " << la << " " << lb;
    }
  }
  // With P = 4, 65536^-4 squared is below the last fraction word: 0.
  m.prec.point = 4;
  test::SetWords(a, {0x4001, 0x0001});
  IntSquare(m.ar, a);
  EXPECT_EQ(a.header(), 0);
  // 1.5 squared is 2.25: words 0 0 0 0x4000 0x0002.
  test::SetWords(a, {0x4005, 0, 0, 0, 0x8000, 0x0001});
  IntSquare(m.ar, a);
  EXPECT_EQ(Words(a), (std::vector<uint16_t>{0x4005, 0, 0, 0, 0x4000, 0x0002}));
}

TEST_P(Kernel, RealSumsCarryTheirBits) {
  m.prec.point = 4;
  // 1.5 + (-2.25) = -0.75: the larger operand supplies sign and real bit.
  test::SetWords(a, {0x4005, 0, 0, 0, 0x8000, 0x0001});
  test::SetWords(b, {0xC005, 0, 0, 0, 0x4000, 0x0002});
  IntAdd(m.ar, a, b);
  EXPECT_EQ(Words(a), (std::vector<uint16_t>{0xC004, 0, 0, 0, 0xC000}));
  // 0.75 - 0.75 is the typeless zero.
  test::SetWords(b, {0xC004, 0, 0, 0, 0xC000});
  IntSub(m.ar, a, b);
  EXPECT_EQ(a.header(), 0);
  // 0 + real copies the real.
  test::SetWords(b, {0x4001, 0x0001});
  IntAdd(m.ar, a, b);
  EXPECT_EQ(Words(a), (std::vector<uint16_t>{0x4001, 0x0001}));
}

// B may be the very value A (an operation of a value with itself).
TEST_P(Kernel, OperandsMayAlias) {
  for (size_t n : {1, 3, 7, 60, 270}) {
    Z x = test::MakeMagnitude(rng, n, Shape::Random), want;
    FromZ(a, x);
    IntAdd(m.ar, a, a);
    mpz_add(want.z, x.z, x.z);
    EXPECT_EQ(ToZ(a), want) << n;
    FromZ(a, x);
    IntMul(m.ar, a, a);
    mpz_mul(want.z, x.z, x.z);
    EXPECT_EQ(ToZ(a), want) << n;
    FromZ(a, x);
    IntDivMod(m.ar, a, a);
    EXPECT_EQ(ToZ(a), Z(1)) << n;
    EXPECT_EQ(m.res().header(), 0);
    FromZ(a, x);
    IntMod(m.ar, a, a);
    EXPECT_EQ(a.header(), 0) << n;
    EXPECT_EQ(m.res().header(), 0);
  }
}

// Equal operands in two slots (x * x as an expression forms it) are squared;
// operands equal but for one word, or for the sign, must not be.
TEST_P(Kernel, EqualOperandsInTwoSlots) {
  for (size_t n : {5, 8, 60, 199, 270, 271}) {
    for (int variant = 0; variant < 4; ++variant) {
      Z x = test::MakeMagnitude(rng, n, test::PickShape(rng)), y = x, want;
      if (variant == 1) mpz_neg(y.z, y.z);
      if (variant == 2) mpz_setbit(y.z, rng() % (16 * n - 1));  // one word differs
      if (variant == 3) mpz_neg(x.z, x.z), mpz_neg(y.z, y.z);
      mpz_mul(want.z, x.z, y.z);
      Z got;
      int e = Run(IntMul, x, y, &got);
      if (2 * n > 541 || want.words() > 540) {
        EXPECT_EQ(e, kOverflow) << n;
      } else {
        ASSERT_EQ(e, 0) << n;
        ASSERT_EQ(got, want) << n << " variant " << variant;
      }
    }
  }
  // Two equal reals: the product drops P words, as any real product does.
  m.prec.point = 3;
  Z x = test::MakeMagnitude(rng, 40, Shape::Random), want;
  mpz_mul(want.z, x.z, x.z);
  mpz_tdiv_q_2exp(want.z, want.z, 16 * 3);
  FromZ(a, x, kRealBit);
  FromZ(b, x, kRealBit);
  IntMul(m.ar, a, b);
  ASSERT_TRUE(a.isReal());
  a.setHeader(uint16_t(a.header() & ~kRealBit));
  EXPECT_EQ(ToZ(a), want);
}

// Products and squares of schoolbook size are formed straight in A's words
// when the kernel writes at any address (and by a copy otherwise): at the
// edges of that path (three or four limbs in the longer operand, 27 or 28 in
// the shorter, 135 or 136 limbs in all, squares of 43 or 44 limbs), every
// sign, an integer times a real, and a zero top limb in the product (top
// words of 1). The words after A's room of 540 must stay as they were.
TEST_P(Kernel, ProductsAtTheEdgesOfTheInPlacePath) {
  struct Case {
    size_t la, lb;
  };
  const Case cases[] = {{12, 9},   {12, 12},  {13, 12},  {13, 13},  {5, 16},   {108, 108},
                        {108, 109}, {109, 109}, {112, 400}, {432, 108}, {108, 432}, {429, 112},
                        {433, 105}, {436, 105}, {536, 1},  {537, 1},  {540, 1},  {1, 536}};
  const uint16_t sentinel[] = {0x1234, 0x5678, 0x9ABC};
  auto guard = [&] {
    for (size_t i = 0; i < 3; ++i) a.setWord(541 + i, sentinel[i]);
  };
  auto guarded = [&] {
    for (size_t i = 0; i < 3; ++i) {
      if (a.word(541 + i) != sentinel[i]) return false;
    }
    return true;
  };
  auto power = [](size_t n) {  // 65536^(n - 1): one word of 1 on top of zeros
    Z r(1);
    mpz_mul_2exp(r.z, r.z, 16 * (n - 1));
    return r;
  };
  for (const Case& c : cases) {
    for (int form = 0; form < 4; ++form) {
      Z x = form == 3 ? power(c.la) : test::MakeMagnitude(rng, c.la, form == 1 ? Shape::AllOnes : Shape::Random);
      Z y = form == 3 ? power(c.lb) : test::MakeMagnitude(rng, c.lb, form == 1 ? Shape::AllOnes : Shape::Random);
      bool na = form & 1, nb = form >= 2, realA = form == 2;
      Z want;
      mpz_mul(want.z, x.z, y.z);
      if (na != nb) mpz_neg(want.z, want.z);
      if (na) mpz_neg(x.z, x.z);
      if (nb) mpz_neg(y.z, y.z);
      guard();
      FromZ(a, x, realA ? kRealBit : 0);
      FromZ(b, y);
      int e = ErrorOf([&] { IntMul(m.ar, a, b); });
      ASSERT_TRUE(guarded()) << c.la << " x " << c.lb;
      if (want.words() > 540) {
        ASSERT_EQ(e, kOverflow) << c.la << " x " << c.lb;
        continue;
      }
      ASSERT_EQ(e, 0) << c.la << " x " << c.lb;
      ASSERT_EQ(a.isReal(), realA);
      a.setHeader(uint16_t(a.header() & ~kRealBit));
      ASSERT_EQ(ToZ(a), want) << c.la << " x " << c.lb << " form " << form;
      ASSERT_EQ(a.len(), want.words()) << c.la << " x " << c.lb << " form " << form;  // normal form
    }
  }
  for (size_t la : {12, 13, 171, 172, 173, 176, 270}) {
    for (int form = 0; form < 3; ++form) {
      Z x = form == 2 ? power(la) : test::MakeMagnitude(rng, la, form == 1 ? Shape::AllOnes : Shape::Random);
      Z want;
      mpz_mul(want.z, x.z, x.z);
      if (form == 1) mpz_neg(x.z, x.z);
      guard();
      FromZ(a, x);
      IntSquare(m.ar, a);
      ASSERT_TRUE(guarded()) << la;
      ASSERT_EQ(ToZ(a), want) << la << " form " << form;
      ASSERT_EQ(a.len(), want.words()) << la << " form " << form;
      FromZ(a, x);
      FromZ(b, x);  // x * x in two slots is a square too
      IntMul(m.ar, a, b);
      ASSERT_EQ(ToZ(a), want) << la << " form " << form;
    }
  }
}

TEST_P(Kernel, CorruptLengthIsOverflowNotOverrun) {
  // A header claiming 600 words (say from a damaged file) must not be read past.
  a.setHeader(600);
  FromZ(b, Z(1));
  for (BinaryOp op : {IntAdd, IntSub, IntMul, IntDivMod, IntMod, Gcd}) {
    a.setHeader(600);
    EXPECT_EQ(ErrorOf([&] { op(m.ar, a, b); }), kOverflow);
  }
}

INSTANTIATE_TEST_SUITE_P(Variants, Kernel, ::testing::ValuesIn(test::KernelVariants()),
                         test::KernelVariantName);

}  // namespace
}  // namespace kalmir
