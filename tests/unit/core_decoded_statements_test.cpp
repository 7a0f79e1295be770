// The decoded statement loop at the boundaries where someone else looks:
// the statement budget and a pending Break must fall on the same statement
// as in the plain loop, so that a harness and `cont` see the same program
// state, and a program that changes its own text keeps running the changed
// text.
#include <gtest/gtest.h>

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

class DecodedStatements : public testing::InterpTest {
 protected:
  void Load() {
    for (const char* line : kProgram) Store(line);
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

void Stop(Interp&) { throw ToPrompt{false}; }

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

// A Break armed while a statement runs is taken before the next item,
// where `cont` then resumes: the same position both ways.
TEST_F(DecodedStatements, ABreakStopsAtTheSameItemBothWays) {
  Load();
  auto arm = [](Interp& in) {
    *in.breakArmed = 1;
    in.statementBudget = INT64_MAX;
  };
  for (int64_t at : {3, 10, 44, 120}) {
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
