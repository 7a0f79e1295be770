// EvalWordIndex: an index read as a word must come out as EvalExpression,
// ValueAsWord and a pop give it, whichever way it is read (a lone operand in
// place, decoded code with the result in registers, the plain evaluator):
// the same word and ok, the same error, the TextPointer on the same item and
// both stacks as they were.
#include <gtest/gtest.h>

#include <string>

#include "exec_test_interp.h"
#include "host/error.h"
#include "value/variables.h"

namespace kalmir {
namespace {

class WordIndex : public testing::InterpTest {
 protected:
  struct Outcome {
    int error = 0;
    uint16_t value = 0;
    bool ok = false;
    uint16_t tp = 0;
    bool operator==(const Outcome&) const = default;
  };

  // Reads the index at `at` one way, with `freeSlots` calculation slots and
  // `freeOps` operator-stack bytes left (-1: as they are).
  Outcome Read(uint16_t at, bool plain, int freeSlots = -1, int freeOps = -1) {
    I.calc.Reset();
    if (freeSlots >= 0) I.calc.top = uint16_t(I.calc.limit + freeSlots * mm::kSlotBytes);
    const int opBase = freeOps >= 0 ? int(I.ops.size()) - freeOps : 0;
    I.opTop = opBase;
    const uint16_t top = I.calc.top;
    I.plain = plain;
    I.tp = at;
    Outcome o;
    try {
      WordResult w = EvalWordIndex(I);
      o.value = w.value;
      o.ok = w.ok;
      o.tp = I.tp;
      EXPECT_EQ(I.calc.top, top);
      EXPECT_EQ(I.opTop, opBase);
    } catch (const BasicError& e) {
      o.error = int(e.code);
    }
    I.plain = false;
    I.calc.Reset();
    I.opTop = 0;
    return o;
  }

  // The index is the text after `print `: its first item.
  uint16_t At(const std::string& text) { return uint16_t(Prepare("print " + text) + 1); }
};

TEST_F(WordIndex, EveryFormReadsAsThePlainWayAndAsTheRulesSay) {
  Run("i%=3:n%=-3:z%=0:i=3:m=-1:w=65536:v=65535:x=2^100:h=1//2:r=2/1:y#=3:z=0:s=\"a\"");
  struct Case {
    const char* text;
    uint16_t value;  // the word (the magnitude of a one-word negative integer)
    bool ok;
    int error;
  };
  constexpr int kNone = 0;
  const int kDivZero = int(ErrorCode::DivisionByZero);
  const int kUndefined = int(ErrorCode::UndefinedVariable);
  const Case cases[] = {
      // Lone operands of every class before each item that ends an index.
      {"i%)", 3, true, kNone},     {"n%)", 3, false, kNone},   {"z%)", 0, true, kNone},
      {"i)", 3, true, kNone},      {"i,", 3, true, kNone},     {"i;", 3, true, kNone},
      {"i:", 3, true, kNone},      {"i", 3, true, kNone},      {"y#)", 3, true, kNone},
      {"z)", 0, true, kNone},      {"v)", 65535, true, kNone}, {"m)", 1, false, kNone},
      {"w)", 0, false, kNone},     {"x)", 0, false, kNone},    {"h)", 0, false, kNone},
      {"r)", 0, false, kNone},     {"s)", 0, false, kNone},    {"0)", 0, true, kNone},
      {"3)", 3, true, kNone},      {"65535)", 65535, true, kNone},
      {"65536)", 0, false, kNone},
      // What only looks like a lone operand: a decimal fraction, #i, an operator after it.
      {"3.0)", 0, false, kNone},   {"1.5,", 0, false, kNone},  {"2#i)", 0, false, kNone},
      {"i or 0)", 1, true, kNone}, {"i and 0)", 0, true, kNone}, {"i-4)", 1, false, kNone},
      {"i=3)", 1, true, kNone},
      // Expressions: results in registers, in place, in a slot, after a call.
      {"i+0)", 3, true, kNone},    {"-n%)", 3, true, kNone},   {"(i))", 3, true, kNone},
      {"(x))", 0, false, kNone},   {"(m))", 1, false, kNone},  {"i*2^70\\2^70)", 3, true, kNone},
      {"2^64)", 0, false, kNone},  {"65535+1)", 0, false, kNone}, {"65535+i-i)", 65535, true, kNone},
      {"i/1)", 0, false, kNone},   {"abs(m))", 1, true, kNone}, {"x-x+2)", 2, true, kNone},
      {"i@0)", 0, false, kDivZero}, {"q(1))", 0, false, kUndefined},
  };
  for (const Case& c : cases) {
    const uint16_t at = At(c.text);
    const Outcome plain = Read(at, true);
    const Outcome decoded = Read(at, false);
    const Outcome again = Read(at, false);  // from cached code
    EXPECT_EQ(decoded, plain) << c.text;
    EXPECT_EQ(again, plain) << c.text;
    EXPECT_EQ(plain.error, c.error) << c.text;
    if (c.error == kNone) {
      EXPECT_EQ(plain.value, c.value) << c.text;
      EXPECT_EQ(plain.ok, c.ok) << c.text;
    }
  }
}

// The plain way pushes a sentinel and a slot for every operand: an index
// read in place fails as it does when either stack lacks the room.
TEST_F(WordIndex, WithoutRoomItFailsAtThePlainPush) {
  Run("i=3");
  struct Case {
    const char* text;
    int slots, ops;  // the room the plain evaluator needs
  };
  for (const Case& c : {Case{"i)", 1, 1}, Case{"7)", 1, 1}, Case{"i+1)", 2, 2}}) {
    const uint16_t at = At(c.text);
    for (int slots = 0; slots <= 2; ++slots) {
      for (int ops = 0; ops <= 2; ++ops) {
        const Outcome plain = Read(at, true, slots, ops);
        const Outcome decoded = Read(at, false, slots, ops);
        EXPECT_EQ(decoded, plain) << c.text << " " << slots << " " << ops;
        const bool room = slots >= c.slots && ops >= c.ops;
        EXPECT_EQ(plain.error, room ? 0 : int(ErrorCode::CalcStackFull))
            << c.text << " " << slots << " " << ops;
      }
    }
  }
}

}  // namespace
}  // namespace kalmir
