// The on-disk forms of a program: the tokenized image with file-relative
// links, the text form, and placing a file's contents in the text area.
// Expected bytes come from the record format (link, number, indent, items,
// 0x0D; the zero word at the end) and from typing the same lines into the
// line store, an independent path to the same records.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "files/program_image.h"
#include "host/error.h"
#include "host/memory.h"
#include "text/line_store.h"
#include "text/text_state.h"
#include "text/tokenizer.h"
#include "text_test_util.h"

namespace kalmir {
namespace {

using testing::Bytes;
using testing::Hex;
using testing::Show;
using testing::Text;

class ProgramImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    text.calc = &calc;
    ClearProgram(mem, text);
  }

  // Types program lines into the line store.
  void Type(Memory& m, TextState& t, std::initializer_list<std::string_view> lines) {
    for (std::string_view line : lines) {
      TokenizedLine r = TokenizeLine(m, Text(line), line.size());
      StoreLine(m, t, mm::kScratchRecord, r.length);
    }
  }
  void Type(std::initializer_list<std::string_view> lines) { Type(mem, text, lines); }

  // The text area from `at` through the zero word before `end`.
  static Bytes Area(const Memory& m, uint16_t at, uint16_t end) {
    return Bytes(m.ds(at), m.ds(uint16_t(end + 1)));
  }

  PlaceResult Place(uint16_t at, const Bytes& data) { return PlaceProgram(mem, at, data); }
  PlaceResult PlaceText(uint16_t at, std::string_view s) {
    return PlaceProgram(mem, at, Bytes(s.begin(), s.end()));
  }

  Memory mem;
  CalcStack calc;
  TextState text;
};

TEST_F(ProgramImageTest, ImageLinksAreFileOffsetsAndEndInTheZeroWord) {
  Type({"10 print 1", "20 a=2"});
  EXPECT_EQ(Show(ProgramImage(mem)),
            Show(Hex("0A 00 0A 00 03 99 F1 01 00 0D "
                     "18 00 14 00 03 83 02 'A' 00 D1 F1 02 00 0D 00 00")));
}

TEST_F(ProgramImageTest, ImageWritesEveryLinkSlotAsZeroAndLeavesMemoryAlone) {
  // if (8D), else (8F), rem (98), a label definition (F5) and and{ (80 E7)
  // carry slots; fill each with a nonzero value as execution would.
  Type({"10 *top:if a then print else print", "20 ' note", "30 print and{1,2}"});
  Bytes canonical = ProgramImage(mem);
  const std::vector<uint16_t> slots = [&] {
    std::vector<uint16_t> v;
    for (uint16_t p = mm::kTextStart; p + 1 < text.end; ++p) {
      uint8_t b = mem.byte(p);
      bool slotAfter = b == 0x8D || b == 0x8F || b == 0x98;
      if (slotAfter && mem.word(uint16_t(p + 1)) == 0) v.push_back(uint16_t(p + 1));
      if (b == 0x80 && mem.byte(uint16_t(p + 1)) == 0xE7) v.push_back(uint16_t(p + 2));
    }
    return v;
  }();
  ASSERT_EQ(slots.size(), 4u);
  for (uint16_t s : slots) mem.setWord(s, 0x4321);
  // The label's slot: after F5, its length byte and name.
  uint16_t label = LineRecordView::FirstItem(mm::kTextStart);
  ASSERT_EQ(mem.byte(label), 0xF5);
  uint16_t labelSlot = uint16_t(label + 2 + mem.byte(uint16_t(label + 1)));
  mem.setWord(labelSlot, 0x1111);
  EXPECT_EQ(Show(ProgramImage(mem)), Show(canonical));
  EXPECT_EQ(mem.word(labelSlot), 0x1111);
  for (uint16_t s : slots) EXPECT_EQ(mem.word(s), 0x4321);
}

TEST_F(ProgramImageTest, TextFormIsTheListingWithCrLf) {
  Type({"10 PRINT A;B", "20 x=y mod 3"});
  EXPECT_EQ(ProgramText(mem, {}), "   10   print A;B\r\n   20   X=Y@3\r\n");
  ListOptions school;
  school.school = true;
  EXPECT_EQ(ProgramText(mem, school), "   10   print A;B\r\n   20   X=Y mod 3\r\n");
}

TEST_F(ProgramImageTest, TextLinesBecomeTheRecordsTypedLinesMake) {
  const char* lines[] = {"10 print \"a\";b", "20   for i=1 to 10 step 2", "30 *sub: x#=0x1f",
                         "40 if a then 10 else 20", "50 ' comment"};
  Memory typed;
  CalcStack typedCalc;
  TextState typedText;
  typedText.calc = &typedCalc;
  ClearProgram(typed, typedText);
  std::string file;
  for (const char* l : lines) {
    Type(typed, typedText, {l});
    file += std::string(l) + "\r\n";
  }
  PlaceResult r = PlaceText(mm::kTextStart, file);
  EXPECT_EQ(r.status, PlaceStatus::Done);
  EXPECT_EQ(r.end, typedText.end);
  EXPECT_EQ(Show(Area(mem, mm::kTextStart, r.end)),
            Show(Area(typed, mm::kTextStart, typedText.end)));
}

TEST_F(ProgramImageTest, AnImagePlacedAnywhereGetsAbsoluteLinks) {
  Type({"10 print 1", "20 a=2"});
  Bytes image = ProgramImage(mem);
  const uint16_t at = uint16_t(mm::kTextStart + 101);
  PlaceResult r = Place(at, image);
  ASSERT_EQ(r.status, PlaceStatus::Done);
  EXPECT_EQ(r.end, at + image.size() - 1);
  // Same records, each link moved by the loading position.
  Bytes expected = image;
  Memory::store16(expected.data(), uint16_t(at + 10));
  Memory::store16(expected.data() + 10, uint16_t(at + 24));
  EXPECT_EQ(Show(Area(mem, at, r.end)), Show(expected));
}

TEST_F(ProgramImageTest, ABrokenChainEndsTheProgramBeforeTheBadRecord) {
  // Record 1 is good; record 2's link is (a) backward, (b) past the data,
  // (c) not just after a 0x0D, (d) too short for a record.
  const Bytes first = Hex("0A 00 0A 00 03 99 F1 01 00 0D");
  const char* secondLinks[] = {"05 00", "40 00", "13 00", "0F 00"};
  for (const char* link : secondLinks) {
    SCOPED_TRACE(link);
    Bytes data = first;
    Bytes second = Hex(std::string(link) + " 14 00 03 83 02 'A' 00 D1 F1 02 00 0D 00 00");
    data.insert(data.end(), second.begin(), second.end());
    mem.setWord(uint16_t(mm::kTextStart + 10), 0xFFFF);
    PlaceResult r = Place(mm::kTextStart, data);
    EXPECT_EQ(r.status, PlaceStatus::IllegalProgram);
    EXPECT_EQ(r.end, mm::kTextStart + 11);
    EXPECT_EQ(mem.word(mm::kTextStart), mm::kTextStart + 10);
    EXPECT_EQ(mem.word(uint16_t(mm::kTextStart + 10)), 0);
  }
}

TEST_F(ProgramImageTest, ImagesOfOneAndTwoBytes) {
  PlaceResult empty = Place(mm::kTextStart, Hex("00 00"));
  EXPECT_EQ(empty.status, PlaceStatus::Done);
  EXPECT_EQ(empty.end, mm::kTextStart + 1);
  PlaceResult lone = Place(mm::kTextStart, Hex("00"));
  EXPECT_EQ(lone.status, PlaceStatus::IllegalProgram);
  EXPECT_EQ(lone.end, mm::kTextStart + 1);
  EXPECT_EQ(mem.word(mm::kTextStart), 0);
}

// One record of a comment that makes the image `size` bytes long.
Bytes CommentImage(size_t size) {
  Bytes b = Hex("00 00 0A 00 03 98 00 00");
  b.resize(size - 3, 'x');
  b.push_back(0x0D);
  Memory::store16(b.data(), uint16_t(b.size()));
  b.push_back(0);
  b.push_back(0);
  return b;
}

TEST_F(ProgramImageTest, AnImageMayFillTheTextAreaExactly) {
  // 39,657 bytes: records and zero word from 0x0E08 through 0xA8F0.
  PlaceResult fits = Place(mm::kTextStart, CommentImage(39657));
  EXPECT_EQ(fits.status, PlaceStatus::Done);
  EXPECT_EQ(fits.end, mm::kTextLimit);
  mem.setWord(uint16_t(mm::kTextStart + 2), 0x1234);
  PlaceResult over = Place(mm::kTextStart, CommentImage(39658));
  EXPECT_EQ(over.status, PlaceStatus::TextAreaFull);
  EXPECT_EQ(mem.word(uint16_t(mm::kTextStart + 2)), 0x1234);   // nothing copied
  // Appended after a program, the same limit counts from the loading position.
  PlaceResult appended = Place(uint16_t(mm::kTextStart + 100), CommentImage(39657 - 100));
  EXPECT_EQ(appended.status, PlaceStatus::Done);
  EXPECT_EQ(Place(uint16_t(mm::kTextStart + 100), CommentImage(39658 - 100)).status,
            PlaceStatus::TextAreaFull);
}

TEST_F(ProgramImageTest, TextThatPassesTheAreaStopsAtTheLastLineThatFits) {
  std::string file;
  for (int n = 1; n <= 2000; ++n)
    file += std::to_string(n) + " print \"" + std::string(30, 'x') + "\"\n";
  PlaceResult r = PlaceText(mm::kTextStart, file);
  EXPECT_EQ(r.status, PlaceStatus::TextAreaFull);
  EXPECT_LE(r.end, mm::kTextLimit);
  // The lines placed form an intact chain ending in the zero word.
  uint16_t rec = mm::kTextStart, count = 0;
  while (uint16_t next = mem.word(rec)) {
    ASSERT_GT(next, rec);
    EXPECT_EQ(LineRecordView::Number(mem, rec), ++count);
    rec = next;
  }
  EXPECT_EQ(rec + 1, r.end);
  EXPECT_GT(count, 900);
}

TEST_F(ProgramImageTest, TextLinesMayFillTheTextAreaExactly) {
  // A comment line "n 'c..." of k characters after the quote is a record of
  // k + 9 bytes; 39 records of 1,000 bytes and one of 655 make 39,655, so
  // the end of text lands on 0xA8F0.
  auto file = [](size_t lastRecord) {
    std::string f;
    for (int n = 1; n <= 39; ++n) f += std::to_string(n) + " '" + std::string(991, 'c') + "\n";
    return f + "40 '" + std::string(lastRecord - 9, 'c') + "\n";
  };
  PlaceResult fits = PlaceText(mm::kTextStart, file(655));
  EXPECT_EQ(fits.status, PlaceStatus::Done);
  EXPECT_EQ(fits.end, mm::kTextLimit);
  PlaceResult over = PlaceText(mm::kTextStart, file(656));
  EXPECT_EQ(over.status, PlaceStatus::TextAreaFull);
  EXPECT_EQ(over.end, mm::kTextLimit - 655);
}

TEST_F(ProgramImageTest, RefusedLinesAreLeftOutAndTheOthersKept) {
  struct Case {
    std::string line;
    ErrorCode error;
  } cases[] = {
      {"70000 print 2", ErrorCode::IllegalLineNumber},
      {"20 '" + std::string(1082, 'c'), ErrorCode::LineTooLong},  // passes the record
      {"20 print 1" + std::string(2700, '0'), ErrorCode::Overflow},
  };
  for (const Case& c : cases) {
    PlaceResult r = PlaceText(mm::kTextStart, "10 print 1\r\n" + c.line + "\r\n30 print 3\r\n");
    EXPECT_EQ(r.status, PlaceStatus::LineError);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.end, mm::kTextStart + 2 * 10 + 1);   // "10 print 1", "30 print 3": 10 bytes each
    EXPECT_EQ(LineRecordView::Number(mem, mm::kTextStart), 10);
    EXPECT_EQ(LineRecordView::Number(mem, mm::kTextStart + 10), 30);
  }
  // Only the first refusal is reported; lines out of order still stop the reading.
  PlaceResult r = PlaceText(mm::kTextStart, "10 print 1\n0 print 0\n70000 ?\n5 ?\n30 ?\n");
  EXPECT_EQ(r.status, PlaceStatus::LineError);
  EXPECT_EQ(r.error, ErrorCode::IllegalLineNumber);
  EXPECT_EQ(r.end, mm::kTextStart + 11);
}

TEST_F(ProgramImageTest, TextLinesLongerThanTheTypedLineRead) {
  // 1,000 "?" list as 6,000 characters; the record is 1,006 bytes.
  std::string line = "10";
  for (int i = 0; i < 1000; ++i) line += " print";
  PlaceResult r = PlaceText(mm::kTextStart, line + "\r\n20 print 2\r\n");
  EXPECT_EQ(r.status, PlaceStatus::Done);
  EXPECT_EQ(r.end, mm::kTextStart + 1006 + 11);
}

// Whatever a file holds, placing it leaves a chain that leads forward from
// the loading position to a zero word within the text area, and the lines
// placed can be listed or refused with the system's own error.
TEST_F(ProgramImageTest, AnyFileLeavesAWalkableProgram) {
  std::mt19937 rng(20240613);
  auto byte = [&] { return uint8_t(rng()); };
  for (int round = 0; round < 3000; ++round) {
    Bytes data;
    switch (round % 3) {
      case 0:   // an image whose records hold random items and, now and then, a bad link
        for (int r = 0, n = int(rng() % 8); r < n; ++r) {
          size_t start = data.size(), len = 6 + rng() % 40;
          data.resize(start + len);
          for (size_t i = start + 2; i < start + len - 1; ++i) data[i] = byte();
          data[start + len - 1] = 0x0D;
          uint16_t link = uint16_t(start + len);
          if (rng() % 10 == 0) link = uint16_t(rng());
          Memory::store16(data.data() + start, link);
        }
        data.push_back(0);
        data.push_back(0);
        break;
      case 1:   // raw bytes ending in 0x00: an image of noise
        data.resize(1 + rng() % 200);
        for (auto& b : data) b = byte();
        data.back() = 0;
        break;
      default:  // text of digits, blanks, keywords' letters, control bytes
        const char alphabet[] = "0123456789    printgoto\"*:=+-\r\n\t\x1a";
        data.resize(rng() % 300);
        for (auto& b : data) b = uint8_t(alphabet[rng() % (sizeof alphabet - 1)]);
        if (!data.empty() && data.back() == 0) data.back() = ' ';
        break;
    }
    const uint16_t at = round % 2 ? mm::kTextStart : uint16_t(mm::kTextStart + 1 + rng() % 5000);
    PlaceResult r = Place(at, data);
    ASSERT_LE(r.end, mm::kTextLimit);
    uint16_t rec = at;
    int steps = 0;
    while (uint16_t next = mem.word(rec)) {
      ASSERT_GT(next, rec);
      ASSERT_LT(next, r.end);
      ASSERT_EQ(mem.byte(uint16_t(next - 1)), 0x0D);
      try {
        ListRecord(mem, rec);
      } catch (const BasicError& e) {
        EXPECT_EQ(e.code, ErrorCode::SyntaxError);
      }
      rec = next;
      ASSERT_LT(++steps, 1000);
    }
    ASSERT_EQ(rec + 1, r.end);
  }
}

}  // namespace
}  // namespace kalmir
