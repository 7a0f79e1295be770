#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "host/error.h"
#include "host/memory.h"
#include "text/items.h"
#include "text/line_store.h"
#include "text/text_state.h"
#include "text/tokenizer.h"
#include "text/tokens.h"
#include "text/variable_entry.h"
#include "text_test_util.h"

namespace kalmir {
namespace {

using testing::Bytes;
using testing::Hex;
using testing::Show;
using testing::Text;

// The program as a model: line number -> record bytes after the link word.
using Model = std::map<uint16_t, Bytes>;

class LineStore : public ::testing::Test {
 protected:
  void SetUp() override {
    text.calc = &calc;
    ClearProgram(mem, text);
  }

  // Tokenizes a program line into the scratch record; returns its length.
  uint16_t Scratch(std::string_view line) {
    TokenizedLine t = TokenizeLine(mem, Text(line), line.size());
    EXPECT_FALSE(t.direct) << line;
    return t.length;
  }
  Bytes ScratchBody(uint16_t length) {
    const uint8_t* p = mem.ds(mm::kScratchRecord);
    return Bytes(p + 2, p + length);
  }

  // Types a program line and keeps the model in step: a line number alone
  // deletes, anything else replaces or inserts.
  void Type(std::string_view line) {
    uint16_t length = Scratch(line);
    Bytes body = ScratchBody(length);
    StoreLine(mem, text, mm::kScratchRecord, length);
    uint16_t n = Memory::load16(body.data());
    if (length == 6) model.erase(n); else model[n] = body;
  }

  // Walks the link chain and checks every invariant of the text; returns the
  // program found.
  Model Walk() {
    Model found;
    uint16_t rec = mm::kTextStart;
    int previous = 0;
    for (uint16_t link; (link = mem.word(rec)) != 0; rec = link) {
      EXPECT_GE(link, rec + 6) << "record " << rec;
      EXPECT_EQ(mem.byte(uint16_t(link - 1)), 0x0D) << "record " << rec;
      uint16_t n = LineRecordView::Number(mem, rec);
      EXPECT_GT(n, previous) << "line numbers ascend";
      previous = n;
      EXPECT_GE(LineRecordView::Indent(mem, rec), 3);
      // The items fill the record exactly.
      uint16_t pos = LineRecordView::FirstItem(rec);
      while (mem.byte(pos) != 0x0D) {
        uint16_t next = 0;
        EXPECT_TRUE(SkipItemInLine(mem, pos, next));
        if (next <= pos) break;
        pos = next;
      }
      EXPECT_EQ(pos, link - 1) << "record " << rec;
      found[n] = Bytes(mem.ds(uint16_t(rec + 2)), mem.ds(link));
      if (link <= rec) break;
    }
    EXPECT_EQ(text.end, rec + 1) << "end of text is the terminating zero word + 1";
    EXPECT_EQ(calc.limit, text.end + mm::kSlotBytes) << "the calculation stack follows the end";
    return found;
  }

  void ExpectModel() { EXPECT_EQ(Walk(), model); }

  ErrorCode StoreFails(std::string_view line) {
    uint16_t length = Scratch(line);
    try {
      StoreLine(mem, text, mm::kScratchRecord, length);
    } catch (const BasicError& e) {
      return e.code;
    }
    ADD_FAILURE() << "stored " << line;
    return ErrorCode::SystemError;
  }

  Bytes Snapshot() const {
    const uint8_t* p = mem.ds(mm::kTextStart);
    return Bytes(p, p + (mm::kTextLimit + 2 - mm::kTextStart));
  }

  Memory mem;
  TextState text;
  CalcStack calc;
  Model model;
};

TEST_F(LineStore, EmptyProgram) {
  EXPECT_EQ(mem.word(mm::kTextStart), 0);
  EXPECT_EQ(mem.word(mm::kTextStart + 2), 0);
  EXPECT_TRUE(text.Empty());
  EXPECT_EQ(text.FreeBytes(), 39655);
  FoundLine f = FindLine(mem, 10);
  EXPECT_TRUE(f.pastEnd);
  EXPECT_EQ(f.pos, mm::kTextStart);
  ExpectModel();
}

TEST_F(LineStore, InsertReplaceDelete) {
  Type("10 print 1");
  Type("20 print 2");
  Type("15 x=1");
  ExpectModel();
  EXPECT_EQ(model.size(), 3u);
  Type("15 x=12345678901234567890");   // longer: later records move up
  ExpectModel();
  Type("10 ' ");                       // shorter
  ExpectModel();
  Type("20");                          // deletes line 20
  ExpectModel();
  Bytes before = Snapshot();
  Type("25");                          // no line 25: nothing happens
  EXPECT_EQ(Snapshot(), before);
  Type("5");
  EXPECT_EQ(Snapshot(), before);
  ExpectModel();
  Type("15");
  Type("10");
  ExpectModel();
  EXPECT_TRUE(text.Empty());
}

TEST_F(LineStore, FindLine) {
  Type("10 a=1");
  Type("20 b=2");
  FoundLine f = FindLine(mem, 20);
  EXPECT_TRUE(f.exact);
  EXPECT_FALSE(f.pastEnd);
  EXPECT_EQ(LineRecordView::Number(mem, f.pos), 20);
  f = FindLine(mem, 11);
  EXPECT_FALSE(f.exact);
  EXPECT_EQ(LineRecordView::Number(mem, f.pos), 20);
  f = FindLine(mem, 1);
  EXPECT_EQ(f.pos, mm::kTextStart);
  f = FindLine(mem, 21);
  EXPECT_TRUE(f.pastEnd);
  EXPECT_EQ(f.pos, text.end - 1);
}

TEST_F(LineStore, RecordContaining) {
  Type("10 a=1");
  Type("20 b=2");
  uint16_t second = mem.word(mm::kTextStart);
  EXPECT_EQ(RecordContaining(mem, text, mm::kTextStart), mm::kTextStart);
  EXPECT_EQ(RecordContaining(mem, text, uint16_t(second - 1)), mm::kTextStart);
  EXPECT_EQ(RecordContaining(mem, text, second), second);
  EXPECT_EQ(RecordContaining(mem, text, uint16_t(text.end - 2)), second);
  EXPECT_EQ(RecordContaining(mem, text, uint16_t(text.end - 1)), 0);   // the zero word
  EXPECT_EQ(RecordContaining(mem, text, kDirectLineItems), 0);
  EXPECT_EQ(RecordContaining(mem, text, 0xE000), 0);
}

// Random inserts, replacements and deletions against the model.
TEST_F(LineStore, RandomEditsKeepTheChain) {
  std::mt19937 rng(7);
  const char* bodies[] = {"print 1", "x=y+1:goto 10", "' a comment",
                          "if a then 20 else 30",
                          "s=\"a somewhat longer string literal\"",
                          "x=123456789012345678901234567890",
                          ":"};
  for (int i = 0; i < 3000; ++i) {
    int n = 1 + int(rng() % 120);
    int what = int(rng() % 10);
    std::string line = std::to_string(n);
    if (what < 7) line += " " + std::string(bodies[rng() % std::size(bodies)]);
    Type(line);
    if (i % 50 == 0) ExpectModel();
  }
  ExpectModel();
}

// "Text area full": refused with the program unchanged, byte for byte, in
// all three cases (append, insert, replace with a longer line).
TEST_F(LineStore, TextAreaFull) {
  const std::string body = " s=\"" + std::string(240, 'x') + "\"";
  int n = 0;
  for (;;) {
    std::string line = std::to_string(n += 10) + body;
    uint16_t length = Scratch(line);
    if (text.end + length > mm::kTextLimit) break;
    Type(line);
  }
  ExpectModel();
  Bytes before = Snapshot();
  uint16_t end = text.end;
  EXPECT_EQ(StoreFails(std::to_string(n) + body), ErrorCode::TextAreaFull);
  EXPECT_EQ(StoreFails("5" + body), ErrorCode::TextAreaFull);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(text.end, end);
  // Fill the rest exactly, then one byte more is too much.
  uint16_t free = text.FreeBytes();
  ASSERT_GT(free, 12);
  // A line of "x=" and a string of k bytes takes 5 + 4 + 1 + (k + 2) + 1 bytes.
  std::string exact = std::to_string(n) + " x=\"" + std::string(free - 13, 'y') + "\"";
  EXPECT_EQ(Scratch(exact), free);
  Type(exact);
  EXPECT_EQ(text.end, mm::kTextLimit);
  EXPECT_EQ(text.FreeBytes(), 0);
  ExpectModel();
  before = Snapshot();
  end = text.end;
  EXPECT_EQ(StoreFails("1 x"), ErrorCode::TextAreaFull);
  EXPECT_EQ(StoreFails("10" + body + "z"), ErrorCode::TextAreaFull);
  EXPECT_EQ(StoreFails("65535 x"), ErrorCode::TextAreaFull);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(text.end, end);
  // A replacement of the same size, and any deletion, still work.
  Type("10" + body);
  Type(std::to_string(n));
  ExpectModel();
  EXPECT_EQ(text.FreeBytes(), free);
}

// Storing a line marks the labels invalid and returns the text to its
// canonical form first.
TEST_F(LineStore, StoreCanonicalisesAndInvalidatesLabels) {
  Type("10 x=abc+ABC");
  // Bind both references to entry 3, whose name is spelled "Abc".
  uint8_t* entry = VariableEntry(mem, 3);
  entry[kEntryClass] = 0x83;
  entry[kEntryNameLength] = 3;
  std::memcpy(entry + kEntryName, "Abc", 3);
  uint16_t first = LineRecordView::FirstItem(mm::kTextStart);   // X
  uint16_t abc1 = uint16_t(first + 5);
  uint16_t abc2 = uint16_t(abc1 + 6);
  ASSERT_EQ(mem.byte(abc1), 0x83);
  ASSERT_EQ(mem.byte(abc2), 0x83);
  mem.setWord(uint16_t(abc1 + 2), 3);
  mem.setWord(uint16_t(abc2 + 2), 3);
  text.variablesBound = true;
  text.labelsValid = true;
  Type("20 y=1");
  EXPECT_FALSE(text.variablesBound);
  EXPECT_FALSE(text.labelsValid);
  EXPECT_EQ(Show(Bytes(mem.ds(abc1), mem.ds(abc1) + 5)), Show(Hex("83 03 'Abc'")));
  EXPECT_EQ(Show(Bytes(mem.ds(abc2), mem.ds(abc2) + 5)), Show(Hex("83 03 'Abc'")));
}

TEST_F(LineStore, UnbindJumps) {
  Type("10 print 1");
  Type("20 goto 10:gosub *sub");
  uint16_t line20 = mem.word(mm::kTextStart);
  uint16_t ref = LineRecordView::FirstItem(line20);
  uint16_t label = uint16_t(ref + 6);   // goto 10 : gosub, then the label
  ASSERT_EQ(mem.byte(uint16_t(ref + 1)), 0xF1);
  ASSERT_EQ(mem.byte(label), 0xF5);
  Model canonical = Walk();
  // Bound as goto and gosub bind them.
  mem.setByte(uint16_t(ref + 1), 0xF4);
  mem.setWord(uint16_t(ref + 2), LineRecordView::FirstItem(mm::kTextStart));
  mem.setByte(label, 0xF6);
  mem.setWord(uint16_t(label + 5), 0x4321);
  // Without the flag the pass does not walk the text.
  UnbindJumps(mem, text);
  EXPECT_EQ(mem.byte(uint16_t(ref + 1)), 0xF4);
  text.jumpsBound = true;
  UnbindJumps(mem, text);
  EXPECT_FALSE(text.jumpsBound);
  EXPECT_EQ(mem.byte(uint16_t(ref + 1)), 0xF1);
  EXPECT_EQ(mem.word(uint16_t(ref + 2)), 10);
  EXPECT_EQ(mem.byte(label), 0xF5);
  EXPECT_EQ(mem.word(uint16_t(label + 5)), 0x4321) << "the slot is left as it is";
  text.linksFilled = true;
  ClearLinkCaches(mem, text);
  EXPECT_EQ(Walk(), canonical);
}

// Writes `junk` into every LinkSlot of the text (the positions follow from
// the item format).
void FillSlots(Memory& mem, uint16_t junk) {
  for (uint16_t rec = mm::kTextStart, link; (link = mem.word(rec)) != 0; rec = link) {
    for (uint16_t pos = LineRecordView::FirstItem(rec); mem.byte(pos) != 0x0D;) {
      uint8_t b = mem.byte(pos);
      if (b == tok::kElseif) {
        mem.setWord(uint16_t(pos + 1), junk);
        mem.setWord(uint16_t(pos + 4), junk);
      } else if (tok::hasLinkSlot(b)) {
        mem.setWord(uint16_t(pos + 1), junk);
      } else if (b == 0x80 && (mem.byte(uint16_t(pos + 1)) == tok::fn::kAndList ||
                             mem.byte(uint16_t(pos + 1)) == tok::fn::kOrList)) {
        mem.setWord(uint16_t(pos + 2), junk);
      } else if (b == tok::kLabel) {
        mem.setWord(uint16_t(pos + 2 + mem.byte(uint16_t(pos + 1))), junk);
      }
      if (b == tok::kRem) break;
      uint16_t next = 0;
      SkipItemInLine(mem, pos, next);
      pos = next;
    }
  }
}

TEST_F(LineStore, ClearLinkCaches) {
  Type("10 *top:if a then 1 else 2:while b:wend:repeat:until c");
  Type("20 elseif d:jump:loop:endloop:**:x=and{a}+or{b}:goto *top");
  Type(std::string("30 ' comment \x8D\x8D\x01\x02 if then"));
  Type("40 if a:else:endif");
  Model canonical = Walk();
  FillSlots(mem, 0xBEEF);
  EXPECT_NE(Walk(), canonical);
  ClearLinkCaches(mem, text);   // flag not set: nothing happens
  EXPECT_NE(Walk(), canonical);
  text.linksFilled = true;
  ClearLinkCaches(mem, text);
  EXPECT_FALSE(text.linksFilled);
  EXPECT_EQ(Walk(), canonical) << "every slot is 0 again, nothing else changed";
  // Through Canonicalize (no reference is bound here, so only these two flags).
  FillSlots(mem, 0x0D0D);
  text.linksFilled = text.jumpsBound = true;
  Canonicalize(mem, text);
  EXPECT_EQ(Walk(), canonical);
}

TEST_F(LineStore, CopyToDirectLine) {
  std::string line = "print \"" + std::string(392, 'a') + "\"";   // items + 0x0D: 396 bytes
  TokenizedLine t = TokenizeLine(mem, Text(line), line.size());
  ASSERT_TRUE(t.direct);
  ASSERT_EQ(t.length, 398);
  CopyToDirectLine(mem, mm::kScratchRecord, t.length);
  EXPECT_EQ(mem.word(mm::kDirectLine), 396);
  EXPECT_EQ(mem.byte(kDirectLineItems), 0x99);
  EXPECT_EQ(mem.byte(kDirectLineItems + 395), 0x0D);
  EXPECT_EQ(mem.word(kDirectLineItems + 396), 0);
  EXPECT_EQ(kDirectLineItems + 398, mm::kTextStart);
  Bytes before(mem.ds(mm::kDirectLine), mem.ds(mm::kTextStart));
  line.insert(7, "b");
  t = TokenizeLine(mem, Text(line), line.size());
  try {
    CopyToDirectLine(mem, mm::kScratchRecord, t.length);
    ADD_FAILURE() << "397 bytes copied";
  } catch (const BasicError& e) {
    EXPECT_EQ(e.code, ErrorCode::LineTooLong);
  }
  EXPECT_EQ(Bytes(mem.ds(mm::kDirectLine), mem.ds(mm::kTextStart)), before);
  EXPECT_EQ(mem.word(mm::kTextStart), 0) << "the program text is not touched";
}

TEST_F(LineStore, NewAndRevive) {
  Type("10 print 1");
  Type("20 ' comment");
  Type("30 x=y:goto 10");
  Model program = Walk();
  uint16_t end = text.end;
  ForgetProgram(mem, text);
  EXPECT_TRUE(text.Empty());
  EXPECT_EQ(text.FreeBytes(), 39655);
  EXPECT_TRUE(FindLine(mem, 1).pastEnd);
  EXPECT_EQ(Walk(), Model{});
  EXPECT_TRUE(ReviveProgram(mem, text));
  EXPECT_EQ(text.end, end);
  EXPECT_EQ(Walk(), program);
  EXPECT_FALSE(text.labelsValid);
  // Reviving a program that is there changes nothing.
  EXPECT_FALSE(ReviveProgram(mem, text));
  EXPECT_EQ(Walk(), program);
  // After new and storing any line, revive changes nothing.
  ForgetProgram(mem, text);
  Type("5 x=1");
  EXPECT_FALSE(ReviveProgram(mem, text));
  EXPECT_EQ(Walk().size(), 1u);
  // Nothing to revive after a cold start.
  ClearProgram(mem, text);
  EXPECT_FALSE(ReviveProgram(mem, text));
  EXPECT_TRUE(text.Empty());
}

// The first line's end is found by its own items: a filled rem slot, which
// points at the end of a later comment line, must not cut lines out.
TEST_F(LineStore, ReviveWithFilledRemSlot) {
  Type("10 ' one");
  Type("20 ' two");
  Type("30 print");
  Model program = Walk();
  uint16_t line20 = mem.word(mm::kTextStart);
  mem.setWord(LineRecordView::FirstItem(mm::kTextStart) + 1, uint16_t(mem.word(line20) - 1));
  text.linksFilled = true;
  ForgetProgram(mem, text);
  ASSERT_TRUE(ReviveProgram(mem, text));
  Model revived = Walk();
  ASSERT_EQ(revived.size(), 3u);
  EXPECT_TRUE(text.linksFilled);
  text.linksFilled = true;
  ClearLinkCaches(mem, text);
  EXPECT_EQ(Walk(), program);
}

// new unbinds the references, so that revive brings back names, not handles.
TEST_F(LineStore, NewUnbindsVariables) {
  Type("10 abc=1");
  uint8_t* entry = VariableEntry(mem, 0);
  entry[kEntryNameLength] = 3;
  std::memcpy(entry + kEntryName, "Abc", 3);
  uint16_t ref = LineRecordView::FirstItem(mm::kTextStart);
  mem.setWord(uint16_t(ref + 2), 0);
  text.variablesBound = true;
  ForgetProgram(mem, text);
  EXPECT_FALSE(text.variablesBound);
  std::memset(entry, 0, mm::kVariableEntryBytes);   // the variables are cleared
  ASSERT_TRUE(ReviveProgram(mem, text));
  EXPECT_EQ(Show(Bytes(mem.ds(ref), mem.ds(ref) + 5)), Show(Hex("83 03 'Abc'")));
}

// A record that lies inside the text area (here in the free space just past
// the end) is copied safely even though the insertion moves the text over it.
TEST_F(LineStore, RecordInsideTheTextArea) {
  for (int n = 10; n <= 50; n += 10) Type(std::to_string(n) + " print \"xxxxxxxxxxxxxxxxxxxx\"");
  uint16_t length = Scratch("1 print \"the new first line\"");
  Bytes body = ScratchBody(length);
  uint16_t at = uint16_t(text.end + 4);
  std::memcpy(mem.ds(at), mem.ds(mm::kScratchRecord), length);
  StoreLine(mem, text, at, length);
  model[1] = body;
  ExpectModel();
}

}  // namespace
}  // namespace kalmir
