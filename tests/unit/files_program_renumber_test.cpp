// The renumbering mechanism (text/renumber.h) that append uses now and
// renum later: line references bound to their records, new numbers, and
// unbinding that writes the new numbers into the references. The program
// is seen through the lister, so the expectations read as source text.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "host/memory.h"
#include "text/line_store.h"
#include "text/lister.h"
#include "text/renumber.h"
#include "text/tokenizer.h"
#include "text_test_util.h"

namespace kalmir {
namespace {

using testing::Bytes;
using testing::Text;

class Renumber : public ::testing::Test {
 protected:
  void SetUp() override {
    text.calc = &calc;
    ClearProgram(mem, text);
  }
  void Type(std::initializer_list<std::string_view> lines) {
    for (std::string_view line : lines) {
      TokenizedLine r = TokenizeLine(mem, Text(line), line.size());
      StoreLine(mem, text, mm::kScratchRecord, r.length);
    }
  }
  std::vector<std::string> Listing() {
    std::vector<std::string> v;
    for (uint16_t rec = mm::kTextStart; mem.word(rec) != 0; rec = mem.word(rec))
      v.push_back(ListRecord(mem, rec));
    return v;
  }
  Bytes TextBytes() { return Bytes(mem.ds(mm::kTextStart), mem.ds(text.end)); }
  // The record of the n-th line (0-based).
  uint16_t Record(int n) {
    uint16_t rec = mm::kTextStart;
    while (n-- > 0) rec = mem.word(rec);
    return rec;
  }

  Memory mem;
  CalcStack calc;
  TextState text;
};

TEST_F(Renumber, ReferencesFollowTheirLines) {
  Type({"5 goto 7", "7 gosub 9:restore 7", "9 if a then 5 else 7", "11 restore #1:goto *lab",
        "13 on error goto 9"});
  ASSERT_EQ(BindLineReferences(mem, text, mm::kTextStart, mm::kTextStart), 0);
  EXPECT_TRUE(text.jumpsBound);
  NumberRecords(mem, mm::kTextStart, 10, 10);
  UnbindJumps(mem, text);
  EXPECT_EQ(Listing(), (std::vector<std::string>{
                           "   10   goto 20",
                           "   20   gosub 30:restore 20",
                           "   30   if A then 10 else 20",
                           "   40   restore #1:goto *Lab",
                           "   50   on error goto 30",
                       }));
}

TEST_F(Renumber, AFailedBindingReportsTheReferenceAndUnbindsToTheSameText) {
  Type({"10 goto 20", "20 gosub 999", "30 print"});
  Bytes before = TextBytes();
  uint16_t failed = BindLineReferences(mem, text, mm::kTextStart, mm::kTextStart);
  // The reference after gosub: record header, the gosub token.
  EXPECT_EQ(failed, LineRecordView::FirstItem(Record(1)) + 1);
  EXPECT_EQ(mem.byte(failed), 0xF1);
  EXPECT_EQ(mem.byte(LineRecordView::FirstItem(Record(0)) + 1), 0xF4);   // bound before it
  UnbindJumps(mem, text);
  EXPECT_EQ(TextBytes(), before);
}

TEST_F(Renumber, GotoGosubAndRestoreNeedAReferenceThenAndElseDoNot) {
  struct Case {
    const char* line;
    bool fails;
  } cases[] = {
      {"10 goto a", true},     {"10 gosub", true},         {"10 restore (1)", true},
      {"10 if a then print", false}, {"10 if a then print else print", false},
      {"10 restore #1", false}, {"10 goto *nowhere", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ClearProgram(mem, text);
    Type({c.line});
    EXPECT_EQ(BindLineReferences(mem, text, mm::kTextStart, mm::kTextStart) != 0, c.fails);
    UnbindJumps(mem, text);
  }
}

TEST_F(Renumber, TargetsAreLookedUpOnlyFromTheirStart) {
  Type({"10 print", "20 goto 30", "30 goto 10"});
  uint16_t second = Record(1);
  // From line 20 on, line 10 is not a target: the goto 10 in line 30 fails.
  uint16_t failed = BindLineReferences(mem, text, second, second);
  EXPECT_EQ(failed, LineRecordView::FirstItem(Record(2)) + 1);
  UnbindJumps(mem, text);
  EXPECT_EQ(FindExactLine(mem, second, 10), 0);
  EXPECT_EQ(FindExactLine(mem, second, 30), Record(2));
  EXPECT_EQ(FindExactLine(mem, mm::kTextStart, 10), mm::kTextStart);
}

TEST_F(Renumber, NumbersAndCountsFromARecordOn) {
  Type({"1 print", "2 print", "3 print", "4 print"});
  EXPECT_EQ(CountRecords(mem, mm::kTextStart), 4u);
  EXPECT_EQ(CountRecords(mem, Record(2)), 2u);
  EXPECT_EQ(CountRecords(mem, Record(4)), 0u);   // the zero word
  NumberRecords(mem, Record(2), 65525, 10);
  EXPECT_EQ(Listing(), (std::vector<std::string>{"    1   print", "    2   print",
                                                 "65525   print", "65535   print"}));
}

}  // namespace
}  // namespace kalmir
