// Polynomials in their stored layout (the words the value format fixes for
// x, constants, normalised results and modular polynomials), nesting of
// poly(, the stack contract of the polynomial functions, and the evaluation
// at a value (the second form of val().
#include "funcs_test_util.h"

namespace kalmir::testing {
namespace {

using Words = std::vector<uint16_t>;

class PolynomialTest : public FuncsTest {
 protected:
  Words W(std::string_view expr) { return test::Words(Eval(expr)); }

  // P evaluated at x by the second form of val(.
  Words ValueAt(std::string_view p, std::string_view x) {
    return W("val(" + std::string(p) + "," + std::string(x) + ")");
  }
  int ValueAtError(std::string_view p, std::string_view x) {
    return EvalError("val(" + std::string(p) + "," + std::string(x) + ")");
  }
};

TEST_F(PolynomialTest, StoredLayouts) {
  struct { const char* expr; Words words; } cases[] = {
      {"_x", {0x0C04, 2, 0x0000, 0x0001, 1}},
      {"_", {0x0C04, 2, 0x0000, 0x0001, 1}},
      {"poly(1,2,0)", {0x0C05, 2, 0x0001, 1, 0x0001, 2}},
      {"poly(5)", {0x0C03, 1, 0x0001, 5}},
      {"poly(0,0)", {0x0000}},
      {"poly(1//3)", {0x0C06, 1, 0x1004, 0x0001, 1, 0x0001, 3}},
      {"(_x+1)-_x", {0x0C03, 1, 0x0001, 1}},
      {"_x-_x", {0x0000}},
      {"_x^0", {0x0C03, 1, 0x0001, 1}},
      {"-_x^2", {0x0C05, 3, 0x0000, 0x0000, 0x8001, 1}},
      {"70000*_x", {0x0C05, 2, 0x0000, 0x0002, 0x1170, 0x0001}},
      {"coeff(70000*_x,1)", {0x0002, 0x1170, 0x0001}},
      {"deg(0)", {0x8001, 1}},
  };
  for (auto& c : cases) EXPECT_EQ(W(c.expr), c.words) << c.expr;
  Type({"modulus = 7"});
  struct { const char* expr; Words words; } modular[] = {
      {"_x", {0x1803, 7, 0, 1}},
      {"poly(8,-1)", {0x1803, 7, 1, 6}},
      {"poly(7,14)", {0x0000}},
      {"_x^0", {0x1802, 7, 1}},
      {"-(_x+3)", {0x1803, 7, 4, 6}},
      {"(_x+1)*(_x+6)", {0x1804, 7, 6, 0, 1}},
      {"lcoeff(3*_x)", {0x0001, 3}},
  };
  for (auto& c : modular) EXPECT_EQ(W(c.expr), c.words) << c.expr;
}

TEST_F(PolynomialTest, PolyNestsInItsOwnArguments) {
  EXPECT_EQ(W("poly(coeff(poly(7,8),1), 2, deg(poly(0,0,0,1)))"), W("8 + 2*_x + 3*_x^2"));
  EXPECT_EQ(W("poly(1, coeff(poly(4, poly(5,6)=5), 1))"), W("poly(1)"));
  EXPECT_EQ(EvalError("poly(1, _x)"), Err(ErrorCode::IllegalParameter));
  EXPECT_EQ(EvalError("poly(1 2)"), Err(ErrorCode::SyntaxError));
}

// Every handler leaves exactly one value (FuncsTest::EvalItems checks the
// depth); the arguments of each are of several kinds.
TEST_F(PolynomialTest, HandlersLeaveOneValue) {
  for (const char* expr : {"coeff(_x,1)", "deg(_x)", "lcoeff(_x)", "ccoeff(_x)", "diff(_x^2)",
                           "monic(2*_x)", "modmul(_x,_x,3)", "gcd(_x,_x+1,_x^2)", "lcm(_x,_x+1)",
                           "modpow(_x,5,_x^2+1)", "poly(1,2,3)", "val(_x,2)", "str(_x)",
                           "len(_x)"})
    Eval(expr);
}

TEST_F(PolynomialTest, ValueAtANumberOrAPolynomial) {
  EXPECT_EQ(ValueAt("_x^2+1", "2"), W("5"));
  EXPECT_EQ(ValueAt("_x^2+1", "_x+1"), W("_x^2+2*_x+2"));
  EXPECT_EQ(ValueAt("poly(1//2, 3)", "1//3"), W("3//2"));
  EXPECT_EQ(ValueAt("_x^2", "#i"), W("-1"));
  EXPECT_EQ(ValueAt("poly(5)", "_x"), W("5"));
  EXPECT_EQ(ValueAt("0", "3"), W("0"));
  EXPECT_EQ(ValueAtError("_x", "\"a\""), Err(ErrorCode::IllegalParameter));
  EXPECT_EQ(ValueAtError("5", "3"), Err(ErrorCode::IllegalParameter));
  Type({"modulus = 5"});
  // A modular polynomial at an integer: x is reduced first (-1 is 4).
  EXPECT_EQ(ValueAt("_x^3+2*_x", "-1"), W("2"));   // 64 + 8 = 72 = 2 (mod 5)
  EXPECT_EQ(ValueAt("_x+1", "4"), W("0"));
  EXPECT_EQ(ValueAtError("_x+1", "1//2"), Err(ErrorCode::IllegalParameter));
  EXPECT_EQ(ValueAtError("_x+1", "_x"), Err(ErrorCode::IllegalParameter));
}

}  // namespace
}  // namespace kalmir::testing
