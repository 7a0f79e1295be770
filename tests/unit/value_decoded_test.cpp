// The decoded evaluator against the plain one and against 128-bit
// arithmetic: random expressions over every variable class, integers of
// zero to eight words, with + - * @ \ // ^, comparisons, `and`, `or`, unary
// minus, parentheses, array elements with computed indices, `res` and
// function calls. Both ways must leave the same value (or raise the same
// error), the TextPointer at the same place and the same `res`; where the
// operands are small enough the value must be the one computed here.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "exec_test_interp.h"
#include "host/error.h"
#include "value/eval.h"
#include "value/reg_int.h"

namespace kalmir {
namespace {

using Wide = __int128;

class DecodedEval : public testing::InterpTest {
 protected:
  struct Outcome {
    int error = 0;
    std::vector<uint8_t> value, res;
    uint16_t tp = 0;
    bool operator==(const Outcome&) const = default;
  };

  std::vector<uint8_t> Bytes(ValueRef v) { return {v.bytes(), v.bytes() + v.sizeBytes()}; }

  // Evaluates the expression of `print <text>` one way, from the same res.
  Outcome Eval(uint16_t at, bool plain) {
    if (savedRes.empty()) savedRes = Bytes(I.res());
    std::memcpy(I.res().bytes(), savedRes.data(), savedRes.size());
    I.plain = plain;
    Outcome o;
    I.tp = at;
    uint16_t top = I.calc.top;
    try {
      EvalExpression(I);
      o.value = Bytes(TopValue(I));
      I.calc.Pop();
      EXPECT_EQ(I.calc.top, top);
      EXPECT_EQ(I.opTop, 0);
    } catch (const BasicError& e) {
      o.error = int(e.code);
      at = 0;  // an error's position only needs to lie in the right line
      I.calc.Reset();
      I.opTop = 0;
    }
    o.tp = at ? I.tp : 0;
    o.res = Bytes(I.res());
    I.plain = false;
    return o;
  }
  std::vector<uint8_t> savedRes;
};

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

// A random value of zero to `maxWords` words (short variables: -32767..32767).
Wide RandomValue(std::mt19937_64& rng, bool isShort, int maxWords = 4) {
  if (isShort) return Wide(int(rng() % 65535) - 32767);
  int words = int(rng() % (maxWords + 1));
  unsigned __int128 m = 0;
  for (int i = 0; i < words; ++i) m = (m << 16) | uint16_t(rng());
  if (words) m |= (unsigned __int128)1 << (16 * words - 1);
  if (rng() % 4 == 0) m = rng() % 9;  // small values are the common case
  Wide v = Wide(m >> 1);  // below 2^127: the products below stay exact in Wide when small
  return (rng() & 1) ? -v : v;
}

struct Term {
  std::string text;
  Wide value = 0;
  bool known = true;  // the value is known here (not an out-of-bounds element)
};

TEST_F(DecodedEval, BothWaysAgreeAndSmallResultsAreRight) {
  std::mt19937_64 rng(20240611);
  const char* kOps[] = {"+", "-", "*", "=", "<>", "<", ">", "<=", ">=", "\\", "@", "//", "^",
                        " and ", " or ", "/"};
  int checked = 0, errors = 0;
  Run("dim b%(3),u#(3),m(2,3)");
  for (int round = 0; round < 150; ++round) {
    Wide a = RandomValue(rng, true), x = RandomValue(rng, false, 8), y = RandomValue(rng, false),
         z = RandomValue(rng, false, 8), k = Wide(rng() % 5);
    Wide b[4], u[4];
    std::string init = "a%=" + Decimal(a) + ":x=" + Decimal(x) + ":y=" + Decimal(y) +
                       ":z#=" + Decimal(z) + ":k=" + Decimal(k);
    for (int i = 0; i < 4; ++i) {
      b[i] = RandomValue(rng, true);
      u[i] = RandomValue(rng, false);
      init += ":b%(" + std::to_string(i) + ")=" + Decimal(b[i]) + ":u#(" + std::to_string(i) +
              ")=" + Decimal(u[i]) + ":m(" + std::to_string(i % 3) + "," + std::to_string(i) +
              ")=" + Decimal(u[i]);
    }
    Run(init);

    for (int e = 0; e < 40; ++e) {
      auto pick = [&]() {
        Term t;
        uint64_t lit = (rng() % 3 == 0) ? rng() % 3 : rng() % 65536;
        switch (rng() % 12) {
          case 0: t = {std::to_string(lit), Wide(lit)}; break;
          case 1: t = {"a%", a}; break;
          case 2: t = {"x", x}; break;
          case 3: t = {"y", y}; break;
          case 4: t = {"z#", z}; break;
          case 5: { int i = int(rng() % 4); t = {"b%(" + std::to_string(i) + ")", b[i]}; break; }
          case 6: t = {"u#(k)", k < 4 ? u[int(k)] : 0, k < 4}; break;
          case 7: t = {"b%(k-1)", k >= 1 && k <= 4 ? b[int(k) - 1] : 0, k >= 1 && k <= 4}; break;
          case 8: t = {"res", 0, false}; break;
          case 9: t = {"abs(y)", y < 0 ? -y : y}; break;
          case 10: t = {"m(k@3,k)", k < 4 ? u[int(k)] : 0, k < 4}; break;
          default: t = {"(-x)", -x}; break;
        }
        return t;
      };
      Term l = pick(), r = pick();
      std::string op = kOps[rng() % (sizeof kOps / sizeof *kOps)];
      std::string text;
      bool known = l.known && r.known;
      Wide expect = 0;
      switch (rng() % 4) {
        case 0:
          text = l.text;
          expect = l.value;
          known = l.known;
          break;
        case 1: {  // three operands and parentheses
          Term m = pick();
          text = "(" + l.text + op + r.text + ")*" + m.text + "-" + l.text;
          known = false;
          break;
        }
        default:
          text = l.text + op + r.text;
          break;
      }
      Wide p = l.value, q = r.value;
      auto small = [](Wide v) { return v > -(Wide(1) << 60) && v < (Wide(1) << 60); };
      if (text == l.text + op + r.text && !(small(p) && small(q))) {
        known = false;  // 128 bits would not hold every product
      } else if (text == l.text + op + r.text) {
        if (op == "+") expect = p + q;
        else if (op == "-") expect = p - q;
        else if (op == "*") expect = p * q;
        else if (op == "=") expect = p == q;
        else if (op == "<>") expect = p != q;
        else if (op == "<") expect = p < q;
        else if (op == ">") expect = p > q;
        else if (op == "<=") expect = p <= q;
        else if (op == ">=") expect = p >= q;
        else if (op == " and ") expect = p != 0 && q != 0;
        else if (op == " or ") expect = p != 0 || q != 0;
        else if ((op == "@" || op == "\\") && q != 0) {
          Wide m = p % (q < 0 ? -q : q);
          if (m < 0) m += q < 0 ? -q : q;
          expect = op == "@" ? m : (p - m) / q;
        } else {
          known = false;
        }
      }
      uint16_t at = uint16_t(Prepare("print " + text) + 1);
      savedRes.clear();
      Outcome plain = Eval(at, true);
      Outcome decoded = Eval(at, false);
      Outcome again = Eval(at, false);  // from the cached code
      EXPECT_EQ(decoded, plain) << text;
      EXPECT_EQ(again, plain) << text;
      if (plain.error) {
        ++errors;
      } else if (known) {
        EXPECT_EQ(decoded.value, ValueBytes(expect)) << text;
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 1500);
  EXPECT_GT(errors, 100);
}

// Assignments follow the rules of each class, whether the value comes from
// registers or from a slot; an overflowing compound assignment leaves its
// target as it was.
TEST_F(DecodedEval, AssignmentsKeepTheRulesOfTheirLocations) {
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
  auto value = [&](const std::string& v) {
    I.tp = uint16_t(Prepare("print " + v) + 1);
    EvalExpression(I);
    std::vector<uint8_t> out(TopValue(I).bytes(), TopValue(I).bytes() + TopValue(I).sizeBytes());
    I.calc.Pop();
    return out;
  };
  Run("dim s%(2)");
  for (bool plain : {false, true}) {
    I.plain = plain;
    EXPECT_EQ(errorOf("a%=32767"), 0);
    EXPECT_EQ(errorOf("a%=32767+1"), int(ErrorCode::Overflow));
    EXPECT_EQ(errorOf("a%=-32767-1"), int(ErrorCode::Overflow));
    EXPECT_EQ(errorOf("a%=0.5"), int(ErrorCode::MustBeInteger));
    EXPECT_EQ(errorOf("s%(2)=a%*2"), int(ErrorCode::Overflow));
    EXPECT_EQ(errorOf("s%(3)=1"), int(ErrorCode::IllegalArrayIndex));
    EXPECT_EQ(errorOf("t%(0)=1"), int(ErrorCode::UndefinedVariable));
    EXPECT_EQ(errorOf("a%+=1"), int(ErrorCode::Overflow));
    EXPECT_EQ(value("a%"), ValueBytes(32767));

    // A long location holds at most W words: with W = 2 a three-word sum is
    // refused and the variable keeps its value.
    Run("x=65535*65535:y=1");
    I.prec.word = 2;
    EXPECT_EQ(errorOf("x=x+x"), int(ErrorCode::Overflow));
    EXPECT_EQ(errorOf("x*=2"), int(ErrorCode::Overflow));
    EXPECT_EQ(value("x"), ValueBytes(Wide(65535) * 65535));
    EXPECT_EQ(errorOf("x+=y"), 0);
    Run("z#=x*65536");
    I.prec.word = 540;
    EXPECT_EQ(value("x"), ValueBytes(Wide(65535) * 65535 + 1));
    EXPECT_EQ(value("z#"), ValueBytes((Wide(65535) * 65535 + 1) * 65536));
    Run("x=\"ab\":x+=\"cd\":y=x");
    EXPECT_EQ(value("y=\"abcd\""), ValueBytes(1));
  }
  I.plain = false;
}

// With too little room on the calculation stack the decoded code gives way
// before anything is done, so the message is the plain path's at the same
// push; with the room it runs.
TEST_F(DecodedEval, NoRoomGivesThePlainMessage) {
  Run("x=5");
  uint16_t at = uint16_t(Prepare("print (x+1)*(x+2)*(x+3)") + 1);
  for (int free = 0; free <= 5; ++free) {
    I.calc.Reset();
    I.calc.top = uint16_t(I.calc.limit + free * mm::kSlotBytes);
    Outcome plain = Eval(at, true);
    I.calc.top = uint16_t(I.calc.limit + free * mm::kSlotBytes);
    Outcome decoded = Eval(at, false);
    EXPECT_EQ(decoded, plain) << free;
    EXPECT_EQ(plain.error, free < 3 ? int(ErrorCode::CalcStackFull) : 0) << free;
  }
  I.calc.Reset();
}

#if KALMIR_CHECKED
// The checked build stops at decoded code that no longer matches its items
// (a change of the text that did not move its generation) and at a pointer
// taken from an image address that lies outside the image.
TEST_F(DecodedEval, TheCheckedBuildStopsAtWhatCannotHappen) {
  uint16_t at = uint16_t(Prepare("print 2+3") + 1);
  I.tp = at;
  EvalExpression(I);
  I.calc.Pop();
  mem.setWord(uint16_t(at + 1), 7);  // the literal 2 becomes 7 behind the cache's back
  I.tp = at;
  EXPECT_DEATH(EvalExpression(I), "missing invalidation");
  uint8_t host[64] = {1, 0, 5, 0};
  RegInt x;
  EXPECT_DEATH(LoadRegInt(host, x), "leaves the image");
}
#endif

}  // namespace
}  // namespace kalmir
