// The text work behind delete, renum and vchg (text/line_store.h,
// text/renumber.h, text/rename_variable.h) and the name order of the
// cross-reference lists: the link chain stays whole whatever moves, and a
// refused change leaves every byte as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "host/memory.h"
#include "text/chars.h"
#include "text/line_store.h"
#include "text/lister.h"
#include "text/rename_variable.h"
#include "text/renumber.h"
#include "text/tokenizer.h"
#include "text/xref.h"
#include "text_test_util.h"

namespace kalmir {
namespace {

using testing::Bytes;
using testing::Text;

class ProgramEdit : public ::testing::Test {
 protected:
  // The calculation stack's limit follows the end of the text, so calc is attached before
  // ClearProgram sets that end.
  void SetUp() override {
    text.calc = &calc;
    ClearProgram(mem, text);
  }
  void Type(std::initializer_list<std::string_view> lines) {
    for (std::string_view line : lines) TypeOne(line);
  }
  // There is one scratch record, so each line is stored before the next is tokenized. The line
  // must begin with a number.
  void TypeOne(std::string_view line) {
    TokenizedLine r = TokenizeLine(mem, Text(line), line.size());
    StoreLine(mem, text, mm::kScratchRecord, r.length);
  }
  // The listing, walking the chain; every link must lead just past its 0x0D
  // and the chain must end at the text's end.
  std::vector<std::string> Listing() {
    std::vector<std::string> v;
    uint16_t rec = mm::kTextStart;
    for (; mem.word(rec) != 0; rec = mem.word(rec)) {
      EXPECT_EQ(mem.byte(uint16_t(mem.word(rec) - 1)), 0x0D);
      v.push_back(ListRecord(mem, rec));
    }
    // text.end is the address of the terminating zero word plus 1, and rec stops at that word.
    EXPECT_EQ(rec + 1, text.end);
    return v;
  }
  // Stops before text.end, so the free space behind the program is not compared.
  Bytes TextBytes() { return Bytes(mem.ds(mm::kTextStart), mem.ds(text.end)); }
  // Binds every variable reference named `name` (class `cls`) to entry
  // `handle`, as BindProgram would.
  void BindName(uint8_t cls, std::string_view name, uint16_t handle) {
    // Looks at each byte position instead of stepping by items, so the class, length and name
    // pattern must not also occur inside a string or comment. The name includes its zero padding,
    // as in "A\0", because the handle overwrites two bytes.
    for (uint16_t rec = mm::kTextStart; mem.word(rec) != 0; rec = mem.word(rec))
      for (uint16_t p = LineRecordView::FirstItem(rec); p + 1 < mem.word(rec); ++p)
        if (mem.byte(p) == cls && mem.byte(uint16_t(p + 1)) == name.size() &&
            std::memcmp(mem.ds(uint16_t(p + 2)), name.data(), name.size()) == 0)
          mem.setWord(uint16_t(p + 2), handle);
  }

  Memory mem;
  CalcStack calc;
  TextState text;
};

TEST_F(ProgramEdit, DeleteRemovesWholeLinesAndKeepsTheChain) {
  Type({"10 print 1", "20 goto 10", "30 print 3", "40 print 4", "50 print 5"});
  EXPECT_TRUE(DeleteLineRange(mem, text, 15, 30));
  EXPECT_EQ(Listing(), (std::vector<std::string>{"   10   print 1", "   40   print 4",
                                                 "   50   print 5"}));
  EXPECT_TRUE(DeleteLineRange(mem, text, 45, 0xFFFF));
  EXPECT_TRUE(DeleteLineRange(mem, text, 0, 10));
  EXPECT_EQ(Listing(), (std::vector<std::string>{"   40   print 4"}));
  Bytes before = TextBytes();
  for (auto [first, last] : {std::pair{41, 0xFFFF}, {0, 39}, {40, 39}}) {
    EXPECT_FALSE(DeleteLineRange(mem, text, uint16_t(first), uint16_t(last)));
    EXPECT_EQ(TextBytes(), before);
  }
  EXPECT_TRUE(DeleteLineRange(mem, text, 0, 0xFFFF));
  EXPECT_TRUE(text.Empty());
}

TEST_F(ProgramEdit, RenumberRefusalsLeaveEveryByte) {
  Type({"10 print", "150 goto 10", "200 gosub 150", "300 return"});
  Bytes before = TextBytes();
  struct Case {
    // 32 bits wide so that 0x10000 reaches RenumberProgram as it is and does not wrap to 0.
    uint32_t first, from;
  } refused[] = {{100, 200}, {150, 200}, {0, 0}, {65516, 200}, {20, 301}, {20, 0x10000}};
  for (const Case& c : refused) {
    SCOPED_TRACE(c.first);
    EXPECT_EQ(RenumberProgram(mem, text, c.first, c.from).status, RenumberStatus::CannotDo);
    EXPECT_EQ(TextBytes(), before);
  }
  EXPECT_EQ(RenumberProgram(mem, text, 65514, 200).status, RenumberStatus::Done);
  EXPECT_EQ(Listing(), (std::vector<std::string>{"   10   print", "  150   goto 10",
                                                 "65514   gosub 150", "65524   return"}));
}

TEST_F(ProgramEdit, RenumberNamesTheMissingReference) {
  Type({"10 print", "20 if 1 then 10 else 99"});
  Bytes before = TextBytes();
  RenumberOutcome out = RenumberProgram(mem, text, 100, 0);
  EXPECT_EQ(out.status, RenumberStatus::UndefinedLine);
  EXPECT_EQ(mem.byte(out.at), 0xF1);
  EXPECT_EQ(mem.word(uint16_t(out.at + 1)), 99);
  EXPECT_EQ(TextBytes(), before);
}

TEST_F(ProgramEdit, RenameGrowsAndShrinksTheTextWithItsLinks) {
  Type({"10 a=1:ab=a", "20 print a,ab:goto 10", "30 rem a"});
  BindName(0x83, std::string_view("A\0", 2), 0x0007);
  // A bound item of a longer name, outside the text: class, length, handle, rest.
  uint16_t item = mm::kScratchRecord;
  // Length 5 counts the two handle bytes and "tal", so the item is three bytes longer than the
  // padded one-letter name.
  Bytes longer = testing::Hex("83 05 07 00 'tal'");
  std::copy(longer.begin(), longer.end(), mem.ds(item));
  uint16_t end = text.end;
  // The old item: any reference bound to handle 7.
  uint16_t oldItem = uint16_t(LineRecordView::FirstItem(mm::kTextStart));
  EXPECT_EQ(RenameReferences(mem, text, mm::kTextStart, oldItem, item), RenameStatus::Done);
  EXPECT_EQ(text.end, end + 3 * 3);   // three references, each three bytes longer
  std::vector<std::string> listing = Listing();
  ASSERT_EQ(listing.size(), 3u);
  // The "a" in the comment is plain text, not a reference, and keeps its spelling.
  EXPECT_EQ(listing[2], "   30   ' a");
  // Shrinking back, from line 20 on only: line 10 keeps the long item.
  Bytes shorter = testing::Hex("83 02 07 00");
  std::copy(shorter.begin(), shorter.end(), mem.ds(item));
  oldItem = uint16_t(LineRecordView::FirstItem(mm::kTextStart));
  uint16_t line20 = mem.word(mm::kTextStart);
  EXPECT_EQ(RenameReferences(mem, text, line20, oldItem, item), RenameStatus::Done);
  EXPECT_EQ(text.end, end + 2 * 3);
  Listing();
  EXPECT_EQ(RenameReferences(mem, text, mem.word(line20), oldItem, item),
            RenameStatus::NoReference);
}

TEST_F(ProgramEdit, RenameThatDoesNotFitChangesNothing) {
  std::string filler(200, 'x');
  // A filler line takes 5 + 4 + 1 + 202 + 1 = 213 bytes, so 185 of them bring 39655 free bytes
  // down to 250 and the loop stops.
  for (int n = 10; text.FreeBytes() > 250; n += 10)
    TypeOne(std::to_string(n) + " s=\"" + filler + "\"");
  TypeOne("65000 a=a+a");
  // n quotes make a record of n + 8 bytes, so subtracting 8 uses up the free space exactly.
  TypeOne("65001 " + std::string(text.FreeBytes() - 8, '\''));   // a comment up to the limit
  BindName(0x83, std::string_view("A\0", 2), 0x0003);
  Bytes before = TextBytes();
  uint16_t item = mm::kScratchRecord;
  // Two bytes longer than the old item, so the three references need 6 bytes and none are free.
  Bytes longer = testing::Hex("83 04 03 00 'bc'");
  std::copy(longer.begin(), longer.end(), mem.ds(item));
  uint16_t rec = FindLine(mem, 65000).pos;
  ASSERT_EQ(text.FreeBytes(), 0);
  EXPECT_EQ(RenameReferences(mem, text, mm::kTextStart, LineRecordView::FirstItem(rec), item),
            RenameStatus::TextAreaFull);
  EXPECT_EQ(TextBytes(), before);
}

TEST(NameOrder, LettersIgnoreCaseDoubleByteCharactersDoNot) {
  // "A_" sorts after "AZ" because letters fold to upper case: "_" is 0x5F and "Z" is 0x5A. "Z"
  // before 0x82 needs unsigned bytes.
  struct Case {
    const char* a;
    const char* b;
    int order;
  } cases[] = {
      {"Ab", "AB", 0},        {"A_", "AZ", 1},   {"A1", "AA", -1},
      {"\x82\x61", "\x82\x41", 1},   // the second byte of a double-byte character is not folded
      {"\x82\x61", "\x82\x61", 0},   {"Z", "\x82", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a);
    int got = chars::CompareNames(reinterpret_cast<const uint8_t*>(c.a),
                                  reinterpret_cast<const uint8_t*>(c.b), 2);
    // Reduces the result to -1, 0 or 1, as its sign is what matters.
    EXPECT_EQ((got > 0) - (got < 0), c.order);
  }
}

TEST_F(ProgramEdit, VariableListIsSortedAndWithoutRepeats) {
  Type({"10 zz=b:abc=A%:ABC=q#(1)", "20 b=1:x(2)=c"});
  std::vector<std::string> got;
  for (const VariableName& v : CollectVariables(mem, 0, 0xFFFF)) got.push_back(PrintedVariable(v));
  // Zz comes before Abc, so shorter names precede longer ones whatever their letters. abc and ABC
  // give one entry, and so does B, which occurs in both lines.
  EXPECT_EQ(got, (std::vector<std::string>{"A% ", "B ", "C ", "Zz ", "Abc ", "X() ", "Q#() "}));
  got.clear();
  for (const VariableName& v : CollectVariables(mem, 20, 20)) got.push_back(PrintedVariable(v));
  EXPECT_EQ(got, (std::vector<std::string>{"B ", "C ", "X() "}));
}

}  // namespace
}  // namespace kalmir
