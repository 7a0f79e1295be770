// The transcendental functions, the constants and powers with real
// exponents: the edge cases of their description, the types and errors
// they report, and the calculation-stack checks. Whole results are compared
// word for word with an independent model in tests/oracle; the checks here
// are the cases whose words follow from the description directly (from the
// constants file, whose words tests/oracle/constants_test.py checks against
// PARI/GP) and the behaviour around them.
#include <fstream>
#include <iterator>

#include "funcs_test_util.h"

namespace kalmir::testing {
namespace {

using W = std::vector<uint16_t>;

class TranscendentalTest : public FuncsTest {
 protected:
  TranscendentalTest() {
    std::ifstream f(KALMIR_BINARY_DIR "/VEZUVOV7.DAT", std::ios::binary);
    std::vector<char> data((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_EQ(data.size(), 32220u) << "the generated constants file is needed";
    std::memcpy(mem.para(mm::kConstantsSeg), data.data(), std::min<size_t>(data.size(), 32768));
  }

  static W Words(ValueRef v) {
    W w;
    for (size_t i = 0; i < v.sizeWords(); ++i) w.push_back(v.word(i));
    return w;
  }
  W EvalWords(std::string_view expr) { return Words(Eval(expr)); }
  void Point(uint16_t p) { SetPoint(I.prec, p); }

  // The top p + 1 words of a constant of the file (the constant truncated to
  // p fraction words), as a real's words with the header; the integer word
  // is dropped when it is 0.
  W Constant(uint16_t offset, size_t p) {
    const uint8_t* area = mem.para(mm::kConstantsSeg);
    W data;
    for (size_t i = 550 - p; i <= 550; ++i) data.push_back(Memory::load16(area + offset + 2 * i));
    while (!data.empty() && data.back() == 0) data.pop_back();
    W w{uint16_t(kRealBit | data.size())};
    w.insert(w.end(), data.begin(), data.end());
    return w;
  }
  W Pi(size_t p = 4) { return Constant(0x0000, p); }

  // A real's magnitude and sign as a GMP number.
  static test::Z Mag(ValueRef v) {
    test::Z z;
    mpz_import(z.z, v.len(), -1, 2, -1, 0, v.data());
    if (v.negative()) mpz_neg(z.z, z.z);
    return z;
  }
  // |a - b| in units of the last word, for two reals at the same P.
  long UnitsApart(std::string_view a, std::string_view b) {
    test::Z x = Mag(Eval(a)), y = Mag(Eval(b)), d;
    mpz_sub(d.z, x.z, y.z);
    mpz_abs(d.z, d.z);
    return mpz_get_si(d.z);
  }
};

// The real magnitude m at P = 4 with sign, as words.
W Real4(std::initializer_list<uint16_t> magnitude, bool negative = false) {
  W w{uint16_t(kRealBit | (negative ? kSignBit : 0) | magnitude.size())};
  w.insert(w.end(), magnitude);
  return w;
}

// ---- Constants -----------------------------------------------------------------------------

TEST_F(TranscendentalTest, ConstantsAreTheFileTruncatedToP) {
  for (uint16_t p : {2, 4, 10, 539}) {
    Point(p);
    EXPECT_EQ(EvalWords("#pi"), Pi(p)) << p;
    EXPECT_EQ(EvalWords("pai"), Pi(p)) << p;
    EXPECT_EQ(EvalWords("#e"), Constant(0x044E, p)) << p;
    EXPECT_EQ(EvalWords("#euler"), Constant(0x19D4, p)) << p;
    EXPECT_EQ(EvalWords("#eps"), (W{0x4001, 1})) << p;  // 65536^-P
  }
  Point(4);
  EXPECT_EQ(EvalWords("#pi").size(), 6u);     // P + 1 words
  EXPECT_EQ(EvalWords("#euler").size(), 5u);  // P words
}

// pi x keeps P correct fraction words: pi is taken with P raised by the
// integer words of x, the product truncated once.
TEST_F(TranscendentalTest, PiTimes) {
  Point(4);
  auto piProduct = [&](const test::Z& x, size_t k, size_t drop) {
    W c = Constant(0x0000, 4 + k);
    test::Z pik, prod;
    mpz_import(pik.z, c.size() - 1, -1, 2, -1, 0, c.data() + 1);
    mpz_mul(prod.z, x.z, pik.z);
    mpz_tdiv_q_2exp(prod.z, prod.z, 16 * drop);
    return prod;
  };
  EXPECT_TRUE(Mag(Eval("pi(2)")) == piProduct(test::Z(2), 1, 1));
  test::Z big = test::Z::Parse("123456789012345678901234567890");
  EXPECT_TRUE(Mag(Eval("pi(123456789012345678901234567890)")) == piProduct(big, 7, 7));
  // The same 7 words as a real have 3 integer words: its magnitude times pi
  // at P + 3, down P + 3 words.
  EXPECT_TRUE(Mag(Eval("pi(#eps*123456789012345678901234567890)")) == piProduct(big, 3, 7));
  EXPECT_EQ(EvalWords("pi(1)"), Pi(4));
  EXPECT_EQ(Eval("pi(-1)").header(), uint16_t(0xC005));
  EXPECT_EQ(EvalWords("pi(0)"), (W{0}));
  W iPi{0x2007, 0};
  for (uint16_t w : Pi(4)) iPi.push_back(w);
  EXPECT_EQ(EvalWords("pi(#i)"), iPi);
  EXPECT_EQ(EvalWords("pi(1//2)"), EvalWords("pi(0.5)"));
  EXPECT_EQ(EvalError("pi(2^(16*536))"), Err(ErrorCode::Overflow));  // 537 + 4 words
}

// ---- Edge cases of the description ---------------------------------------------------------

TEST_F(TranscendentalTest, SineCosineEdges) {
  Point(4);
  EXPECT_EQ(EvalWords("sin(0)"), (W{0}));
  EXPECT_EQ(EvalWords("cos(0)"), Real4({0, 0, 0, 0, 1}));  // the real 1
  EXPECT_EQ(EvalWords("sin(-1)")[0], 0xC004);
  EXPECT_EQ(EvalWords("sin(-1)"), EvalWords("-sin(1)"));
  EXPECT_EQ(EvalWords("cos(-1)"), EvalWords("cos(1)"));
  // An argument of k integer words raises P by k: fine while 2k + P <= 540.
  EXPECT_EQ(Eval("cos(2^(16*267))").type(), kTypeReal);              // k = 268
  EXPECT_EQ(EvalError("cos(2^(16*268))"), Err(ErrorCode::IllegalParameter));  // k = 269
  Point(538);
  EXPECT_EQ(Eval("sin(1)").type(), kTypeReal);
  Point(539);
  EXPECT_EQ(EvalError("sin(1)"), Err(ErrorCode::IllegalParameter));
  EXPECT_EQ(Eval("sin(0.5)").type(), kTypeReal);
}

TEST_F(TranscendentalTest, ExpLimits) {
  // The largest argument whose result fits 540 words: floor(16 (540 - P) ln 2).
  for (auto [p, largest] : {std::pair{2, 5966}, {4, 5944}}) {
    Point(uint16_t(p));
    EXPECT_EQ(Eval("exp(" + Lit(largest) + ")").len(), 540) << p;
    EXPECT_EQ(EvalError("exp(" + Lit(largest + 1) + ")"), Err(ErrorCode::Overflow)) << p;
  }
  Point(4);
  EXPECT_EQ(EvalError("exp(5988)"), Err(ErrorCode::Overflow));
  EXPECT_EQ(EvalError("exp(5989)"), Err(ErrorCode::Overflow));
  EXPECT_EQ(EvalWords("exp(-5989)"), (W{0}));
  EXPECT_EQ(EvalWords("exp(-700)"), (W{0}));  // below 65536^-4
  EXPECT_EQ(EvalWords("exp(0)"), Real4({0, 0, 0, 0, 1}));
  Point(539);
  EXPECT_EQ(EvalError("exp(12)"), Err(ErrorCode::Overflow));
}

TEST_F(TranscendentalTest, LogEdges) {
  Point(4);
  EXPECT_EQ(EvalWords("log(1)"), (W{0}));
  EXPECT_EQ(EvalError("log(0)"), Err(ErrorCode::IllegalParameter));
  EXPECT_EQ(EvalError("log(0.0)"), Err(ErrorCode::IllegalParameter));
  W pi = Pi(4);
  W minusOne{uint16_t(kTypeComplex | 7), 0};
  minusOne.insert(minusOne.end(), pi.begin(), pi.end());
  EXPECT_EQ(EvalWords("log(-1)"), minusOne);  // 0 + i pi
  EXPECT_EQ(Eval("log(-2)").type(), kTypeComplex);
  EXPECT_EQ(EvalWords("re(log(-2))"), EvalWords("log(2)"));
  EXPECT_EQ(EvalWords("log(2^(16*500))"), EvalWords("log(2)*8000"));  // k ln 2, m = 1
}

TEST_F(TranscendentalTest, ArctangentEdges) {
  Point(4);
  W pi = Pi(4);
  EXPECT_EQ(EvalWords("atan(1)"), EvalWords("#pi/4"));  // pi/4 as loaded
  EXPECT_EQ(EvalWords("atn(-1)"), EvalWords("-#pi/4"));
  EXPECT_EQ(EvalWords("atan(2)"), EvalWords("#pi/2-atan(0.5)"));
  EXPECT_EQ(EvalWords("atan(0)"), (W{0}));
  EXPECT_EQ(EvalWords("asin(1)"), EvalWords("#pi/2"));
  EXPECT_EQ(EvalWords("asin(-1)"), EvalWords("-#pi/2"));
  EXPECT_EQ(EvalWords("acos(-1)"), pi);
  EXPECT_EQ(EvalWords("acos(1)"), (W{0}));
  EXPECT_EQ(EvalWords("acos(0)"), EvalWords("#pi/2"));
  for (const char* bad : {"asin(1.5)", "acos(-1.0000001)", "asin(2)", "asin(#i)", "acos(1+#i)"})
    EXPECT_EQ(EvalError(bad), Err(ErrorCode::IllegalParameter)) << bad;
}

TEST_F(TranscendentalTest, SquareRootEdges) {
  Point(4);
  EXPECT_EQ(EvalWords("sqrt(4)"), Real4({0, 0, 0, 0, 2}));
  EXPECT_EQ(EvalWords("sqr(0)"), (W{0}));
  EXPECT_EQ(EvalWords("sqrt(-4)"), (W{0x2007, 0, 0x4005, 0, 0, 0, 0, 2}));  // 0 + 2i
  EXPECT_EQ(EvalWords("sqrt(-3-4#i)"),
            (W{0x200C, 0xC005, 0, 0, 0, 0, 1, 0x4005, 0, 0, 0, 0, 2}));  // -1 + 2i
  EXPECT_EQ(EvalWords("sqrt(3+4#i)"), (W{0x200C, 0x4005, 0, 0, 0, 0, 2, 0x4005, 0, 0, 0, 0, 1}));
  EXPECT_EQ(EvalWords("sqrt(9//4)"), Real4({0, 0, 0, 0x8000, 1}));  // 1.5
  // Only z = +-65536^-4 i halves R + a to 0: u is the root of half a unit,
  // isqrt(2^63) = 0xB504F333, and (b/u)/2 = (2^64 \ u) / 2 = 0xB504F334.
  EXPECT_EQ(EvalWords("sqrt(#eps*#i)"), (W{0x2006, 0x4002, 0xF333, 0xB504, 0x4002, 0xF334, 0xB504}));
  EXPECT_EQ(EvalWords("sqrt(-#eps*#i)"), (W{0x2006, 0x4002, 0xF333, 0xB504, 0xC002, 0xF334, 0xB504}));
  // RealSqrt shifts the magnitude up P words: more than 540 words is "Overflow".
  EXPECT_EQ(Eval("sqrt(2^(16*531))").type(), kTypeReal);  // 532 + 4 + 4 words
  EXPECT_EQ(EvalError("sqrt(2^(16*532))"), Err(ErrorCode::Overflow));
  Point(270);
  EXPECT_EQ(Eval("sqrt(0.5)").type(), kTypeReal);
  Point(271);
  EXPECT_EQ(EvalError("sqrt(0.5)"), Err(ErrorCode::Overflow));
}

TEST_F(TranscendentalTest, ArgumentAndModulus) {
  Point(4);
  W pi = Pi(4);
  EXPECT_EQ(EvalWords("arg(-5)"), pi);
  EXPECT_EQ(EvalWords("arg(-1//3)"), pi);
  EXPECT_EQ(EvalWords("arg(5)"), (W{0}));
  EXPECT_EQ(EvalWords("arg(0)"), (W{0}));
  EXPECT_LE(UnitsApart("arg(3+4#i)", "atan(4/3)"), 2);
  EXPECT_EQ(EvalWords("arg(-1-#i)"), EvalWords("-(#pi-#pi/4)"));  // -3 pi/4
  EXPECT_EQ(EvalWords("arg(#i)"), EvalWords("#pi/2"));
  EXPECT_EQ(EvalWords("arg(-#i)"), EvalWords("-#pi/2"));
  EXPECT_EQ(EvalWords("arg(-2+0.0001#i)"), EvalWords("#pi-atan(0.0001/2)"));
  EXPECT_EQ(EvalWords("abs(3+4#i)"), Real4({0, 0, 0, 0, 5}));
  EXPECT_EQ(EvalWords("abs(-7#i)"), (W{1, 7}));     // a = 0: |b| as it is
  EXPECT_EQ(EvalWords("abs(-2.5#i)"), Real4({0, 0, 0, 0x8000, 2}));
  EXPECT_EQ(EvalWords("abs(0.5+#i)"), EvalWords("sqrt(1.25)"));
  EXPECT_EQ(EvalError("abs(2^(16*268)+#i)"), Err(ErrorCode::Overflow));  // the squares at 2P
}

TEST_F(TranscendentalTest, ComplexFormsCollapseToReal) {
  Point(4);
  // sinh(65536^-4) cos 1 truncates to 0: the result is real, and cosh of a
  // unit is 1, so it is sin 1 itself.
  EXPECT_EQ(EvalWords("sin(1+#eps*#i)"), EvalWords("sin(1)"));
  EXPECT_EQ(EvalWords("cos(1-#eps*#i)"), EvalWords("cos(1)"));
  EXPECT_EQ(EvalWords("exp(#pi*#i)"), EvalWords("cos(#pi)"));  // sin of pi at P words is 0
  EXPECT_EQ(Eval("tan(#i)").type(), kTypeComplex);
  // A large negative imaginary part: cosh and sinh come from e^|b| (the
  // reciprocal of a vanishing e^b would be a division by 0).
  EXPECT_EQ(EvalWords("cos(1-100#i)"), EvalWords("conj(cos(1+100#i))"));
  EXPECT_EQ(EvalWords("sin(2-40#i)"), EvalWords("conj(sin(2+40#i))"));
}

TEST_F(TranscendentalTest, Bessel) {
  Point(4);
  EXPECT_EQ(EvalWords("besselj(0,0)"), (W{1, 1}));  // the term 1 alone
  EXPECT_EQ(EvalWords("besseli(3,0)"), (W{0}));
  // J_n(-x) = (-1)^n J_n(x) and I_0 = J_0 of i x, term by term.
  EXPECT_EQ(EvalWords("besselj(3,-1.5)"), EvalWords("-besselj(3,1.5)"));
  EXPECT_EQ(EvalWords("besseli(0,2)"), EvalWords("besselj(0,2#i)"));
  EXPECT_EQ(Eval("besselj(0,1+#i)").type(), kTypeComplex);
  EXPECT_EQ(EvalWords("besselj(2,1//2)"), EvalWords("besselj(2,0.5)"));
  for (const char* bad : {"besselj(1015,1)", "besseli(-1,1)", "besselj(2.5,1)", "besselj(1,\"a\")"})
    EXPECT_EQ(EvalError(bad), Err(ErrorCode::IllegalParameter)) << bad;
  EXPECT_EQ(EvalError("besselj(1)"), Err(ErrorCode::SyntaxError));
  // 1012! has 541 words: dividing by it is "Overflow", unless h^n is 0.
  EXPECT_EQ(EvalWords("besselj(1012,0.5)"), (W{0}));
  EXPECT_EQ(EvalError("besselj(1012,2)"), Err(ErrorCode::Overflow));
}

// ---- Powers with real and complex exponents ------------------------------------------------

TEST_F(TranscendentalTest, RealAndComplexExponents) {
  Point(4);
  EXPECT_LE(UnitsApart("2^0.5", "sqrt(2)"), 8);
  EXPECT_LE(UnitsApart("4^(-0.5)", "0.5"), 8);
  EXPECT_LE(UnitsApart("2^2.5", "4*sqrt(2)"), 64);
  EXPECT_LE(UnitsApart("2^(-2.5)", "sqrt(2)/8"), 8);
  EXPECT_LE(UnitsApart("(9//4)^1.5", "3.375"), 64);
  EXPECT_EQ(EvalWords("2^3.0"), EvalWords("8*exp(0)"));  // 2^3 times e^(0 ln 2)
  EXPECT_EQ(EvalWords("2^#i"), EvalWords("exp(#i*log(2))"));
  EXPECT_EQ(EvalWords("(-8)^0.5"), EvalWords("exp(0.5*log(-8))"));
  EXPECT_EQ(Eval("(-8)^0.5").type(), kTypeComplex);
  EXPECT_EQ(EvalError("2^(1//2)"), Err(ErrorCode::IllegalParameter));
  // A zero base is 0 whatever the exponent, before its type is looked at.
  for (const char* e : {"0^0.5", "0^(-2.5)", "0^(1+#i)"})
    EXPECT_EQ(EvalWords(e), (W{0})) << e;
  EXPECT_EQ(EvalError("\"a\"^0.5"), Err(ErrorCode::IllegalParameter));
  EXPECT_EQ(EvalError("10^6000.5"), Err(ErrorCode::Overflow));
}

// ---- Types, errors and working slots -------------------------------------------------------

TEST_F(TranscendentalTest, NonNumbersAreIllegal) {
  const W poly{0x0C04, 0x0002, 0x0000, 0x0001, 0x0001};  // the polynomial x
  const W packed{0x0401, 0x0000};
  for (const char* f : {"sqrt(", "sin(", "cos(", "tan(", "atan(", "asin(", "acos(", "exp(",
                        "log(", "sinh(", "cosh(", "pi(", "abs(", "sgn(", "arg(", "re(", "im(",
                        "conj(", "absmax(", "absadd(", "num(", "den(", "cvr(", "round(", "int(",
                        "floor(", "ceil(", "fix(", "besselj(1,", "besseli(0,"}) {
    EXPECT_EQ(EvalError(std::string(f) + "\"12\")"), Err(ErrorCode::IllegalParameter)) << f;
    EXPECT_EQ(EvalOnError(f, poly, ")"), Err(ErrorCode::IllegalParameter)) << f;
    EXPECT_EQ(EvalOnError(f, packed, ")"), Err(ErrorCode::IllegalParameter)) << f;
  }
  EXPECT_EQ(EvalOnError("", poly, "^0.5"), Err(ErrorCode::IllegalParameter));
}

TEST_F(TranscendentalTest, WorkingSlotsAreCheckedFirst) {
  Point(4);
  // The argument, one literal item, takes the first slot; `free` slots are
  // left below it.
  const W half{0x4004, 0, 0, 0, 0x8000};
  const W onePlusI{0x2004, 0x0001, 1, 0x0001, 1};
  auto withFreeSlots = [&](int free, const std::string& f, const W& arg) {
    I.calc.limit = uint16_t(mm::kResSlot - mm::kSlotBytes * (1 + free));
    int e = EvalOnError(f, arg, f.back() == '(' ? ")" : "");
    I.calc.limit = uint16_t(mm::kTextStart + 1 + mm::kSlotBytes);
    return e;
  };
  struct Case {
    const char* f;
    const W& arg;
    int slots;
  };
  for (const Case& c : {Case{"asin(", half, 4}, {"acos(", half, 4}, {"sqrt(", onePlusI, 3},
                        {"exp(", onePlusI, 3}, {"sin(", onePlusI, 2}, {"cos(", onePlusI, 2},
                        {"sinh(", onePlusI, 2}, {"cosh(", onePlusI, 2}}) {
    EXPECT_EQ(withFreeSlots(c.slots - 1, c.f, c.arg), Err(ErrorCode::CalcStackFull)) << c.f;
    EXPECT_EQ(withFreeSlots(c.slots + 4, c.f, c.arg), 0) << c.f;
  }
}

}  // namespace
}  // namespace kalmir::testing
