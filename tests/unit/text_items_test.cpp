#include <gtest/gtest.h>

#include <cstring>

#include "host/error.h"
#include "host/memory.h"
#include "text/items.h"
#include "text_test_util.h"

namespace kalmir {
namespace {

using testing::Bytes;
using testing::Hex;

// Every kind of item with its length; walking the concatenation with the
// skip rule must land on each boundary, in both forms of the rule.
struct Sized {
  const char* bytes;
  size_t length;
};
const Sized kItems[] = {
    {"22 'ab:c' 22", 6},             // string literal
    {"22 22", 2},                    // empty string
    {"5F", 1},                       // "_X": two raw bytes, one at a time
    {"58", 1},
    {"28", 1},                       // raw "("
    {"80 C4", 2},                    // gcd(
    {"80 E7 34 12", 4},              // and{ with its LinkSlot
    {"80 E8 00 00", 4},              // or{
    {"81 02 'A' 00", 4},             // variable references
    {"86 05 'Abcde'", 7},
    {"83 02 07 00", 4},              // bound: the handle in place of the name
    {"B2 C8", 2},                    // extended token
    {"AF 11 11 B0 22 22", 6},        // elseif with both slots
    {"8D 00 00", 3},                 // tokens with a LinkSlot
    {"8F 00 00", 3}, {"90 00 00", 3}, {"91 00 00", 3}, {"92 00 00", 3}, {"93 00 00", 3},
    {"B0 00 00", 3}, {"B6 00 00", 3}, {"B8 00 00", 3}, {"B9 00 00", 3},
    {"8E", 1},                       // then: no slot
    {"99", 1}, {"C0", 1}, {"E7", 1}, {"EF", 1}, {"B3", 1}, {"B7", 1},
    {"BB F2 00 00", 4},              // hex literal 0x0
    {"BB F2 02 00 01 00 02 00", 8},  // a two-word hex literal
    {"F0", 1},
    {"F1 0D 00", 3},                 // a number whose bytes hold 0x0D
    {"F2 03 00 01 00 02 00 03 00", 9},
    {"F2 01 84 0D 00", 5},           // only the low 10 bits are the length
    {"F4 10 0E", 3},
    {"F5 03 'Abc' 00 00", 7},
    {"F6 01 'A' 0D 0E", 5},
};

Bytes Stream() {
  Bytes all;
  for (const Sized& s : kItems) {
    Bytes b = Hex(s.bytes);
    all.insert(all.end(), b.begin(), b.end());
  }
  all.push_back(0x0D);
  return all;
}

TEST(SkipItem, EveryItemKindOnAPlainBuffer) {
  Bytes all = Stream();
  const uint8_t* p = all.data();
  for (const Sized& s : kItems) {
    const uint8_t* q = SkipItem(p);
    ASSERT_EQ(size_t(q - p), s.length) << s.bytes;
    p = q;
  }
  EXPECT_EQ(*p, 0x0D);
}

TEST(SkipItem, EveryItemKindInTheDataSpace) {
  Memory mem;
  Bytes all = Stream();
  const uint16_t at = 0x3000;
  std::memcpy(mem.ds(at), all.data(), all.size());
  uint16_t pos = at;
  for (const Sized& s : kItems) {
    uint16_t next = SkipItem(mem, pos);
    ASSERT_EQ(size_t(next - pos), s.length) << s.bytes;
    uint16_t inLine = 0;
    ASSERT_TRUE(SkipItemInLine(mem, pos, inLine));
    EXPECT_EQ(inLine, next);
    pos = next;
  }
  EXPECT_EQ(mem.byte(pos), 0x0D);
}

// rem: in a plain buffer (and inside a line) it runs to its own 0x0D; in the
// text it continues where its filled slot points.
TEST(SkipItem, Rem) {
  Bytes line = Hex("98 00 00 ' x \"y' 0D");
  EXPECT_EQ(SkipItem(line.data()), line.data() + line.size() - 1);
  Bytes filled = Hex("98 00 50 ' x' 0D");
  EXPECT_EQ(SkipItem(filled.data()), filled.data() + filled.size() - 1);

  Memory mem;
  std::memcpy(mem.ds(0x3000), filled.data(), filled.size());
  EXPECT_EQ(SkipItem(mem, 0x3000), 0x5000);
  uint16_t next = 0;
  ASSERT_TRUE(SkipItemInLine(mem, 0x3000, next));
  EXPECT_EQ(next, 0x3005);
  mem.setWord(0x3001, 0);
  EXPECT_EQ(SkipItem(mem, 0x3000), 0x3005);
  // The slot bytes are not part of the text: a slot of 0x0D0D is skipped.
  Bytes slot = Hex("98 0D 0D 'a' 0D");
  EXPECT_EQ(SkipItem(slot.data()), slot.data() + 4);
}

// A string that meets the line end before its quote stops at the 0x0D.
TEST(SkipItem, StringStopsAtLineEnd) {
  Bytes b = Hex("22 'abc' 0D 22");
  EXPECT_EQ(SkipItem(b.data()), b.data() + 4);
  Memory mem;
  std::memcpy(mem.ds(0x3000), b.data(), b.size());
  EXPECT_EQ(SkipItem(mem, 0x3000), 0x3004);
}

TEST(SkipItem, BytesThatStartNoItem) {
  Memory mem;
  for (int b : {0xF3, 0xF7, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF}) {
    uint8_t buf[4] = {uint8_t(b), 0, 0, 0x0D};
    EXPECT_EQ(NextItem(buf), nullptr) << b;
    try {
      SkipItem(buf);
      ADD_FAILURE() << b;
    } catch (const BasicError& e) {
      EXPECT_EQ(e.code, ErrorCode::SyntaxError);
    }
    mem.setByte(0x3000, uint8_t(b));
    EXPECT_THROW(SkipItem(mem, 0x3000), BasicError) << b;
    uint16_t next = 0x1234;
    EXPECT_FALSE(SkipItemInLine(mem, 0x3000, next));
    EXPECT_EQ(next, 0x1234);
  }
}

// Offsets wrap at the top of the data space as the machine's do.
TEST(SkipItem, WrapsAtTopOfDataSpace) {
  Memory mem;
  mem.setByte(0xFFFE, 0xF1);
  EXPECT_EQ(SkipItem(mem, 0xFFFE), 0x0001);
  mem.setByte(0xFFFF, 0x22);
  mem.setByte(0x0000, 'a');
  mem.setByte(0x0001, 0x22);
  EXPECT_EQ(SkipItem(mem, 0xFFFF), 0x0002);
}

}  // namespace
}  // namespace kalmir
