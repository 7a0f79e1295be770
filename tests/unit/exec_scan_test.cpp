// The scans of the block statements on real program text: the false-branch
// scan and nested skip of if, partner search across lines, and the search
// for the jump mark. Expected positions are named by the items they must
// land on.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>

#include "exec/conditionals.h"
#include "exec/scan.h"
#include "host/memory.h"
#include "text/items.h"
#include "text/line_store.h"
#include "text/text_state.h"
#include "text/tokenizer.h"
#include "text/tokens.h"
#include "exec_test_interp.h"
#include "text_test_util.h"

namespace kalmir {
namespace {

class ExecScan : public ::testing::Test {
 protected:
  void Load(std::initializer_list<std::string_view> lines) {
    ClearProgram(mem, text);
    for (std::string_view line : lines) {
      TokenizedLine t = TokenizeLine(mem, testing::Text(line), line.size());
      StoreLine(mem, text, mm::kScratchRecord, t.length);
    }
  }

  // Position of the n-th item (1-based) that starts with `token`, walking
  // the program line by line.
  uint16_t Item(uint8_t token, int n = 1) {
    for (uint16_t rec = mm::kTextStart; mem.word(rec) != 0; rec = mem.word(rec)) {
      uint16_t pos = LineRecordView::FirstItem(rec);
      while (mem.byte(pos) != tok::kEol) {
        if (mem.byte(pos) == token && --n == 0) return pos;
        uint16_t next;
        if (!SkipItemInLine(mem, pos, next)) ADD_FAILURE() << "bad item";
        pos = next;
      }
    }
    ADD_FAILURE() << "no such item";
    return 0;
  }
  // The 0x0D ending the n-th line.
  uint16_t LineEnd(int n) {
    uint16_t rec = mm::kTextStart;
    while (--n > 0) rec = mem.word(rec);
    return uint16_t(mem.word(rec) - 1);
  }
  // Where the condition of the n-th `if` ends: at its `then`.
  uint16_t AfterCondition(int n = 1) {
    uint16_t pos = Item(tok::kIf, n);
    while (mem.byte(pos) != tok::kThen) pos = SkipItem(mem, pos);
    return pos;
  }

  Memory mem;
  TextState text;
};

TEST_F(ExecScan, FalseBranchLandsAfterElseOrEndifOrAtTheLineEnd) {
  Load({"10 if a then x=1 else x=2", "20 if a then x=1:endif:x=3", "30 if a then x=1", "40 x=4"});
  EXPECT_EQ(FalseBranchScan(mem, AfterCondition(1)), Item(tok::kElse) + 3);
  EXPECT_EQ(FalseBranchScan(mem, AfterCondition(2)), Item(tok::kEndif) + 1);
  EXPECT_EQ(FalseBranchScan(mem, AfterCondition(3)), LineEnd(3));
}

TEST_F(ExecScan, FalseBranchOfElseifStopsOnItsIfHalf) {
  Load({"10 if a then x=1 elseif b then x=2 else x=3"});
  uint16_t elseif = Item(tok::kElseif);
  EXPECT_EQ(mem.byte(uint16_t(elseif + 3)), tok::kElseifIf);
  EXPECT_EQ(FalseBranchScan(mem, AfterCondition()), elseif + 3);
  // At the end of the true branch, the elseif skips the rest of the construct.
  EXPECT_EQ(NestedSkip(mem, uint16_t(elseif + 3)), LineEnd(1));
}

TEST_F(ExecScan, NestedIfTakesTheFirstElseAndTheOuterOneTheSecond) {
  Load({"10 if a then if b then x=1 else x=2 else x=3"});
  EXPECT_EQ(FalseBranchScan(mem, AfterCondition(1)), Item(tok::kElse, 2) + 3);
  EXPECT_EQ(FalseBranchScan(mem, AfterCondition(2)), Item(tok::kElse, 1) + 3);
  // The inner true branch ends at its else: skipping from there passes the
  // outer else too and ends the line.
  EXPECT_EQ(NestedSkip(mem, uint16_t(Item(tok::kElse, 1) + 3)), LineEnd(1));
  // Skipping the inner construct from after its slot stops before the outer else.
  EXPECT_EQ(NestedSkip(mem, uint16_t(Item(tok::kIf, 2) + 3)), Item(tok::kElse, 2));
}

TEST_F(ExecScan, BlockIfContinuesOnlyThroughLinesBeginningWithAColon) {
  Load({"10 if a then", "20 : x=1", "30 : if b then", "40 : x=2", "50 : else",
        "60 : x=3", "70 : endif", "80 : else", "90 : x=4", "100 : endif", "110 x=5"});
  // The nested block (lines 30-70) is skipped whole; the outer else is on line 80.
  EXPECT_EQ(FalseBranchScan(mem, AfterCondition(1)), Item(tok::kElse, 2) + 3);
  EXPECT_EQ(NestedSkip(mem, uint16_t(Item(tok::kElse, 2) + 3)), Item(tok::kEndif, 2) + 1);

  Load({"10 if a then", "20 x=1", "30 : else"});
  EXPECT_EQ(FalseBranchScan(mem, AfterCondition()), LineEnd(1));
}

TEST_F(ExecScan, ScansStopAtTheEndOfTheProgram) {
  Load({"10 if a then", "20 : x=1"});
  EXPECT_EQ(FalseBranchScan(mem, AfterCondition()), LineEnd(2));
  EXPECT_EQ(NestedSkip(mem, uint16_t(Item(tok::kIf) + 3)), LineEnd(2));
}

TEST_F(ExecScan, PartnersAreFoundAcrossLinesWithNesting) {
  Load({"10 while a", "20 while b:wend", "30 x=1:wend:x=2", "40 repeat"});
  uint16_t start = uint16_t(Item(tok::kWhile, 1) + 3);
  EXPECT_EQ(FindPartner(mem, tok::kWhile, tok::kWend, start), Item(tok::kWend, 2) + 1);
  uint16_t inner = uint16_t(Item(tok::kWhile, 2) + 3);
  EXPECT_EQ(FindPartner(mem, tok::kWhile, tok::kWend, inner), Item(tok::kWend, 1) + 1);
  uint16_t repeat = uint16_t(Item(tok::kRepeat) + 3);
  EXPECT_EQ(FindPartner(mem, tok::kRepeat, tok::kUntil, repeat), 0);
}

TEST_F(ExecScan, TheMarkIsTheNextOneWithoutNesting) {
  Load({"10 jump:x=1", "20 x=2:** x=3", "30 ** x=4"});
  uint16_t start = uint16_t(Item(tok::kJump) + 3);
  EXPECT_EQ(FindToken(mem, tok::kMark, start), Item(tok::kMark, 1) + 1);
  EXPECT_EQ(FindToken(mem, tok::kMark, uint16_t(Item(tok::kMark, 2) + 1)), 0);
}

TEST_F(ExecScan, StringsAndCommentsAreNotSearched) {
  Load({"10 while a:x=\"wend\"", "20 rem wend", "30 wend"});
  uint16_t start = uint16_t(Item(tok::kWhile) + 3);
  EXPECT_EQ(FindPartner(mem, tok::kWhile, tok::kWend, start), Item(tok::kWend) + 1);
}

// Skipping to the end of a statement stops on the next ":" or enters the
// next line (its label skipped); at the end of the text it stays on the 0x0D.
class ExecSkipStatement : public testing::InterpTest {};

TEST_F(ExecSkipStatement, StopsAtTheSeparatorOrTheNextLine) {
  Store("10 x=\":\":y=1");
  Store("20 *top z=2");
  uint16_t first = LineRecordView::FirstItem(mm::kTextStart);
  I.tp = first;
  SkipToStatementEnd(I);
  EXPECT_EQ(mem.byte(I.tp), tok::kColon);
  EXPECT_EQ(mem.byte(uint16_t(I.tp + 1)), tok::kVarLong);  // y, not the ":" in the string
  ++I.tp;
  SkipToStatementEnd(I);
  uint16_t second = mem.word(mm::kTextStart);
  EXPECT_EQ(I.tp, LineRecordView::FirstItem(second) + 4 + 3);  // after the label "Top"
  SkipToStatementEnd(I);
  EXPECT_EQ(mem.byte(I.tp), tok::kEol);
  EXPECT_EQ(mem.word(uint16_t(I.tp + 1)), 0);
}

}  // namespace
}  // namespace kalmir
