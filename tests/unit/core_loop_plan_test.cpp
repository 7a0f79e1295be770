// Loop plans by themselves: which bodies get one, and where a plan hands
// the loop back to the statement loop (a pending Break, tracing, a
// statement it leaves to its handler, a full calculation stack). The
// results of planned loops are compared with a model of the statements in
// tests/oracle/loops_oracle_test.py.
#include "core/loop_plan.h"

#include <gtest/gtest.h>

#include "exec/loops.h"
#include "exec_test_interp.h"
#include "host/error.h"
#include "text/line_store.h"
#include "text/tokens.h"
#include "value/eval.h"

namespace kalmir {
namespace {

class LoopPlan : public testing::InterpTest {
 protected:
  // Runs `for` from the direct line `line` (which starts with it) and
  // returns the body position its frame records.
  uint16_t EnterDirect(const std::string& line) {
    uint16_t start = Prepare(line);
    return Enter(start);
  }
  // The same for a `for` at the start of the first program line.
  uint16_t EnterProgram() {
    Prepare("nop");
    return Enter(LineRecordView::FirstItem(mm::kTextStart));
  }
  uint16_t Enter(uint16_t forItem) {
    EXPECT_EQ(mem.byte(forItem), tok::kFor);
    I.tp = uint16_t(forItem + 1);
    ForStatement(I);
    return I.tp;
  }
  void RunProgram() {
    I.directLine = false;
    PrepareProgram(I);
    I.tp = LineRecordView::FirstItem(mm::kTextStart);
    try {
      RunStatements(I);
    } catch (const ToPrompt&) {
    }
  }
  long Value(const std::string& expr) {
    I.tp = uint16_t(Prepare("print " + expr) + 1);
    EvalExpression(I);
    ValueRef v = TopValue(I);
    long m = 0;
    for (size_t i = v.len(); i-- > 0;) m = m * 65536 + v.word(i + 1);
    I.calc.Pop();
    return v.negative() ? -m : m;
  }
  // The position of the first `tok` at or after `from`.
  uint16_t Find(uint16_t from, uint8_t token) {
    while (mem.byte(from) != token) ++from;
    return from;
  }
};

TEST_F(LoopPlan, RunsAPlannedLoopToItsEnd) {
  Run("x=0:y=7");
  uint16_t body = EnterDirect("for k%=1 to 100:x=x+k%:inc y:next:z=1");
  uint16_t after = RunLoopPlan(I, body);
  EXPECT_EQ(I.forDepth, 0);
  EXPECT_EQ(mem.byte(after), tok::kColon);  // just after the loop's `next`
  EXPECT_EQ(Value("x"), 5050);
  EXPECT_EQ(Value("y"), 107);
  EXPECT_EQ(Value("k%"), 101);
}

// The false branch of an `if` whose LinkSlot is still empty is the
// handler's (it finds the branch and fills the slot); once it is filled the
// plan takes both branches.
TEST_F(LoopPlan, AnIfTakesItsFalseBranchOnceBound) {
  Store("10 for k%=1 to 100");
  Store("20 x=x+k%:if x>50 then inc y");
  Store("30 next");
  Run("x=0:y=0");
  uint16_t body = EnterProgram();
  uint16_t stop = RunLoopPlan(I, body);
  EXPECT_EQ(mem.byte(stop), tok::kIf);
  EXPECT_EQ(Value("x"), 1);
  EXPECT_NE(I.unplannedLoop.body, body);

  RunProgram();  // binds the slot
  Run("x=0:y=0");
  ResetRunState(I);
  body = EnterProgram();
  uint16_t after = RunLoopPlan(I, body);
  EXPECT_EQ(I.forDepth, 0);
  EXPECT_EQ(mem.byte(after), tok::kEol);
  EXPECT_EQ(Value("x"), 5050);
  EXPECT_EQ(Value("y"), 91);
}

TEST_F(LoopPlan, BodiesWithOtherStatementsHaveNone) {
  Run("x=0");
  for (const char* line : {"for k%=1 to 3:print x:next", "for k%=1 to 3:x=x+sin(1):next",
                           "for k%=1 to 3:for j=1 to 2:next:next", "for k%=1 to 3:x=x+1:next q"}) {
    ResetRunState(I);
    uint16_t body = EnterDirect(line);
    EXPECT_EQ(RunLoopPlan(I, body), body) << line;
    EXPECT_EQ(I.forDepth, 1) << line;
    EXPECT_EQ(Value("x"), 0) << line;
  }
}

// A pending Break is left to the statement loop at the body, before
// anything has run.
TEST_F(LoopPlan, APendingBreakStopsAtTheBody) {
  Run("x=0");
  uint16_t body = EnterDirect("for k%=1 to 3:x=x+1:next");
  armed = 1;
  EXPECT_EQ(RunLoopPlan(I, body), body);
  armed = 0;
  EXPECT_EQ(Value("x"), 0);
  EXPECT_EQ(I.forDepth, 1);
}

// A line end under trace is the statement loop's (its trace hook runs at
// the next line's start): the plan stops on the 0x0D after the first line.
TEST_F(LoopPlan, TracingStopsAtTheFirstLineEnd) {
  Run("x=0:y=0");
  Store("10 for k%=1 to 3");
  Store("20 x=x+1");
  Store("30 y=y+1");
  Store("40 next");
  uint16_t body = EnterProgram();
  I.trace.on = true;
  uint16_t stop = RunLoopPlan(I, body);
  I.trace.on = false;
  EXPECT_EQ(stop, Find(body, tok::kEol));
  EXPECT_EQ(Value("x"), 1);
  EXPECT_EQ(Value("y"), 0);
}

// A statement the fast paths leave to its handler stops the plan before it
// has changed anything; in the first pass the loop is then not decoded again.
TEST_F(LoopPlan, AStatementForItsHandlerStopsThePlanBeforeIt) {
  Run("a%=32000:x=0");
  uint16_t body = EnterDirect("for k%=1 to 10:x=x+1:a%=a%+300:next");
  uint16_t stop = RunLoopPlan(I, body);
  EXPECT_EQ(mem.byte(stop), tok::kVarShort);  // at a%=a%+300 of the third pass
  EXPECT_EQ(Value("x"), 3);
  EXPECT_EQ(Value("a%"), 32600);
  EXPECT_EQ(Value("k%"), 3);

  ResetRunState(I);
  Run("a%=32767");
  body = EnterDirect("for k%=1 to 10:a%=a%+1:next");
  EXPECT_EQ(RunLoopPlan(I, body), body);  // in the first pass
  EXPECT_EQ(I.unplannedLoop.depth, 1);
  EXPECT_EQ(I.unplannedLoop.body, body);
  EXPECT_EQ(Value("a%"), 32767);
}

// With a calculation stack nearly full the fast paths decline, so no plan runs.
TEST_F(LoopPlan, NoPlanWithoutRoomOnTheStacks) {
  Run("x=0");
  uint16_t body = EnterDirect("for k%=1 to 3:x=x+1:next");
  uint16_t top = I.calc.top;
  I.calc.top = uint16_t(I.calc.limit + 2 * mm::kSlotBytes);
  EXPECT_EQ(RunLoopPlan(I, body), body);
  I.calc.top = top;
  EXPECT_EQ(Value("x"), 0);
}

}  // namespace
}  // namespace kalmir
