// The register fast path of small-integer expressions and assignments
// against the arithmetic itself: random operands of every variable class
// and of zero to four words, joined by the operators the fast path takes.
// Expected values are computed here with 128-bit integers; whenever the
// fast path takes an expression, its value, the general evaluator's value
// and the expected one must agree, and so must the position where the
// expression ends. Where the general evaluator fails (an index out of
// bounds), the fast path must have declined.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "exec_test_interp.h"
#include "host/error.h"
#include "value/eval.h"
#include "value/fast_eval.h"

namespace kalmir {
namespace {

using Wide = __int128;

class ExecFastPath : public testing::InterpTest {};

std::string Decimal(Wide v) {
  if (v == 0) return "0";
  bool neg = v < 0;
  unsigned __int128 m = neg ? -(unsigned __int128)v : (unsigned __int128)v;
  std::string s;
  for (; m; m /= 10) s.insert(s.begin(), char('0' + int(m % 10)));
  return neg ? "-" + s : s;
}

// The integer Value of v, as the layout defines it.
std::vector<uint8_t> ValueBytes(Wide v) {
  unsigned __int128 m = v < 0 ? -(unsigned __int128)v : (unsigned __int128)v;
  unsigned len = 0;
  for (unsigned __int128 x = m; x; x >>= 16) ++len;
  uint16_t h = len == 0 ? 0 : uint16_t(len | (v < 0 ? 0x8000 : 0));
  std::vector<uint8_t> out(2 + 2 * len);
  out[0] = uint8_t(h);
  out[1] = uint8_t(h >> 8);
  for (unsigned i = 0; i < len; ++i, m >>= 16) {
    out[2 + 2 * i] = uint8_t(m);
    out[3 + 2 * i] = uint8_t(m >> 8);
  }
  return out;
}

// A random value of zero to four words (short variables: -32767..32767).
Wide RandomValue(std::mt19937_64& rng, bool isShort) {
  if (isShort) return Wide(int(rng() % 65535) - 32767);
  int words = int(rng() % 5);
  uint64_t m = words == 0 ? 0 : (rng() >> (64 - 16 * words)) | (uint64_t(1) << (16 * words - 1));
  if (rng() % 4 == 0) m = rng() % 3;  // small values are the common case
  Wide v = Wide(m);
  return (rng() & 1) ? -v : v;
}

struct Operand {
  std::string text;
  Wide value = 0;
  bool inBounds = true;
};

TEST_F(ExecFastPath, ExpressionsAgreeWithTheArithmetic) {
  std::mt19937_64 rng(20240611);
  const char* kOps[] = {"+", "-", "*", "=", "<>", "<", ">", "<=", ">=", "\\", "//"};
  int taken = 0, declined = 0;
  for (int round = 0; round < 300; ++round) {
    // Fresh values for every variable class.
    Wide a = RandomValue(rng, true), x = RandomValue(rng, false), y = RandomValue(rng, false),
         z = RandomValue(rng, false), k = Wide(rng() % 5);
    Wide b[4], u[4];
    std::string init = "clr a%:erase b%(),u#():dim b%(3),u#(3):a%=" + Decimal(a) + ":x=" +
                       Decimal(x) + ":y=" + Decimal(y) + ":z#=" + Decimal(z) + ":k=" + Decimal(k);
    for (int i = 0; i < 4; ++i) {
      b[i] = RandomValue(rng, true);
      u[i] = RandomValue(rng, false);
      init += ":b%(" + std::to_string(i) + ")=" + Decimal(b[i]) + ":u#(" + std::to_string(i) +
              ")=" + Decimal(u[i]);
    }
    if (round == 0) init = "dim b%(3),u#(3)" + init.substr(init.find(":a%="));
    Run(init);

    for (int e = 0; e < 20; ++e) {
      auto pick = [&]() {
        Operand o;
        uint64_t lit = (rng() % 3 == 0) ? rng() % 3 : rng() % 65536;
        switch (rng() % 8) {
          case 0: o = {std::to_string(lit), Wide(lit)}; break;
          case 1: o = {"a%", a}; break;
          case 2: o = {"x", x}; break;
          case 3: o = {"y", y}; break;
          case 4: o = {"z#", z}; break;
          case 5: { int i = int(rng() % 4); o = {"b%(" + std::to_string(i) + ")", b[i]}; break; }
          case 6: o = {"u#(k)", k < 4 ? u[int(k)] : 0, k < 4}; break;
          default: o = {"b%(k)", k < 4 ? b[int(k)] : 0, k < 4}; break;
        }
        return o;
      };
      Operand l = pick(), r = pick();
      const char* op = kOps[rng() % (sizeof kOps / sizeof *kOps)];
      bool binary = rng() % 4 != 0;
      std::string text = binary ? l.text + op + r.text : l.text;
      bool bounds = l.inBounds && (!binary || r.inBounds);
      Wide expect = l.value;
      std::string o = op;
      if (binary) {
        Wide p = l.value, q = r.value;
        if (o == "+") expect = p + q;
        else if (o == "-") expect = p - q;
        else if (o == "*") expect = p * q;
        else if (o == "=") expect = p == q;
        else if (o == "<>") expect = p != q;
        else if (o == "<") expect = p < q;
        else if (o == ">") expect = p > q;
        else if (o == "<=") expect = p <= q;
        else if (o == ">=") expect = p >= q;
      }
      uint16_t start = Prepare("print " + text);
      uint16_t pos = uint16_t(start + 1);
      fast::Small v = 0;
      bool fastTaken = fast::Expression(I, pos, v);

      I.tp = uint16_t(start + 1);
      try {
        EvalExpression(I);
      } catch (const BasicError&) {
        // An index out of bounds, a division by zero, ...: never taken.
        EXPECT_FALSE(fastTaken) << text;
        I.calc.Reset();
        I.opTop = 0;
        continue;
      }
      ValueRef g = TopValue(I);
      std::vector<uint8_t> general(g.bytes(), g.bytes() + g.sizeBytes());
      I.calc.Pop();
      if (!fastTaken) {
        ++declined;
        continue;
      }
      ++taken;
      EXPECT_TRUE(bounds) << text;
      EXPECT_EQ(Wide(v), expect) << text;
      EXPECT_EQ(general, ValueBytes(expect)) << text;
      EXPECT_EQ(pos, I.tp) << text;
      if (binary) {
        EXPECT_NE(o, "\\") << text;  // operators the fast path does not take
        EXPECT_NE(o, "//") << text;
      }
    }
  }
  // Both paths were exercised.
  EXPECT_GT(taken, 2000);
  EXPECT_GT(declined, 500);
}

// Stores through the fast path follow the assignment rules of each class.
TEST_F(ExecFastPath, AssignmentsKeepTheRulesOfTheirLocations) {
  auto errorOf = [&](const std::string& line) {
    try {
      Run(line);
    } catch (const BasicError& e) {
      I.calc.Reset();
      I.opTop = 0;
      return int(e.code);
    }
    return 0;
  };
  EXPECT_EQ(errorOf("a%=32767"), 0);
  EXPECT_EQ(errorOf("a%=32767+1"), int(ErrorCode::Overflow));
  EXPECT_EQ(errorOf("a%=-32767-1"), int(ErrorCode::Overflow));
  EXPECT_EQ(errorOf("dim s%(2):s%(2)=a%*2"), int(ErrorCode::Overflow));
  EXPECT_EQ(errorOf("s%(3)=1"), int(ErrorCode::IllegalArrayIndex));
  EXPECT_EQ(errorOf("t%(0)=1"), int(ErrorCode::UndefinedVariable));

  // A long location holds at most W words: with W = 2 a three-word sum is
  // refused and the variable keeps its value.
  Run("x=65535*65535:y=1");
  I.prec.word = 2;
  EXPECT_EQ(errorOf("x=x+x"), int(ErrorCode::Overflow));
  EXPECT_EQ(errorOf("x=x*2"), int(ErrorCode::Overflow));
  EXPECT_EQ(errorOf("x=x+y"), 0);
  Run("z#=x*65536");
  I.prec.word = 540;
  I.tp = Prepare("print x");
  ++I.tp;
  EvalExpression(I);
  ValueRef r = TopValue(I);
  EXPECT_EQ(std::vector<uint8_t>(r.bytes(), r.bytes() + r.sizeBytes()),
            ValueBytes(Wide(65535) * 65535 + 1));
  I.calc.Pop();
}

// A calculation stack too full for the general path makes the fast path
// decline, so that the message is the same.
TEST_F(ExecFastPath, DeclinesWhenTheStackIsNearlyFull) {
  Run("x=5");
  uint16_t start = Prepare("print x+1");
  I.calc.top = uint16_t(I.calc.limit + 2 * mm::kSlotBytes);
  uint16_t pos = uint16_t(start + 1);
  fast::Small v = 0;
  EXPECT_FALSE(fast::Expression(I, pos, v));
  I.calc.top = uint16_t(I.calc.limit + 3 * mm::kSlotBytes);
  EXPECT_TRUE(fast::Expression(I, pos, v));
  EXPECT_EQ(v, 6);
  I.calc.Reset();
}

}  // namespace
}  // namespace kalmir
