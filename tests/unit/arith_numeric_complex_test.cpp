// Complex arithmetic: the documented cases, the small-divisor scaling,
// `\` and `@` with `res`, powers, and random products and quotients against
// the documented formulas evaluated exactly with GMP.
#include "arith/complex.h"
#include "arith/numeric.h"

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

Plain Int(long v) { return {Z(v), false}; }

struct Complex : ::testing::Test {
  test::Machine m;
  ValueRef a, b;
  void SetUp() override {
    m.prec.point = 4;
    a = m.Push();
    b = m.Push();
  }
  // Writes re + im i (re alone when im is 0).
  void Set(ValueRef v, const Plain& re, const Plain& im) {
    ValueRef r = m.Push(), i = m.Push();
    FromPlain(r, re);
    FromPlain(i, im);
    MakeComplex(v, r, i);
    m.calc.Pop();
    m.calc.Pop();
  }
  // The parts of a value: a complex value's two, or a plain number and 0.
  std::pair<Plain, Plain> Get(ValueRef v) {
    if (v.type() != kTypeComplex) return {ToPlain(v), Plain{}};
    ValueRef re(v.data()), im = re.next();
    EXPECT_EQ(v.len(), re.sizeWords() + im.sizeWords());
    EXPECT_FALSE(im.isZero()) << "a complex value with imaginary part 0";
    return {ToPlain(re), ToPlain(im)};
  }
};

TEST_F(Complex, DocumentedCases) {
  // (1+2i)(3+4i) = -5+10i
  Set(a, Int(1), Int(2));
  Set(b, Int(3), Int(4));
  NumMul(m.ar, a, b);
  EXPECT_EQ(Words(a), (W{0x2004, 0x8001, 5, 0x0001, 10}));
  // (1+i)(1-i) = 2, an integer
  Set(a, Int(1), Int(1));
  Set(b, Int(1), Int(-1));
  NumMul(m.ar, a, b);
  EXPECT_EQ(Words(a), (W{0x0001, 2}));
  // (1+i)/(1-i): real part 0, imaginary part the real 1
  Set(a, Int(1), Int(1));
  Set(b, Int(1), Int(-1));
  NumDiv(m.ar, a, b);
  EXPECT_EQ(Words(a), (W{0x2007, 0x0000, 0x4005, 0, 0, 0, 0, 1}));
  // `//` behaves like `/`
  Set(a, Int(1), Int(1));
  Set(b, Int(1), Int(-1));
  NumRdiv(m.ar, a, b);
  EXPECT_EQ(Words(a), (W{0x2007, 0x0000, 0x4005, 0, 0, 0, 0, 1}));
  // (7+5i)\2 = 3+2i with res = 1+i; (7+5i)@2 = 1+i
  Set(a, Int(7), Int(5));
  test::FromZ(b, Z(2));
  NumIdiv(m.ar, a, b);
  EXPECT_EQ(Words(a), (W{0x2004, 0x0001, 3, 0x0001, 2}));
  EXPECT_EQ(Words(m.res()), (W{0x2004, 0x0001, 1, 0x0001, 1}));
  Set(a, Int(7), Int(5));
  NumMod(m.ar, a, b);
  EXPECT_EQ(Words(a), (W{0x2004, 0x0001, 1, 0x0001, 1}));
  // Euclidean parts: (-7-4i)\2 = -4-2i, res = 1
  Set(a, Int(-7), Int(-4));
  NumIdiv(m.ar, a, b);
  EXPECT_EQ(Words(a), (W{0x2004, 0x8001, 4, 0x8001, 2}));
  EXPECT_EQ(Words(m.res()), (W{0x0001, 1}));
}

TEST_F(Complex, MixedOperands) {
  // (1+i) + 0.5 = 1.5 + i; 2 - (1+i) = 1 - i; (1+i) * 1//2 = 0.5 + 0.5i in reals
  Set(a, Int(1), Int(1));
  SetWords(b, {0x4004, 0, 0, 0, 0x8000});
  NumAdd(m.ar, a, b);
  EXPECT_EQ(Words(a), (W{0x2008, 0x4005, 0, 0, 0, 0x8000, 1, 0x0001, 1}));
  test::FromZ(a, Z(2));
  Set(b, Int(1), Int(1));
  NumSub(m.ar, a, b);
  EXPECT_EQ(Words(a), (W{0x2004, 0x0001, 1, 0x8001, 1}));
  Set(a, Int(1), Int(1));
  test::FromQ(b, test::Q(1, 2));
  NumMul(m.ar, a, b);
  EXPECT_EQ(Words(a), (W{0x200A, 0x4004, 0, 0, 0, 0x8000, 0x4004, 0, 0, 0, 0x8000}));
  // (1+i) - (1+i) = 0; 5 / (2i) = -2.5i
  Set(a, Int(1), Int(1));
  Set(b, Int(1), Int(1));
  NumSub(m.ar, a, b);
  EXPECT_EQ(a.header(), 0);
  test::FromZ(a, Z(5));
  Set(b, Int(0), Int(2));
  NumDiv(m.ar, a, b);
  EXPECT_EQ(Words(a), (W{0x2007, 0x0000, 0xC005, 0, 0, 0, 0x8000, 2}));
}

TEST_F(Complex, Errors) {
  Set(a, Int(1), Int(1));
  test::FromZ(b, Z(0));
  EXPECT_EQ(ErrorOf([&] { NumDiv(m.ar, a, b); }), int(ErrorCode::DivisionByZero));
  Set(a, Int(1), Int(1));
  EXPECT_EQ(ErrorOf([&] { NumIdiv(m.ar, a, b); }), int(ErrorCode::DivisionByZero));
  // `\` takes integer parts by an integer only.
  Set(a, Plain{Z(1), true}, Int(1));
  test::FromZ(b, Z(2));
  EXPECT_EQ(ErrorOf([&] { NumIdiv(m.ar, a, b); }), int(ErrorCode::MustBeIntegerForBackslash));
  Set(a, Int(1), Int(1));
  SetWords(b, {0x4004, 0, 0, 0, 0x8000});
  EXPECT_EQ(ErrorOf([&] { NumIdiv(m.ar, a, b); }), int(ErrorCode::IllegalParameter));
  test::FromZ(a, Z(2));
  Set(b, Int(1), Int(1));
  EXPECT_EQ(ErrorOf([&] { NumMod(m.ar, a, b); }), int(ErrorCode::IllegalParameter));
}

TEST_F(Complex, SmallDivisorsAreScaled) {
  // 1 / (eps + eps i), eps = 65536^-4: unscaled, eps^2 truncates to 0; scaled,
  // the quotient is (1 - i) / (2 eps) = 2^63 - 2^63 i exactly.
  test::FromZ(a, Z(1));
  Set(b, Plain{Z(1), true}, Plain{Z(1), true});
  ASSERT_EQ(ErrorOf([&] { NumDiv(m.ar, a, b); }), 0);
  Z half;
  mpz_ui_pow_ui(half.z, 2, 63 + 64);
  auto [re, im] = Get(a);
  EXPECT_TRUE(re == (Plain{half, true})) << Str(re);
  mpz_neg(half.z, half.z);
  EXPECT_TRUE(im == (Plain{half, true})) << Str(im);
  // A divisor with an integer part is used as it is: (1+i) / (1 + eps i).
  Set(a, Int(1), Int(1));
  Set(b, Int(1), Plain{Z(1), true});
  ASSERT_EQ(ErrorOf([&] { NumDiv(m.ar, a, b); }), 0);
  // D = 1 + trunc(eps^2) = 1 + 0 (a real), re = 1 + eps, im = 1 - eps.
  Z one = test::Shift(Z(1), 4), rePart, imPart;
  mpz_add_ui(rePart.z, one.z, 1);
  mpz_sub_ui(imPart.z, one.z, 1);
  std::tie(re, im) = Get(a);
  EXPECT_TRUE(re == (Plain{rePart, true})) << Str(re);
  EXPECT_TRUE(im == (Plain{imPart, true})) << Str(im);
  // Scaling costs P words: at P = 539 the scaled dividend is shifted again
  // by the real division and passes 540 words.
  m.prec.point = 539;
  test::FromZ(a, Z(3));
  Set(b, Plain{Z(1), true}, Plain{Z(1), true});
  EXPECT_EQ(ErrorOf([&] { NumDiv(m.ar, a, b); }), int(ErrorCode::Overflow));
}

TEST_F(Complex, Powers) {
  auto pow = [&](const Plain& re, const Plain& im, long e) {
    Set(a, re, im);
    test::FromZ(b, Z(e));
    return ErrorOf([&] { NumPow(m.ar, a, b); });
  };
  ASSERT_EQ(pow(Int(1), Int(1), 2), 0);  // (1+i)^2 = 2i
  EXPECT_EQ(Words(a), (W{0x2003, 0x0000, 0x0001, 2}));
  ASSERT_EQ(pow(Int(0), Int(1), 4), 0);  // i^4 = 1
  EXPECT_EQ(Words(a), (W{0x0001, 1}));
  ASSERT_EQ(pow(Int(0), Int(1), 65539), 0);  // i^65539 = -i
  EXPECT_EQ(Words(a), (W{0x2003, 0x0000, 0x8001, 1}));
  ASSERT_EQ(pow(Int(2), Int(1), 5), 0);  // (2+i)^5 = -38+41i
  EXPECT_EQ(Words(a), (W{0x2004, 0x8001, 38, 0x0001, 41}));
  // i^-1 is the complex reciprocal: 0 - 1i with a real imaginary part.
  ASSERT_EQ(pow(Int(0), Int(1), -1), 0);
  EXPECT_EQ(Words(a), (W{0x2007, 0x0000, 0xC005, 0, 0, 0, 0, 1}));
  // (1+i)^-2 = (0.5 - 0.5i)^2 = -0.5i
  ASSERT_EQ(pow(Int(1), Int(1), -2), 0);
  EXPECT_EQ(Words(a), (W{0x2006, 0x0000, 0xC004, 0, 0, 0, 0x8000}));
  // (1+i)^1081 needs 541 words.
  EXPECT_EQ(pow(Int(1), Int(1), 2 * 8640 + 1), int(ErrorCode::Overflow));
}

// The documented formulas with the real rules of each product, exactly.
struct ComplexModel {
  test::RealModel r;
  std::optional<std::pair<Plain, Plain>> Mul(Plain a, Plain b, Plain c, Plain d) const {
    auto ac = r.Mul(a, c), bd = r.Mul(b, d), ad = r.Mul(a, d), bc = r.Mul(b, c);
    if (!ac || !bd || !ad || !bc) return std::nullopt;
    auto re = r.Add(*ac, *bd, true), im = r.Add(*ad, *bc);
    if (!re || !im) return std::nullopt;
    return std::make_pair(*re, *im);
  }
  std::optional<std::pair<Plain, Plain>> Div(Plain a, Plain b, Plain c, Plain d) const {
    auto below1 = [&](const Plain& x) {
      return mpz_sgn(x.m.z) == 0 || (x.real && x.m.words() <= r.P);
    };
    if (below1(c) && below1(d)) {
      for (Plain* x : {&a, &b, &c, &d}) {
        if (!x->real) x->m = test::Shift(x->m, r.P);
        x->real = false;
      }
    }
    auto cc = r.Mul(c, c), dd = r.Mul(d, d);
    if (!cc || !dd) return std::nullopt;
    auto den = r.Add(*cc, *dd);
    auto ac = r.Mul(a, c), bd = r.Mul(b, d), bc = r.Mul(b, c), ad = r.Mul(a, d);
    if (!den || !ac || !bd || !bc || !ad) return std::nullopt;
    auto re = r.Add(*ac, *bd), im = r.Add(*bc, *ad, true);
    if (!re || !im) return std::nullopt;
    auto qr = r.Div(*re, *den), qi = r.Div(*im, *den);
    if (!qr || !qi) return std::nullopt;
    return std::make_pair(*qr, *qi);
  }
};

TEST_F(Complex, RandomAgainstFormulas) {
  std::mt19937_64 rng(17);
  for (uint16_t point : {4, 10}) {
    m.prec.point = point;
    ComplexModel model{{point}};
    for (int t = 0; t < 1500; ++t) {
      auto part = [&] {
        if (rng() % 6 == 0) return Plain{};
        bool real = rng() & 1;
        size_t words = real ? (rng() % 3 == 0 ? point : point + 2) : 3;
        return test::RandomPlain(rng, words, real);
      };
      Plain pa = part(), pb = part(), pc = part(), pd = part();
      if (mpz_sgn(pb.m.z) == 0) pb = Int(1);
      if (mpz_sgn(pd.m.z) == 0) pd = Plain{Z(1 + rng() % 5), true};
      bool divide = t & 1;
      auto want = divide ? model.Div(pa, pb, pc, pd) : model.Mul(pa, pb, pc, pd);
      Set(a, pa, pb);
      Set(b, pc, pd);
      int err = ErrorOf([&] { divide ? NumDiv(m.ar, a, b) : NumMul(m.ar, a, b); });
      if (!want) {
        ASSERT_EQ(err, int(ErrorCode::Overflow));
        continue;
      }
      ASSERT_EQ(err, 0) << t;
      auto [re, im] = Get(a);
      std::string operands = Str(pa) + ", " + Str(pb) + ", " + Str(pc) + ", " + Str(pd);
      ASSERT_TRUE(re == want->first) << operands << ": " << Str(re) << " want " << Str(want->first);
      ASSERT_TRUE(im == want->second) << operands << ": " << Str(im) << " want " << Str(want->second);
    }
  }
}

}  // namespace
}  // namespace kalmir
