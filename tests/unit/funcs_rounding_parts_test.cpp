// round(, int(, floor(, ceil(, fix( and the part functions of numbers
// (abs(, sgn(, re(, im(, conj(, absmax(, absadd(, num(, den(, cvr(): their
// results by the rules of their description, and random reals and
// rationals against GMP's own rounding.
#include <random>

#include "funcs_test_util.h"

namespace kalmir::testing {
namespace {

using W = std::vector<uint16_t>;

class RoundingTest : public FuncsTest {
 protected:
  W EvalWords(std::string_view expr) {
    ValueRef v = Eval(expr);
    W w;
    for (size_t i = 0; i < v.sizeWords(); ++i) w.push_back(v.word(i));
    return w;
  }
  std::mt19937_64 rng{2024};
};

TEST_F(RoundingTest, EdgeCasesOfTheDescription) {
  struct Case {
    const char* expr;
    long want;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"round(2.5)", 3}, {"round(-2.5)", -3}, {"round(0.4)", 0}, {"round(-0.4)", 0},
           {"round(0.5)", 1}, {"round(-0.5)", -1}, {"round(2.4999)", 2}, {"round(7)", 7},
           {"int(-2.5)", -3}, {"int(2.5)", 2}, {"int(-2)", -2}, {"int(-0.0001)", -1},
           {"floor(-2.5)", -3}, {"floor(3.9)", 3},
           {"fix(-2.5)", -2}, {"fix(2.9)", 2}, {"fix(-0.9)", 0},
           {"ceil(-2.5)", -2}, {"ceil(2.1)", 3}, {"ceil(2)", 2}, {"ceil(0.0001)", 1},
           {"ceil(-0.9)", 0},
           {"round(7//2)", 4}, {"round(-7//2)", -4}, {"round(5//3)", 2}, {"round(4//3)", 1},
           {"int(-7//2)", -4}, {"int(7//2)", 3}, {"floor(-1//3)", -1},
           {"ceil(7//2)", 4}, {"ceil(-7//2)", -3}, {"fix(-7//2)", -3}, {"fix(7//2)", 3},
           {"round(65535.5)", 65536}, {"int(-65535.5)", -65536}}) {
    EXPECT_EQ(EvalLong(c.expr), c.want) << c.expr;
  }
  // A real below 65536^-1 rounds to 0 whatever its sign; #eps is far below.
  EXPECT_EQ(EvalWords("round(#eps)"), (W{0}));
  EXPECT_EQ(EvalWords("round(-#eps*65535)"), (W{0}));
  EXPECT_EQ(EvalWords("int(-#eps)"), (W{0x8001, 1}));
  EXPECT_EQ(EvalWords("ceil(#eps)"), (W{1, 1}));
  for (const char* bad : {"round(#i)", "int(1+#i)", "floor(\"a\")", "ceil(#i)", "fix(2.5#i)"})
    EXPECT_EQ(EvalError(bad), Err(ErrorCode::IllegalParameter)) << bad;
}

// Rationals leave the remainder of their division in `res`.
TEST_F(RoundingTest, RationalsSetRes) {
  EXPECT_EQ(EvalLong("int(-7//3)"), -3);
  EXPECT_EQ(mpz_get_si(Res().z), 2);  // -7 = 3 (-3) + 2
  EXPECT_EQ(EvalLong("ceil(-7//3)"), -2);
  EXPECT_EQ(mpz_get_si(Res().z), 2);
  EXPECT_EQ(EvalLong("fix(-7//3)"), -2);
  EXPECT_EQ(mpz_get_si(Res().z), 1);  // 7 = 3 2 + 1
  EXPECT_EQ(EvalLong("round(-7//3)"), -2);
  EXPECT_EQ(mpz_get_si(Res().z), 2);  // 14 = 3 4 + 2
}

// Random reals and rationals against GMP: floor (fdiv), ceiling (cdiv),
// truncation (tdiv), and nearest with halves away from zero.
TEST_F(RoundingTest, AgainstGmp) {
  for (int i = 0; i < 600; ++i) {
    bool negative = rng() & 1;
    bool rational = i % 3 == 0;
    test::Z n = test::MakeSigned(rng, 1 + rng() % 12, test::PickShape(rng), negative), d, q;
    std::string arg;
    if (rational) {
      d = test::MakeSigned(rng, 1 + rng() % 6, test::PickShape(rng), false);
      if (mpz_cmp_ui(d.z, 2) < 0) continue;
      test::Z g;
      mpz_gcd(g.z, n.z, d.z);
      if (mpz_cmp_ui(g.z, 1) != 0) continue;
      arg = "(" + Lit(n) + ")//" + Lit(d);
    } else {
      mpz_ui_pow_ui(d.z, 65536, 4);  // a real at P = 4: n / 65536^4
      arg = "#eps*(" + Lit(n) + ")";
    }
    mpz_fdiv_q(q.z, n.z, d.z);
    EXPECT_TRUE(EvalZ("int(" + arg + ")") == q) << arg;
    mpz_cdiv_q(q.z, n.z, d.z);
    EXPECT_TRUE(EvalZ("ceil(" + arg + ")") == q) << arg;
    mpz_tdiv_q(q.z, n.z, d.z);
    EXPECT_TRUE(EvalZ("fix(" + arg + ")") == q) << arg;
    // nearest: trunc((2|n| + d) / 2d) with the sign of n
    test::Z a, two_d;
    mpz_abs(a.z, n.z);
    mpz_mul_2exp(a.z, a.z, 1);
    mpz_add(a.z, a.z, d.z);
    mpz_mul_2exp(two_d.z, d.z, 1);
    mpz_tdiv_q(q.z, a.z, two_d.z);
    if (negative) mpz_neg(q.z, q.z);
    if (!rational && n.words() < 4) mpz_set_ui(q.z, 0);  // below 65536^-1
    EXPECT_TRUE(EvalZ("round(" + arg + ")") == q) << arg;
  }
}

TEST_F(RoundingTest, PartsOfNumbers) {
  struct Case {
    const char* expr;
    W want;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"abs(-3)", {1, 3}}, {"abs(-1.5)", {0x4005, 0, 0, 0, 0x8000, 1}},
           {"abs(-2//3)", {0x1004, 1, 2, 1, 3}}, {"abs(0)", {0}},
           {"sgn(-5)", {0x8001, 1}}, {"sgn(0)", {0}}, {"sgn(0.5)", {1, 1}},
           {"sgn(-1//3)", {0x8001, 1}},
           {"re(3-4#i)", {1, 3}}, {"im(3-4#i)", {0x8001, 4}}, {"im(7)", {0}}, {"re(7)", {1, 7}},
           {"re(2//3)", {0x1004, 1, 2, 1, 3}}, {"im(2//3)", {0}},
           {"conj(3-4#i)", {0x2004, 1, 3, 1, 4}}, {"conj(-2)", {0x8001, 2}},
           {"absmax(3-4#i)", {1, 4}}, {"absmax(-4+4.0#i)", {1, 4}},  // a tie keeps |a|
           {"absmax(-3)", {1, 3}}, {"absadd(3-4#i)", {1, 7}},
           {"absadd(1-0.5#i)", {0x4005, 0, 0, 0, 0x8000, 1}}, {"absadd(-2//3)", {0x1004, 1, 2, 1, 3}},
           {"num(-6//4)", {0x8001, 3}}, {"den(-6//4)", {1, 2}}, {"num(5)", {1, 5}},
           {"den(5)", {1, 1}}, {"den(0)", {1, 1}},
           {"cvr(1//4)", {0x4004, 0, 0, 0, 0x4000}}, {"cvr(3)", {1, 3}},
           {"cvr(2.5)", {0x4005, 0, 0, 0, 0x8000, 2}}}) {
    EXPECT_EQ(EvalWords(c.expr), c.want) << c.expr;
  }
  for (const char* bad : {"sgn(#i)", "num(2.5)", "den(#i)", "cvr(#i)", "num(\"a\")", "re(\"a\")",
                          "conj(\"a\")", "absmax(\"a\")"})
    EXPECT_EQ(EvalError(bad), Err(ErrorCode::IllegalParameter)) << bad;
}

}  // namespace
}  // namespace kalmir::testing
