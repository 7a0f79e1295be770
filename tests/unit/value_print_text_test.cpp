// The text form of each value type, on values built word by word in their
// stored layout: rationals, complex numbers (integer and real parts),
// packed lists, polynomials of both kinds, strings, and the same under using(.
#include "value/print_text.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "host/error.h"

namespace kalmir {
namespace {

// Appends each piece, so a text sent in several writes comes out joined and can be compared whole.
class StringSink : public TextSink {
 public:
  void Write(const char* s, size_t n) override { text.append(s, n); }
  std::string text;
};

// Owns the words of one value in memory order. The reference from ref() points into this vector,
// so the Built must outlive it.
struct Built {
  std::vector<uint8_t> bytes;
  // One word more than the list is allocated and stays zero after the value.
  explicit Built(std::initializer_list<uint16_t> words) : bytes(2 * (words.size() + 1)) {
    size_t i = 0;
    for (uint16_t w : words) Memory::store16(bytes.data() + 2 * i++, w);
  }
  ValueRef ref() { return ValueRef(bytes.data()); }
};

// A null format gives the plain print form. The value stays alive in v until its text is complete.
std::string Text(std::initializer_list<uint16_t> words, const UsingFormat* f = nullptr) {
  Built v(words);
  Precision prec;  // P = 4, D = 19
  TextStyle style;
  style.format = f;
  StringSink sink;
  WriteValueText(v.ref(), prec, style, sink);
  return sink.text;
}

TEST(ValueText, EachType) {
  // The low bits of a head word count the words after it, and 0x8000 is the sign of a number:
  // 0x0002, 0x1170, 0x0001 is 1 * 65536 + 4464 = 70000. In a string that bit means the last word
  // holds one character, so 0x8802 is "abc". In the 0x18xx polynomials the word after the head is
  // not printed; the coefficients follow from the constant up, so 1, 1, 3 is 3*X^2 + X + 1.
  struct { std::initializer_list<uint16_t> words; const char* text; } cases[] = {
      {{0x0000}, " 0 "},
      {{0x8001, 5}, "-5 "},
      {{0x0002, 0x1170, 0x0001}, " 70000 "},
      {{0x4005, 0, 0, 0, 0x8000, 1}, " 1.5 "},
      {{0xC004, 0, 0, 0, 0x8000}, "-0.5 "},
      {{0x1004, 0x0001, 1, 0x0001, 3}, " 1//3 "},
      {{0x1004, 0x8001, 1, 0x0001, 3}, "-1//3 "},
      {{0x2004, 0x0001, 1, 0x0001, 2}, " 1+2#i "},
      {{0x2004, 0x0001, 2, 0x8001, 3}, " 2-3#i "},
      {{0x2003, 0x0000, 0x0001, 1}, " 0+#i "},
      {{0x2003, 0x0000, 0x8001, 1}, " 0-#i "},
      {{0x200B, 0x4005, 0, 0, 0, 0x8000, 1, 0x4004, 0, 0, 0, 0x8000}, " 1.5+0.5#i "},
      {{0x2008, 0x0001, 2, 0x4005, 0, 0, 0, 0, 1}, " 2+1.0#i "},   // a real 1 keeps its digits
      {{0x8802, 'a' | 'b' << 8, 'c'}, "abc"},
      {{0x0800}, ""},
      {{0x0405, 2, 0x0001, 1, 0x8801, 'a'}, "( 1 ,a)"},
      {{0x0401, 0}, "()"},
      {{0x0408, 2, 0x0405, 2, 0x0001, 1, 0x8801, 'a', 0x8001, 2}, "(( 1 ,a),-2 )"},
      {{0x1804, 7, 1, 1, 3}, " 3*X^2 + X + 1 "},
      {{0x1803, 7, 1, 6}, " 6*X + 1 "},
      {{0x1805, 5, 0, 0, 0, 1}, " X^3 "},
      {{0x1802, 5, 4}, " 4 "},
      {{0x1802, 5, 1}, " 1 "},
      {{0x180D, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10}, " 10*X^11 "},
  };
  for (auto& c : cases) EXPECT_EQ(Text(c.words), c.text);
}

// The format applies to each number on its own: both halves of a rational are padded to five, and
// a list's string is left alone. The coefficients of a 0x18xx polynomial ignore the width.
TEST(ValueText, UnderUsingNumbersHaveNoTrailingBlank) {
  UsingFormat width5{true, 5, false, 0};
  UsingFormat frac1{false, 0, true, 1};
  EXPECT_EQ(Text({0x0001, 42}, &width5), "   42");
  EXPECT_EQ(Text({0x1004, 0x0001, 1, 0x0001, 3}, &width5), "    1//    3");
  EXPECT_EQ(Text({0x1004, 0x8001, 1, 0x0001, 3}, &frac1), "-1.0// 3.0");
  EXPECT_EQ(Text({0x2004, 0x0001, 1, 0x0001, 2}, &frac1), " 1.0+2.0#i");
  EXPECT_EQ(Text({0x0405, 2, 0x0001, 1, 0x8801, 'a'}, &width5), "(    1,a)");
  EXPECT_EQ(Text({0x1803, 7, 1, 6}, &width5), " 6*X + 1");
}

TEST(ValueText, Polynomials) {
  // The word after the head counts the coefficients, each a complete value, lowest degree first:
  // -1, 0, -3 prints as -3*X^2 - 1, the zero skipped.
  struct { std::initializer_list<uint16_t> words; const char* text; } cases[] = {
      {{0x0C04, 2, 0x0000, 0x0001, 1}, " X "},
      {{0x0C03, 1, 0x8001, 5}, " -5 "},
      {{0x0C07, 3, 0x0001, 1, 0x0001, 2, 0x0001, 1}, " X^2 + 2*X + 1 "},
      {{0x0C06, 3, 0x8001, 1, 0x0000, 0x8001, 3}, " -3*X^2 - 1 "},
      {{0x0C07, 2, 0x0000, 0x1004, 0x8001, 1, 0x0001, 2}, " -(1//2)*X "},
      {{0x0C08, 2, 0x1004, 0x8001, 1, 0x0001, 2, 0x0001, 1}, " X - 1//2 "},
      {{0x0C0B, 2, 0xC004, 0, 0, 0, 0x8000, 0x4004, 0, 0, 0, 0x8000}, " (0.5)*X - 0.5 "},
      {{0x0C07, 2, 0x2003, 0x0000, 0x0001, 1, 0x0001, 1}, " X + 0+#i "},
      {{0x0C07, 2, 0x0000, 0x2004, 0x8001, 1, 0x8001, 1}, " (-1-#i)*X "},
      {{0x0C06, 4, 0x0000, 0x0000, 0x0000, 0x0001, 1}, " X^3 "},
  };
  for (auto& c : cases) EXPECT_EQ(Text(c.words), c.text);
}

TEST(ValueText, PolynomialTextPast1080BytesIsOverflowWithNothingWritten) {
  // 1 + 2*X + ... + 200*X^199: terms of "k*X^d" and " + ".
  auto build = [](int n) {
    std::vector<uint8_t> bytes(2 * 1100);
    // Words 0 and 1 are kept for the head and the coefficient count, stored after the loop once w
    // gives the length.
    size_t w = 2;
    for (int d = 0; d < n; ++d) {
      Memory::store16(bytes.data() + 2 * w++, 1);
      Memory::store16(bytes.data() + 2 * w++, uint16_t(d + 1));
    }
    Memory::store16(bytes.data() + 2, uint16_t(n));
    // The head does not count itself: 100 two-word coefficients and the count make 201.
    Memory::store16(bytes.data(), uint16_t(kTypePoly | (w - 1)));
    return bytes;
  };
  Precision prec;
  std::string want;
  for (int d = 99; d >= 0; --d) {
    want += d == 99 ? " " : " + ";
    want += std::to_string(d + 1);
    if (d > 0) want += "*X";
    if (d > 1) want += "^" + std::to_string(d);
  }
  // 100 terms take 973 characters, within the limit; the 200 below would take 2173.
  std::vector<uint8_t> ok = build(100);
  StringSink sink;
  WriteValueText(ValueRef(ok.data()), prec, TextStyle{0, 0, nullptr}, sink);
  EXPECT_EQ(sink.text, want.substr(1));  // no leading or trailing character
  std::vector<uint8_t> big = build(200);
  StringSink none;
  EXPECT_THROW(WriteValueText(ValueRef(big.data()), prec, TextStyle{}, none), BasicError);
  // Terms sent out before the overflow was noticed would show up here.
  EXPECT_EQ(none.text, "");
}

}  // namespace
}  // namespace kalmir
