// The SaveStack in the image: the word layout of tagged words, saved values
// and save records, undoing them, and the three errors.
#include <gtest/gtest.h>

#include <vector>

#include "exec/save_stack.h"
#include "exec_routines_fixture.h"
#include "host/error.h"
#include "text/tokens.h"
#include "text/variable_entry.h"

namespace kalmir::testing {
namespace {

class SaveStackTest : public InterpTest {
 protected:
  std::vector<uint16_t> Words() {
    std::vector<uint16_t> w;
    for (uint16_t i = 0; i < I.saveTop; ++i) w.push_back(SaveWord(I, i));
    return w;
  }
  uint16_t EntryValue(uint16_t e) { return Memory::load16(VariableEntry(mem, e) + kEntryValue); }
  void SetEntryValue(uint16_t e, uint16_t w) {
    Memory::store16(VariableEntry(mem, e) + kEntryValue, w);
  }
  // Binds the variables of a numbered line, making their entries in order.
  void Variables(std::string_view line) {
    Line(line);
    BindProgram(I);
  }
};

using W = std::vector<uint16_t>;

TEST_F(SaveStackTest, TaggedWordsTakeOneWordForZeroAndTwoOtherwise) {
  SavePushTagged(I, 0);
  SavePushTagged(I, 0x1234);
  EXPECT_EQ(Words(), (W{0, 0x1234, 1}));
  EXPECT_EQ(SavePopTagged(I), 0x1234);
  EXPECT_EQ(SavePopTagged(I), 0);
  SavePush(I, 7);
  EXPECT_EQ(ErrorOf([&] { SavePopTagged(I); }), int(ErrorCode::StackMismatch));
}

TEST_F(SaveStackTest, AValueIsSavedWithItsHeaderOnTop) {
  uint8_t buf[8] = {};
  ValueRef v(buf);
  v.setHeader(0x8002);
  v.setWord(1, 0xBEEF);
  v.setWord(2, 0x0102);
  SavePushValue(I, v);
  EXPECT_EQ(Words(), (W{0xBEEF, 0x0102, 0x8002}));
  uint8_t small[4];
  EXPECT_EQ(ErrorOf([&] { SavePopValue(I, small, 1); }), int(ErrorCode::Overflow));
  uint8_t out[8] = {};
  SavePopValue(I, out, 2);
  EXPECT_EQ(I.saveTop, 0);
  EXPECT_EQ(std::memcmp(out, buf, 6), 0);
}

TEST_F(SaveStackTest, FullAndEmptyStacks) {
  EXPECT_EQ(ErrorOf([&] { SavePop(I); }), int(ErrorCode::NoDataInStack));
  for (int i = 0; i < 8192; ++i) SavePush(I, 1);
  EXPECT_EQ(ErrorOf([&] { SavePush(I, 1); }), int(ErrorCode::StackFull));
  I.saveTop = 8191;
  EXPECT_EQ(ErrorOf([&] { SavePushTagged(I, 5); }), int(ErrorCode::StackFull));
  EXPECT_EQ(I.saveTop, 8191);   // nothing of the record was pushed
}

// Records, bottom to top: short variable = old value as a one-word value,
// its table reference, 0x8100; ordinary variable = old value, storage
// paragraph, 0x8300; by-address = caller, old storage word, parameter, 0x27;
// entry word = old word, its address, 0x26. References are tagged words.
TEST_F(SaveStackTest, RecordLayouts) {
  Variables("10 a% = 0: b% = 0: c = 0: d = 0");   // entries 0, 1, 2, 3
  SetEntryValue(0, 0x8005);                      // a% = -5
  SavePush(I, save::kMarker);
  SaveVariable(I, tok::kVarShort, 0);
  SaveVariable(I, tok::kVarShort, 1);            // b% = 0: the single word 0
  uint16_t cSeg = EntryValue(2);
  SaveVariable(I, tok::kVarLong, 2);
  SaveByAddress(I, 3, 0x4321, 2);
  SaveEntryWord(I, VariableWordAddress(3), 0);
  EXPECT_EQ(Words(), (W{0,
                        5, 0x8001, 0, 0x8100,
                        0, 1, 1, 0x8100,
                        0, cSeg, 1, 0x8300,
                        3, 1, 0x4321, 1, 2, 1, 0x27,
                        0, 3 * 22 + 20, 1, 0x26}));
}

TEST_F(SaveStackTest, UndoingRestoresEveryBindingDownToTheMarker) {
  Variables("10 a% = 0: c = 0: d = 0");      // entries 0, 1, 2
  SetEntryValue(0, 0x0007);
  uint16_t cSeg = EntryValue(1), dSeg = EntryValue(2);
  mem.para(cSeg)[0] = 1;                      // c = 0x2A
  mem.para(cSeg)[1] = 0;
  Memory::store16(mem.para(cSeg) + 2, 0x2A);
  SavePush(I, 99);                            // a word of an outer routine
  SavePush(I, save::kMarker);
  SaveVariable(I, tok::kVarShort, 0);
  SaveVariable(I, tok::kVarLong, 1);
  I.aliasCount[2] = 1;
  SaveByAddress(I, 2, cSeg, 1);
  SaveEntryWord(I, LabelWordAddress(3), 0x1111);
  // The routine's bindings:
  SetEntryValue(0, 0x8009);
  Memory::store16(mem.para(cSeg), 0);
  SetEntryValue(1, dSeg);
  Memory::store16(mem.para(mm::kLabelTableSeg) + 3 * 26 + 24, 0x2222);

  UndoBindings(I);
  EXPECT_EQ(I.saveTop, 1);
  EXPECT_EQ(EntryValue(0), 0x0007);
  EXPECT_EQ(EntryValue(1), cSeg);
  EXPECT_EQ(Memory::load16(mem.para(cSeg)), 1);
  EXPECT_EQ(Memory::load16(mem.para(cSeg) + 2), 0x2A);
  EXPECT_EQ(I.aliasCount[2], 0);
  EXPECT_EQ(Memory::load16(mem.para(mm::kLabelTableSeg) + 3 * 26 + 24), 0x1111);
}

// The stack lies in the image, where poke reaches it: records that name no
// table entry or a paragraph outside the variable heap are refused.
TEST_F(SaveStackTest, RecordsThatPointOutsideTheTablesAreRefused) {
  struct Case { W words; };
  const Case cases[] = {
      {{0, 0x9999}},                              // unknown tag
      {{0, 5, 0x8001, 200, 1, 0x8100}},           // entry beyond the table
      {{0, 0, 0xFFFF, 1, 0x8300}},                // storage above the heap
      {{0, 0, 21, 1, 0x26}},                      // not a value word
      {{0, 0, 0xF80 + 100 * 26 + 24, 1, 0x26}},   // past the label table
  };
  for (const Case& c : cases) {
    I.saveTop = 0;
    for (uint16_t w : c.words) SavePush(I, w);
    EXPECT_EQ(ErrorOf([&] { UndoBindings(I); }), int(ErrorCode::StackMismatch)) << c.words[1];
  }
  I.saveTop = 0;
  EXPECT_EQ(ErrorOf([&] { UndoBindings(I); }), int(ErrorCode::NoDataInStack));
}

}  // namespace
}  // namespace kalmir::testing
