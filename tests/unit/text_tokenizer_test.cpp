#include <gtest/gtest.h>
#include <gmp.h>

#include <random>
#include <string>

#include "host/error.h"
#include "host/memory.h"
#include "text/items.h"
#include "text/lister.h"
#include "text/tokenizer.h"
#include "text_test_util.h"

namespace kalmir {
namespace {

using testing::Bytes;
using testing::Hex;
using testing::Show;
using testing::Text;

class Tokenizer : public ::testing::Test {
 protected:
  Bytes Line(std::string_view s, TokenizedLine* info = nullptr) {
    return testing::Tokenize(mem, s, info);
  }
  ErrorCode Fails(std::string_view s) {
    try {
      Line(s);
    } catch (const BasicError& e) {
      return e.code;
    }
    ADD_FAILURE() << "no error for " << s;
    return ErrorCode::SystemError;
  }
  Memory mem;
};

// Byte-exact records: the link word 0, then the number and indent for a
// program line, the items, 0x0D.
TEST_F(Tokenizer, Records) {
  struct Case {
    const char* text;
    const char* bytes;
  } cases[] = {
      // Statements, variables, LineRefs.
      {"10 PRINT A: Goto 100", "00 00 0A 00 03 99 83 02 'A' 00 C0 87 F1 64 00 0D"},
      {"print 2^100", "00 00 99 F1 02 00 EF F1 64 00 0D"},
      {"printx", "00 00 83 06 'Printx' 0D"},
      {"print(", "00 00 99 28 0D"},
      {"x=y mod 3", "00 00 83 02 'X' 00 D1 83 02 'Y' 00 E7 F1 03 00 0D"},
      {"x=y@3", "00 00 83 02 'X' 00 D1 83 02 'Y' 00 E7 F1 03 00 0D"},
      {"go to 10", "00 00 87 F1 0A 00 0D"},
      {"goto 10", "00 00 87 F1 0A 00 0D"},
      {"go  to 10", "00 00 83 02 'Go' 8A F1 0A 00 0D"},
      {"gosub 65535", "00 00 88 F1 FF FF 0D"},
      {"restore 7", "00 00 9D F1 07 00 0D"},
      {"x=2**3", "00 00 83 02 'X' 00 D1 F1 02 00 2A E5 F1 03 00 0D"},
      {"**", "00 00 B7 0D"},
      {"10 ** ", "00 00 0A 00 03 B7 0D"},
      {"? \"a\"", "00 00 99 22 'a' 22 0D"},
      {"l? 1", "00 00 9A F1 01 00 0D"},
      // Strings: unterminated ones are closed, 0x00 becomes a blank.
      {"print \"abc", "00 00 99 22 'abc' 22 0D"},
      {"a=\"x'y\"", "00 00 83 02 'A' 00 D1 22 'x' 27 'y' 22 0D"},
      // Variable classes and the parenthesis rule.
      {"a()", "00 00 84 02 'A' 00 0D"},
      {"a(", "00 00 84 02 'A' 00 0D"},
      {"a( )", "00 00 84 02 'A' 00 29 0D"},
      {"a (1)", "00 00 83 02 'A' 00 28 F1 01 00 29 0D"},
      {"b%=c%(1)", "00 00 81 02 'B' 00 D1 82 02 'C' 00 F1 01 00 29 0D"},
      {"d#=e#()", "00 00 85 02 'D' 00 D1 86 02 'E' 00 0D"},
      {"abc_1$?&=0", "00 00 83 08 'Abc_1$?&' D1 F0 0D"},
      {"abcdefghijklmnopq=1", "00 00 83 10 'Abcdefghijklmnop' D1 F1 01 00 0D"},
      // Numbers, fractions, hexadecimal literals, #i.
      {".5", "00 00 F0 2E F1 0F 00 0D"},
      {".05", "00 00 F0 2E F1 69 00 0D"},
      {"x=3.14", "00 00 83 02 'X' 00 D1 F1 03 00 2E F1 72 00 0D"},
      {"x=3. 14", "00 00 83 02 'X' 00 D1 F1 03 00 2E F1 72 00 0D"},
      {"x=3.", "00 00 83 02 'X' 00 D1 F1 03 00 2E F1 01 00 0D"},
      {"x=1.2.3", "00 00 83 02 'X' 00 D1 F1 01 00 2E F1 0C 00 2E F1 0D 00 0D"},
      {"x=1..5", "00 00 83 02 'X' 00 D1 F1 01 00 C3 F1 05 00 0D"},
      {"x=0", "00 00 83 02 'X' 00 D1 F0 0D"},
      {"x=007", "00 00 83 02 'X' 00 D1 F1 07 00 0D"},
      {"x=65535", "00 00 83 02 'X' 00 D1 F1 FF FF 0D"},
      {"x=65536", "00 00 83 02 'X' 00 D1 F2 02 00 00 00 01 00 0D"},
      {"x=0x1F", "00 00 83 02 'X' 00 D1 BB F2 01 00 1F 00 0D"},
      {"x=0x0", "00 00 83 02 'X' 00 D1 BB F2 00 00 0D"},
      {"x=0x", "00 00 83 02 'X' 00 D1 BB F2 00 00 0D"},
      {"x=0X000ff", "00 00 83 02 'X' 00 D1 BB F2 01 00 FF 00 0D"},
      {"x=0x10000", "00 00 83 02 'X' 00 D1 BB F2 02 00 00 00 01 00 0D"},
      {"x=0xAbCdEf", "00 00 83 02 'X' 00 D1 BB F2 02 00 EF CD AB 00 0D"},
      {"x=0x1fg", "00 00 83 02 'X' 00 D1 BB F2 01 00 1F 00 83 02 'G' 00 0D"},
      {"x=3#i", "00 00 83 02 'X' 00 D1 F1 03 00 9E 0D"},
      {"x=3 #I", "00 00 83 02 'X' 00 D1 F1 03 00 9E 0D"},
      {"x=#i", "00 00 83 02 'X' 00 D1 9E 0D"},
      // Labels.
      {"10 *A", "00 00 0A 00 03 F5 01 'A' 00 00 0D"},
      {"*A", "00 00 E5 83 02 'A' 00 0D"},
      {"10 *loop1: print 1", "00 00 0A 00 03 F5 05 'Loop1' 00 00 99 F1 01 00 0D"},
      {"10 *loop1::print 1", "00 00 0A 00 03 F5 05 'Loop1' 00 00 C0 99 F1 01 00 0D"},
      {"goto *abc:print", "00 00 87 F5 03 'Abc' 00 00 99 0D"},
      {"goto *", "00 00 87 F5 01 '_' 00 00 0D"},
      {"gosub * x", "00 00 88 F5 01 '_' 00 00 83 02 'X' 00 0D"},
      {"goto *abcdefghijklmnopqrstuvwxyz",
       "00 00 87 F5 17 'Abcdefghijklmnopqrstuvw' 00 00 0D"},
      {"x=fn abc(1)", "00 00 83 02 'X' 00 D1 B3 F5 03 'Abc' 00 00 28 F1 01 00 29 0D"},
      {"x=fn*abc(1)", "00 00 83 02 'X' 00 D1 B3 F5 03 'Abc' 00 00 28 F1 01 00 29 0D"},
      {"x=.abc(1)", "00 00 83 02 'X' 00 D1 B3 F5 03 'Abc' 00 00 28 F1 01 00 29 0D"},
      {"fnord", "00 00 B3 F5 03 'Ord' 00 00 0D"},
      {"fn=1", "00 00 B3 D1 F1 01 00 0D"},
      {"x=fn", "00 00 83 02 'X' 00 D1 B3 F5 01 '_' 00 00 0D"},
      {"10 def fn *sq(x)=x*x",
       "00 00 0A 00 03 B2 96 B3 F5 02 'Sq' 00 00 28 83 02 'X' 00 29 D1 83 02 'X' 00 E5 83 02 "
       "'X' 00 0D"},
      {"gosub *p(&a(),& *q)",
       "00 00 88 F5 01 'P' 00 00 28 26 84 02 'A' 00 C2 26 F5 01 'Q' 00 00 29 0D"},
      // LinkSlots.
      {"if a then 10 else 20",
       "00 00 8D 00 00 83 02 'A' 00 8E F1 0A 00 8F 00 00 F1 14 00 0D"},
      {"if a then *x else print",
       "00 00 8D 00 00 83 02 'A' 00 8E F5 01 'X' 00 00 8F 00 00 99 0D"},
      {"elseif b", "00 00 AF 00 00 B0 00 00 83 02 'B' 00 0D"},
      {"elsif b", "00 00 AF 00 00 B0 00 00 83 02 'B' 00 0D"},
      {"while a:wend", "00 00 90 00 00 83 02 'A' 00 C0 91 00 00 0D"},
      {"repeat:until 1", "00 00 92 00 00 C0 93 00 00 F1 01 00 0D"},
      {"loop:jump:endloop:end loop",
       "00 00 B8 00 00 C0 B6 00 00 C0 B9 00 00 C0 B9 00 00 0D"},
      {"endif:end if:end", "00 00 97 C0 97 C0 BF 0D"},
      {"x=and{a,b}", "00 00 83 02 'X' 00 D1 80 E7 00 00 83 02 'A' 00 C2 83 02 'B' 00 7D 0D"},
      {"x=or{a}", "00 00 83 02 'X' 00 D1 80 E8 00 00 83 02 'A' 00 7D 0D"},
      {"x=a or {b}", "00 00 83 02 'X' 00 D1 83 02 'A' 00 BE 7B 83 02 'B' 00 7D 0D"},
      // rem: raw text to the end of the line, its slot first.
      {"10 rem hi", "00 00 0A 00 03 98 00 00 ' hi' 0D"},
      {"' note", "00 00 98 00 00 ' note' 0D"},
      {"a=1' \"if\" x", "00 00 83 02 'A' 00 D1 F1 01 00 98 00 00 ' \"if\" x' 0D"},
      {"remark", "00 00 83 06 'Remark' 0D"},
      // Commands with a line-number argument, and others.
      {"list 100", "00 00 80 80 F1 64 00 0D"},
      {"list 10-20", "00 00 80 80 F1 0A 00 DE F1 14 00 0D"},
      {"llist *abc", "00 00 80 81 F5 03 'Abc' 00 00 0D"},
      {"edit 5", "00 00 80 97 F1 05 00 0D"},
      {"xref 9", "00 00 80 A2 F1 09 00 0D"},
      {"lxref 9", "00 00 80 A3 F1 09 00 0D"},
      {"vchg 3", "00 00 80 8F F1 03 00 0D"},
      {"run 0", "00 00 80 82 F0 0D"},
      {"print gcd(a,b)", "00 00 99 80 C4 83 02 'A' 00 C2 83 02 'B' 00 29 0D"},
      {"print hex$(255)", "00 00 99 B2 C8 F1 FF 00 29 0D"},
      {"on error goto 100", "00 00 B2 8C B2 8D 87 F1 64 00 0D"},
      // Special characters.
      {"_x", "00 00 5F 58 0D"},
      {"_", "00 00 5F 58 0D"},
      {"_X^2+_xy", "00 00 5F 58 EF F1 02 00 DD 5F 58 83 02 'Y' 00 0D"},
      {"[~|!]", "00 00 5B 7E 7C 21 5D 0D"},
      {"x=!(5)", "00 00 83 02 'X' 00 D1 80 E9 F1 05 00 29 0D"},
      {"print #1,a", "00 00 99 23 F1 01 00 C2 83 02 'A' 00 0D"},
      {"PRINT A", "00 00 99 83 02 'A' 00 0D"},
      {"", "00 00 0D"},
      {"   ", "00 00 0D"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Show(Line(c.text)), Show(Hex(c.bytes))) << c.text;
  }
}

TEST_F(Tokenizer, LineInfo) {
  TokenizedLine t;
  Bytes b = Line("  120  x=1", &t);
  EXPECT_FALSE(t.direct);
  EXPECT_EQ(t.lineNumber, 120);
  EXPECT_EQ(t.length, b.size());
  EXPECT_EQ(t.length, 14);
  Line("x=1", &t);
  EXPECT_TRUE(t.direct);
  EXPECT_EQ(t.length, 2 + 8 + 1);
  // A number typed alone: a six-byte record.
  Bytes alone = Line("20", &t);
  EXPECT_EQ(Show(alone), Show(Hex("00 00 14 00 03 0D")));
  EXPECT_EQ(t.length, 6);
}

// The indent counts 1 per blank and 3 per tab, at least 3, in one byte.
TEST_F(Tokenizer, Indent) {
  struct Case {
    std::string line;
    int indent;
  } cases[] = {
      {"10print", 3},
      {"10 x", 3},
      {"10      x", 6},
      {"10\t\tx", 6},
      {"10 \tx", 4},
      {"10" + std::string(255, ' ') + "x", 255},
      {"10" + std::string(256, ' ') + "x", 3},
      {"10" + std::string(260, ' ') + "x", 4},
      {"10   :x", 3},
  };
  for (const Case& c : cases) EXPECT_EQ(Line(c.line)[4], c.indent) << c.line.size();
}

TEST_F(Tokenizer, IllegalLineNumbers) {
  for (const char* s : {"0 print", "00", "65536 x", "99999", "goto 0", "goto 65536", "then 0",
                        "if a then 70000", "else 0", "gosub 0", "restore 100000", "list 0",
                        "edit 65536", "10 goto 0"})
    EXPECT_EQ(Fails(s), ErrorCode::IllegalLineNumber) << s;
  EXPECT_NO_THROW(Line("65535 goto 65535"));
}

// Double-byte (Shift-JIS) names: a character is never split; the lead byte
// takes any byte after it (but not the line end).
TEST_F(Tokenizer, DoubleByteNames) {
  struct Case {
    std::string text;
    const char* bytes;
  } cases[] = {
      {"\x82\xA0=1", "00 00 83 02 82 A0 D1 F1 01 00 0D"},
      {"\x82= 1", "00 00 83 02 82 3D F1 01 00 0D"},   // "=" taken as the second byte
      {"\xB1=1", "00 00 83 02 B1 00 D1 F1 01 00 0D"},   // a one-byte kana name, padded
      {"q\x82\xA0\x82\xA2%", "00 00 81 05 'Q' 82 A0 82 A2 0D"},
      // 15 bytes, then a double-byte character that would be the 16th and
      // 17th: dropped whole, and so is everything after it.
      {"a\x82\xA0\x82\xA0\x82\xA0\x82\xA0\x82\xA0\x82\xA0\x82\xA0\x82\xA1zz=1",
       "00 00 83 0F 'A' 82 A0 82 A0 82 A0 82 A0 82 A0 82 A0 82 A0 D1 F1 01 00 0D"},
      {"x=\x83\xCE", "00 00 83 02 'X' 00 D1 80 CD 0D"},   // the Greek pi
      {"x\x83\xCE=1", "00 00 83 03 'X' 83 CE D1 F1 01 00 0D"},   // inside a name: a name
      {"x=\x82", "00 00 83 02 'X' 00 D1 83 02 82 00 0D"},   // a lead byte ending the line
      {"goto *\x82\xA0", "00 00 87 F5 02 82 A0 00 00 0D"},
  };
  for (const Case& c : cases) EXPECT_EQ(Show(Line(c.text)), Show(Hex(c.bytes))) << c.text;
}

TEST_F(Tokenizer, ZeroBytesAreBlanks) {
  const char text[] = "a\0=\0\"x\0y\"\0' z\0";
  std::string s(text, sizeof text - 1);
  EXPECT_EQ(Show(Line(s)), Show(Hex("00 00 83 02 'A' 00 D1 22 'x y' 22 98 00 00 ' z ' 0D")));
}

// The line ends at its first 0x0D or after n bytes.
TEST_F(Tokenizer, LineEnd) {
  std::string s = "x=1\rgarbage";
  EXPECT_EQ(Show(Line(s)), Show(Hex("00 00 83 02 'X' 00 D1 F1 01 00 0D")));
  TokenizeLine(mem, Text("x=12345"), 2);
  EXPECT_EQ(mem.byte(mm::kScratchRecord + 6), 0xD1);
  EXPECT_EQ(mem.byte(mm::kScratchRecord + 7), 0x0D);
}

// Decimal literals against GMP: the words of the Value are GMP's limbs in
// 16-bit order; more than 540 words is "Overflow".
TEST_F(Tokenizer, LongDecimalLiteralsMatchGmp) {
  std::mt19937_64 rng(12345);
  mpz_t z;
  mpz_init(z);
  auto check = [&](const std::string& digits) {
    mpz_set_str(z, digits.c_str(), 10);
    size_t words = (mpz_sizeinbase(z, 2) + 15) / 16;
    if (mpz_sgn(z) == 0) words = 0;
    std::vector<uint16_t> w(words + 1);
    size_t count = 0;
    mpz_export(w.data(), &count, -1, 2, -1, 0, z);
    Bytes expect = Hex("00 00 28");   // after a raw "(", so that it is no line number
    if (words == 0) {
      expect.push_back(0xF0);
    } else if (words == 1) {
      expect.push_back(0xF1);
    } else {
      expect.push_back(0xF2);
      expect.push_back(uint8_t(words));
      expect.push_back(uint8_t(words >> 8));
    }
    for (size_t i = 0; i < words; ++i) {
      expect.push_back(uint8_t(w[i]));
      expect.push_back(uint8_t(w[i] >> 8));
    }
    expect.push_back(0x0D);
    Bytes got = testing::Tokenize(mem, "(" + digits);
    ASSERT_EQ(got, expect) << digits.size() << " digits";
  };
  for (int len : {1, 4, 5, 9, 10, 19, 20, 40, 100, 500, 1000, 2000, 2600}) {
    for (int k = 0; k < 5; ++k) {
      std::string d(len, '0');
      for (char& c : d) c = char('0' + rng() % 10);
      check(d);
    }
  }
  // The largest literal that fits: 2^8640 - 1, 540 words; one more is too long.
  mpz_ui_pow_ui(z, 2, 8640);
  mpz_sub_ui(z, z, 1);
  char* top = mpz_get_str(nullptr, 10, z);
  check(top);
  mpz_add_ui(z, z, 1);
  char* over = mpz_get_str(nullptr, 10, z);
  EXPECT_EQ(Fails(std::string("(") + over), ErrorCode::Overflow);
  EXPECT_EQ(Fails(std::string(".") + over), ErrorCode::Overflow);
  free(top);
  free(over);
  mpz_clear(z);
}

TEST_F(Tokenizer, LongHexLiterals) {
  std::string digits(2160, 'f');   // 540 words
  Bytes b = Line("(0x" + digits);
  ASSERT_EQ(b.size(), 2 + 1 + 1 + 3 + 1080 + 1);
  EXPECT_EQ(b[3], 0xBB);
  EXPECT_EQ(b[5] | (b[6] << 8), 540);
  EXPECT_EQ(b[7], 0xFF);
  EXPECT_EQ(Fails("(0x1" + digits), ErrorCode::Overflow);
  // Leading zeros do not count.
  EXPECT_NO_THROW(Line("(0x000000" + digits));
}

// The record may grow beyond the input; a record that would pass the given
// capacity raises "Line too long" and nothing is written past it.
TEST_F(Tokenizer, CapacityIsNeverPassed) {
  const uint16_t dst = 0x4000;
  std::string line = "if a then 10 else 20";   // 20 bytes of record
  for (uint16_t cap = 0; cap < 25; ++cap) {
    std::memset(mem.ds(dst), 0xEE, 64);
    bool fits = true;
    try {
      TokenizeLine(mem, Text(line), line.size(), dst, cap);
    } catch (const BasicError& e) {
      EXPECT_EQ(e.code, ErrorCode::LineTooLong);
      fits = false;
    }
    EXPECT_EQ(fits, cap >= 20) << cap;
    for (int i = cap; i < 64; ++i) ASSERT_EQ(mem.byte(uint16_t(dst + i)), 0xEE) << cap;
  }
  // ".5" is two bytes of text and six of items.
  uint8_t out[6];
  EXPECT_EQ(TokenizeItems(Text(".5"), 2, out, 6), 6u);
  EXPECT_THROW(TokenizeItems(Text(".5"), 2, out, 5), BasicError);
  // The scratch record holds at most 1,088 bytes: the largest literal does
  // not fit a program line there.
  EXPECT_EQ(Line("10 0x" + std::string(2156, 'f')).size(), 1088u);   // 539 words
  EXPECT_EQ(Fails("10 0x" + std::string(2160, 'f')), ErrorCode::LineTooLong);
  // A destination near the top of the data space is clipped to it.
  EXPECT_THROW(TokenizeLine(mem, Text("print 1"), 7, 0xFFFC, 100), BasicError);
}

// Random input: only the tokenizer's own errors, and whatever it writes
// parses by the skip rule into items that end exactly at the record's 0x0D
// and can be listed.
TEST(TokenizerProperties, RandomInput) {
  static const char* kPieces[] = {
      "print", "goto", "then", "else", "if", "rem", "'", "?", "fn", ".", "..", "0x", "#i", "#",
      "*", "**", "&", "_", "\"", "(", ")", "%", "$", ":", ",", "=", "<", ">", "go to", "end if",
      "and{", "or {", "list", "elseif", "while", "0", "9", "65535", "70000", " ", "\t", "a", "Z",
      "\x82", "\x83\xCE", "\xB1", "\xFF", "\x0D", "\x00", "1.5", "12345678901234567890"};
  Memory mem;
  std::mt19937 rng(99);
  for (int i = 0; i < 20000; ++i) {
    std::string line;
    if (rng() % 2) line = std::to_string(rng() % 70000);
    for (int n = int(rng() % 40); n > 0; --n) {
      if (rng() % 8 == 0) line += char(rng() % 256);
      else line += kPieces[rng() % std::size(kPieces)];
    }
    if (rng() % 50 == 0) line += std::string(rng() % 2000, '7');
    uint16_t cap = uint16_t(rng() % 3 ? mm::kSlotBytes : rng() % 200);
    TokenizedLine t;
    try {
      t = TokenizeLine(mem, Text(line), line.size(), mm::kScratchRecord, cap);
    } catch (const BasicError& e) {
      EXPECT_TRUE(e.code == ErrorCode::LineTooLong || e.code == ErrorCode::IllegalLineNumber ||
                  e.code == ErrorCode::Overflow)
          << int(e.code);
      continue;
    }
    ASSERT_LE(t.length, cap);
    const uint8_t* rec = mem.ds(mm::kScratchRecord);
    const uint8_t* p = rec + (t.direct ? 2 : 5);
    while (*p != 0x0D) p = SkipItem(p);
    ASSERT_EQ(p, rec + t.length - 1) << Show(Bytes(rec, rec + t.length));
    if (t.direct) ListItems(mem, rec + 2); else ListRecord(mem, mm::kScratchRecord);
  }
}

TEST(TokenizeItems, ItemsOnly) {
  EXPECT_EQ(Show(testing::TokenizeItemsOf("12 + a")), Show(Hex("F1 0C 00 DD 83 02 'A' 00 0D")));
  EXPECT_EQ(Show(testing::TokenizeItemsOf("")), Show(Hex("0D")));
  // No line number is looked for; a label is not a definition here.
  EXPECT_EQ(Show(testing::TokenizeItemsOf("*a")), Show(Hex("E5 83 02 'A' 00 0D")));
}

}  // namespace
}  // namespace kalmir
