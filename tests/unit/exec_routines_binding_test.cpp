// Jump and call references are rewritten in place while a program runs, and
// canonicalising gives back exactly the bytes the tokenizer wrote.
#include <gtest/gtest.h>

#include <vector>

#include "host/error.h"
#include "core/run_state.h"
#include "core/statement_loop.h"
#include "exec/labels.h"
#include "exec_routines_fixture.h"
#include "text/tokens.h"

namespace kalmir::testing {
namespace {

class BindingTest : public InterpTest {
 protected:
  std::vector<uint8_t> TextBytes() {
    return std::vector<uint8_t>(mem.ds(mm::kTextStart), mem.ds(I.text.end));
  }
  void Run() {
    I.directLine = false;
    PrepareProgram(I);
    I.tp = LineRecordView::FirstItem(mm::kTextStart);
    LineStart(I);
    try {
      RunStatements(I);
    } catch (const ToPrompt&) {
    }
  }
};

TEST_F(BindingTest, ReferencesAreBoundByRunningAndUnboundByCanonicalising) {
  uint16_t r10 = Line("10 gosub *sub: goto 30");
  Line("20 print \"never\"");
  uint16_t r30 = Line("30 gosub 100: x = .f(2)");
  Line("40 end");
  uint16_t r100 = Line("100 *sub: return");
  Line("200 *f(x) = x");
  std::vector<uint8_t> tokenized = TextBytes();
  Run();

  uint16_t sub = r10 + 5 + 1;                     // the label after gosub
  EXPECT_EQ(mem.byte(sub), tok::kLabelBound);
  EXPECT_EQ(mem.word(sub + 2 + 3), FindLabel(I, mem.ds(sub + 2), 3));
  uint16_t line = sub + 4 + 3 + 1;                // the line number after goto
  EXPECT_EQ(mem.byte(line), tok::kLineBound);
  EXPECT_EQ(mem.word(line + 1), r30 + 5);
  EXPECT_EQ(mem.byte(r30 + 5 + 1), tok::kLineBound);
  EXPECT_EQ(mem.word(r30 + 5 + 2), r100 + 5);     // a line target: its first item, the label
  EXPECT_TRUE(I.text.jumpsBound);
  EXPECT_TRUE(I.text.linksFilled);

  UnbindVariables(mem, I.text);
  Canonicalize(mem, I.text);
  EXPECT_EQ(TextBytes(), tokenized);
}

}  // namespace
}  // namespace kalmir::testing
