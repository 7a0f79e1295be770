// The decoded statement loop at the boundaries where someone else looks:
// the statement budget and a pending Break must fall on the same statement
// as in the plain loop, so that a harness and `cont` see the same program
// state, and a program that changes its own text keeps running the changed
// text.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "core/control.h"
#include "exec_test_interp.h"
#include "host/error.h"
#include "value/eval.h"

namespace kalmir {
namespace {

// A loop of several kinds of statements, on one line and on lines of their
// own, with a call and a handler-run statement in it.
const char* const kProgram[] = {
    "10 s=0:t=0:u%=0",
    "20 for i=1 to 50:s=s+i*i:if i@3=0 then t+=i",
    "30 u%=u%+1:while u%>40:u%=u%-7:wend",
    "40 gosub 100",
    "50 next",
    "60 end",
    "100 t=t-1:return",
};

// A loop whose body is all done in line, which runs as one decoded loop:
// `:` items, `if`s whose false branches go on at later lines, a short
// target, and a product that grows past 2^63 midway.
const char* const kInLineProgram[] = {
    "10 s=0:t=0:u%=0",
    "20 for i=1 to 90",
    "30 s=s+i:t=t*3+1",
    "40 if i@4=0 then u%=u%+1:s=s-i",
    "50 if not i<60 then s=s+2",
    "60 next",
    "70 end",
};

// The same for a `while` loop, which its `wend` runs as a decoded loop.
const char* const kWhileProgram[] = {
    "10 s=0:t=0:u%=0:i=0",
    "20 while i<75",
    "30 i=i+1:s=s+i*i",
    "40 if i@5=0 then u%=u%+1",
    "50 t=t*2+i",
    "60 wend",
    "70 end",
};

void Stop(Interp&) { throw ToPrompt{false}; }

class DecodedStatements : public testing::InterpTest {
 protected:
  void Load() {
    for (const char* line : kProgram) Store(line);
  }
  void LoadInLine() {
    for (const char* line : kInLineProgram) Store(line);
  }
  void LoadWhile() {
    for (const char* line : kWhileProgram) Store(line);
  }

  // Runs the program with a statement budget; when it is spent, `spent`
  // runs (and may throw). Returns "s t u% i" as they are then.
  std::string RunWithBudget(bool plain, int64_t budget, void (*spent)(Interp&)) {
    I.plain = plain;
    I.statementBudget = budget;
    I.budgetSpent = spent;
    try {
      Run("run");
    } catch (const ToPrompt&) {
    } catch (const BasicError&) {
    }
    I.statementBudget = INT64_MAX;
    I.budgetSpent = nullptr;
    std::string state = Value("s") + " " + Value("t") + " " + Value("u%") + " " + Value("i");
    I.plain = false;
    return state;
  }

  // Stops the run after each budget: the same state both ways; without a
  // budget the run ends with s t u% i the values of the expressions given.
  void ExpectBudgetsAlike(std::initializer_list<int64_t> budgets,
                          std::initializer_list<const char*> finalValues) {
    for (int64_t budget : budgets) {
      std::string plain = RunWithBudget(true, budget, Stop);
      std::string decoded = RunWithBudget(false, budget, Stop);
      EXPECT_EQ(decoded, plain) << "budget " << budget;
    }
    std::string whole = RunWithBudget(false, INT64_MAX, nullptr);
    EXPECT_EQ(whole, RunWithBudget(true, INT64_MAX, nullptr));
    std::string expected;
    for (const char* e : finalValues) expected += (expected.empty() ? "" : " ") + Value(e);
    EXPECT_EQ(whole, expected);
  }

  // Arms a Break after each count of statements: the run stops at the
  // same item, in the same state, both ways.
  void ExpectBreaksAlike(std::initializer_list<int64_t> counts) {
    auto arm = [](Interp& in) {
      *in.breakArmed = 1;
      in.statementBudget = INT64_MAX;
    };
    for (int64_t at : counts) {
      uint16_t pos[2];
      std::string state[2];
      for (int plain = 0; plain < 2; ++plain) {
        state[plain] = RunWithBudget(plain, at, arm);
        pos[plain] = I.cont.pos;
        armed = 0;
      }
      EXPECT_EQ(pos[0], pos[1]) << "after " << at;
      EXPECT_NE(pos[0], 0) << "after " << at;
      EXPECT_EQ(state[0], state[1]) << "after " << at;
    }
  }

  std::string Value(const std::string& name) {
    I.calc.Reset();
    I.opTop = 0;
    I.tp = uint16_t(Prepare("print " + name) + 1);
    EvalExpression(I);
    ValueRef v = TopValue(I);
    std::string bytes(reinterpret_cast<const char*>(v.bytes()), v.sizeBytes());
    I.calc.Pop();
    std::string hex;
    for (unsigned char c : bytes) hex += "0123456789abcdef"[c >> 4], hex += "0123456789abcdef"[c & 15];
    return hex;
  }
};

TEST_F(DecodedStatements, TheBudgetEndsAtTheSameStatementBothWays) {
  Load();
  for (int64_t budget : {0, 1, 5, 17, 60, 133, 401, 999}) {
    std::string plain = RunWithBudget(true, budget, Stop);
    std::string decoded = RunWithBudget(false, budget, Stop);
    EXPECT_EQ(decoded, plain) << "budget " << budget;
  }
  // Without a budget both ways finish alike.
  EXPECT_EQ(RunWithBudget(false, INT64_MAX, nullptr), RunWithBudget(true, INT64_MAX, nullptr));
}

TEST_F(DecodedStatements, TheBudgetEndsAtTheSameStatementOfADecodedLoop) {
  LoadInLine();
  // s: 1+...+90 less the multiples of 4, plus 2 for each of 60..90;
  // t = (3^90-1)/2; u%: the 22 multiples of 4; i after the last pass.
  ExpectBudgetsAlike({2, 3, 4, 9, 10, 11, 12, 13, 14, 15, 16, 40, 333, 340, 577, 578, 579},
                     {"3145", "(3^90-1)\\2", "22", "91"});
}

TEST_F(DecodedStatements, TheBudgetEndsAtTheSameStatementOfADecodedWhileLoop) {
  LoadWhile();
  // s = 1^2+...+75^2; t = sum of i 2^(75-i); the 15 multiples of 5.
  ExpectBudgetsAlike({3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 100, 101, 102, 103, 104, 105, 470, 471},
                     {"143450", "2^76-77", "15", "75"});
}

// A Break armed while a statement runs is taken before the next item,
// where `cont` then resumes: the same position both ways, also inside a
// loop that runs as one decoded loop.
TEST_F(DecodedStatements, ABreakStopsAtTheSameItemBothWays) {
  Load();
  ExpectBreaksAlike({3, 10, 44, 120});
}

TEST_F(DecodedStatements, ABreakStopsAtTheSameItemOfADecodedLoop) {
  LoadInLine();
  ExpectBreaksAlike({3, 10, 13, 44, 120, 335, 579});
}

TEST_F(DecodedStatements, ABreakStopsAtTheSameItemOfADecodedWhileLoop) {
  LoadWhile();
  ExpectBreaksAlike({3, 6, 9, 12, 101, 104, 470});
}

// A loop that pokes a new number into its own text runs the new number from
// then on, both ways.
TEST_F(DecodedStatements, AProgramThatChangesItsTextRunsTheChange) {
  Store("1 goto 10");
  Store("2 x=x+7:return");
  // Line 2's items start 5 bytes after its record, 10 bytes after the first;
  // the 7's word is 11 bytes into them.
  Store("10 defseg=8192:x=0:for k%=1 to 6:gosub 2:if k%=3 then pokew 3618,100");
  Store("20 next");
  std::string results[2];
  for (int plain = 0; plain < 2; ++plain) {
    Store("2 x=x+7:return");  // as it was before the last run poked it
    RunWithBudget(plain, INT64_MAX, nullptr);
    results[plain] = Value("x");
  }
  EXPECT_EQ(results[0], results[1]);
  // 7 + 7 + 7, then 100 three times: 321, one word.
  EXPECT_EQ(results[0], "01004101");
}

}  // namespace
}  // namespace kalmir
