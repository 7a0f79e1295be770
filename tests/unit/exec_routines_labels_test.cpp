// The LabelTable in the image: entry layout, order by name length, the
// name comparison, its limits, and finding the line of a label.
#include <gtest/gtest.h>

#include <string>

#include "exec/labels.h"
#include "exec_routines_fixture.h"
#include "host/error.h"

namespace kalmir::testing {
namespace {

class LabelTableTest : public InterpTest {
 protected:
  const uint8_t* Entry(int i) { return mem.para(mm::kLabelTableSeg) + i * mm::kLabelEntryBytes; }
  std::string Name(int i) {
    return std::string(reinterpret_cast<const char*>(Entry(i) + 1), Entry(i)[0]);
  }
  uint16_t Target(int i) { return Memory::load16(Entry(i) + 24); }
  int Find(std::string_view name) {
    return FindLabel(I, reinterpret_cast<const uint8_t*>(name.data()), uint8_t(name.size()));
  }
  int Prepare() {
    return ErrorOf([&] { PrepareLabels(I); });
  }
};

// Entries: length byte, 23 name bytes, the position just after the
// defining LabelItem (after def and fn when the line starts with them).
TEST_F(LabelTableTest, EntriesAreOrderedByLengthThenByDefinition) {
  uint16_t r10 = Line("10 *longer: print 1");
  uint16_t r20 = Line("20 *bb(x) = x");
  uint16_t r30 = Line("30 def fn cc(y) = y");
  uint16_t r40 = Line("40 fn *a(z) = z");
  Line("50 print \"no label\": goto *bb");
  ASSERT_EQ(Prepare(), 0);
  ASSERT_EQ(I.labelCount, 4);
  EXPECT_EQ(Name(0), "A");
  EXPECT_EQ(Name(1), "Bb");
  EXPECT_EQ(Name(2), "Cc");
  EXPECT_EQ(Name(3), "Longer");
  EXPECT_EQ(Target(0), r40 + 5 + 1 + 4 + 1);
  EXPECT_EQ(Target(1), r20 + 5 + 4 + 2);
  EXPECT_EQ(Target(2), r30 + 5 + 2 + 1 + 4 + 2);
  EXPECT_EQ(Target(3), r10 + 5 + 4 + 6);
  for (int k = 1 + Entry(3)[0]; k < 24; ++k) EXPECT_EQ(Entry(3)[k], 0) << k;
  EXPECT_TRUE(I.text.labelsValid);
}

TEST_F(LabelTableTest, NamesCompareWithoutCaseOfAsciiLettersOnly) {
  Line("10 *Alpha");
  Line("20 *\x81\x61x");   // a double-byte character whose second byte is 'a'
  ASSERT_EQ(Prepare(), 0);
  EXPECT_EQ(Find("ALPHA"), 1);       // the shorter name comes first
  EXPECT_EQ(Find("aLpHa"), 1);
  EXPECT_EQ(Find("\x81\x61X"), 0);
  EXPECT_EQ(Find("\x81\x41x"), -1);   // another character, not the same letter in upper case
  EXPECT_EQ(Find("Alph"), -1);
}

TEST_F(LabelTableTest, DuplicatesDifferingOnlyInCaseAreRefused) {
  Line("10 *Top: print 1");
  Line("20 *\x81\x61");
  Line("30 *\x81\x41");                // different double-byte characters: no duplicate
  ASSERT_EQ(Prepare(), 0);
  Line("40 *TOP: print 2");
  EXPECT_EQ(Prepare(), int(ErrorCode::LabelDuplicate));
  EXPECT_FALSE(I.text.labelsValid);
}

TEST_F(LabelTableTest, AHundredLabelsFitAndTheNextIsRefused) {
  for (int i = 1; i <= 100; ++i) Line(std::to_string(i) + " *L" + std::to_string(i));
  ASSERT_EQ(Prepare(), 0);
  EXPECT_EQ(I.labelCount, 100);
  const uint8_t name[] = {'P'};
  EXPECT_EQ(ErrorOf([&] { AddLabel(I, name, 1); }), int(ErrorCode::LabelsTooMany));
  Line("101 *L101");
  EXPECT_EQ(Prepare(), int(ErrorCode::LabelsTooMany));
}

TEST_F(LabelTableTest, AppendedEntriesNameNoRoutineUntilTargeted) {
  Line("10 *zz");
  ASSERT_EQ(Prepare(), 0);
  const uint8_t name[] = {'C', 'm', 'p'};
  int e = AddLabel(I, name, 3);
  EXPECT_EQ(e, 1);
  EXPECT_EQ(Find("CMP"), 1);
  EXPECT_EQ(LabelTarget(I, e), 0);
}

// The line of a label: the first item, after an optional fn, is its
// LabelItem; the position of the reference's own line does not matter.
TEST_F(LabelTableTest, FindLabelLineReturnsTheDefiningRecord) {
  Line("10 print 1");
  uint16_t r20 = Line("20 *Here: print 2");
  uint16_t r30 = Line("30 fn *f(x) = x");
  uint16_t r40 = Line("40 goto *HERE: goto *F: goto *gone");
  uint16_t ref = r40 + 5 + 1;   // the LabelItem after the first goto
  EXPECT_EQ(FindLabelLine(mem, ref), r20);
  ref += 4 + 4 + 1;             // after the second goto
  EXPECT_EQ(FindLabelLine(mem, ref), r30);
  ref += 4 + 1 + 1;
  EXPECT_EQ(FindLabelLine(mem, ref), 0);
}

}  // namespace
}  // namespace kalmir::testing
