// The value layout: negation of every type, number <-> polynomial forms,
// integer <-> real, word shifts, normalisation and short values, checked on
// the exact words of the layout.
#include "value/value.h"

#include "arith_test_util.h"

namespace kalmir {
namespace {

using test::ErrorOf;
using test::Machine;
using test::SetWords;
using test::Words;

using W = std::vector<uint16_t>;

// ErrorOf yields the raised code as an int, and 0 when nothing is raised (ShortValues relies on
// the 0), so the expected codes are kept as ints too.
constexpr int kOverflow = int(ErrorCode::Overflow);
constexpr int kIllegal = int(ErrorCode::IllegalParameter);

// Each test works in one slot pushed on a fresh Machine. Cases within a test overwrite that slot
// without clearing it, so words of a longer earlier case may remain behind a shorter one; the
// length in the header decides what counts as the value.
struct Layout : ::testing::Test {
  Machine m;
  ValueRef v;
  void SetUp() override { v = m.Push(); }
  W Set(std::initializer_list<uint16_t> w) {
    SetWords(v, w);
    return W(w);
  }
};

// The low bits of the header count the words after it, so sizeWords is that count plus one: 0x1004
// heads five words, and the bare 0x0800 is one word long.
TEST_F(Layout, TypeNumbers) {
  struct Case { W words; int type; } cases[] = {
      {{0x0000}, 1}, {{0x0002, 0x1170, 0x0001}, 1}, {{0x1004, 0x8001, 1, 1, 3}, 2},
      {{0x4001, 0x0001}, 3}, {{0x2003, 0x0000, 0x0001, 0x0001}, 4}, {{0x0800}, 5},
      {{0x8801, 0x0041}, 5}, {{0x0401, 0x0000}, 6}, {{0x0C04, 2, 0, 1, 1}, 7},
      {{0x1803, 7, 0, 1}, 8},
  };
  for (auto& c : cases) {
    for (size_t i = 0; i < c.words.size(); ++i) v.setWord(i, c.words[i]);
    EXPECT_EQ(TypeNumber(v), c.type) << std::hex << c.words[0];
    EXPECT_EQ(v.sizeWords(), c.words.size());
  }
}

TEST_F(Layout, Negate) {
  // Where the sign sits depends on the type. Integers and reals flip the top bit of the header
  // (0x4005 to 0xC005). Composite values keep their outer header and flip the sign inside: in the
  // numerator of a rational, in both parts of a 0x2000 value, in each coefficient of a polynomial.
  // A zero part stays 0x0000 and never becomes 0x8000.
  struct Case { W in, out; } cases[] = {
      {{0x0000}, {0x0000}},
      {{0x0002, 0x1170, 0x0001}, {0x8002, 0x1170, 0x0001}},
      {{0x8001, 0x0001}, {0x0001, 0x0001}},
      {{0x4005, 0, 0, 0, 0x8000, 1}, {0xC005, 0, 0, 0, 0x8000, 1}},
      {{0x1004, 0x8001, 1, 1, 3}, {0x1004, 0x0001, 1, 1, 3}},         // -1/3 -> 1/3
      {{0x2003, 0x0000, 0x0001, 0x0001}, {0x2003, 0x0000, 0x8001, 0x0001}},  // #i
      {{0x2004, 0x0001, 2, 0x8001, 3}, {0x2004, 0x8001, 2, 0x0001, 3}},
      // x^2 - 2x/3 + 1 with a rational coefficient in the middle
      {{0x0C0A, 3, 0x0001, 1, 0x1004, 0x8001, 2, 1, 3, 0x0001, 1},
       {0x0C0A, 3, 0x8001, 1, 0x1004, 0x0001, 2, 1, 3, 0x8001, 1}},
      {{0x1804, 7, 0, 3, 1}, {0x1804, 7, 0, 4, 6}},                   // 0 stays 0, c -> p - c
  };
  for (auto& c : cases) {
    for (size_t i = 0; i < c.in.size(); ++i) v.setWord(i, c.in[i]);
    NegateValue(v);
    EXPECT_EQ(Words(v), c.out) << std::hex << c.in[0];
  }
  // The headers TypeNumber classes as 5 and 6 have no negative and are refused.
  Set({0x0800});
  EXPECT_EQ(ErrorOf([&] { NegateValue(v); }), kIllegal);
  Set({0x8801, 0x0041});
  EXPECT_EQ(ErrorOf([&] { NegateValue(v); }), kIllegal);
  Set({0x0401, 0x0000});
  EXPECT_EQ(ErrorOf([&] { NegateValue(v); }), kIllegal);
}

TEST_F(Layout, ConstantPolynomials) {
  // The polynomial form puts two words in front of the number, a new header and the coefficient
  // count 1, so the length in the header grows from 1 to 3.
  Set({0x0001, 5});
  NumberToPoly(v);
  EXPECT_EQ(Words(v), (W{0x0C03, 1, 0x0001, 5}));
  PolyToNumber(v);
  EXPECT_EQ(Words(v), (W{0x0001, 5}));
  Set({0x1004, 0x8001, 1, 1, 3});
  NumberToPoly(v);
  EXPECT_EQ(Words(v), (W{0x0C06, 1, 0x1004, 0x8001, 1, 1, 3}));
  PolyToNumber(v);
  EXPECT_EQ(Words(v), (W{0x1004, 0x8001, 1, 1, 3}));
  Set({0x0000});
  NumberToPoly(v);
  EXPECT_EQ(v.header(), 0);
  // Two coefficients, 0 and then 1, lowest power first: not a constant, so there is no number to
  // return to.
  Set({0x0C04, 2, 0, 1, 1});  // x
  EXPECT_EQ(ErrorOf([&] { PolyToNumber(v); }), kIllegal);
  Set({0x0800});
  EXPECT_EQ(ErrorOf([&] { NumberToPoly(v); }), kIllegal);
  // A 539-word integer would need 541 words as a polynomial.
  v.setHeader(539);
  for (int i = 1; i <= 539; ++i) v.setWord(i, 1);
  EXPECT_EQ(ErrorOf([&] { NumberToPoly(v); }), kOverflow);
  // 538 words, their own header and the coefficient count make 540, exactly the longest length
  // accepted.
  v.setHeader(538);
  NumberToPoly(v);
  EXPECT_EQ(v.header(), 0x0C00 | 540);
}

TEST_F(Layout, ModularConstants) {
  // The result holds the modulus and then the residue: -3 mod 7 gives 7 - 3 = 4. A multiple of the
  // modulus becomes the typeless zero, which carries no modulus. With 65521 the residue 65521 - 15
  // = 65506 needs all 16 bits of its word.
  struct Case { W in; uint16_t p; W out; } cases[] = {
      {{0x0001, 10}, 7, {0x1802, 7, 3}},
      {{0x8001, 3}, 7, {0x1802, 7, 4}},      // least non-negative residue
      {{0x0001, 14}, 7, {0x0000}},
      {{0x8001, 14}, 7, {0x0000}},
      {{0x0000}, 7, {0x0000}},
      {{0x0002, 0, 1}, 65521, {0x1802, 65521, 15}},   // 65536 mod 65521
      {{0x8002, 0, 1}, 65521, {0x1802, 65521, 65506}},
  };
  for (auto& c : cases) {
    for (size_t i = 0; i < c.in.size(); ++i) v.setWord(i, c.in[i]);
    IntegerToModPoly(v, c.p);
    EXPECT_EQ(Words(v), c.out);
  }
  Set({0x0001, 3});
  EXPECT_EQ(ErrorOf([&] { IntegerToModPoly(v, 0); }), int(ErrorCode::IllegalModulus));
  Set({0x4001, 3});
  EXPECT_EQ(ErrorOf([&] { IntegerToModPoly(v, 7); }), kIllegal);
}

TEST_F(Layout, IntegerAndReal) {
  // With four fraction words the integer 1 gains four zero words below it, so its length goes from
  // 1 to 5; the way back drops them again.
  Set({0x0001, 1});
  IntegerToReal(v, 4);
  EXPECT_EQ(Words(v), (W{0x4005, 0, 0, 0, 0, 1}));
  RealToInteger(v, 4);
  EXPECT_EQ(Words(v), (W{0x0001, 1}));
  Set({0xC005, 0, 0, 0, 0x8000, 1});  // -1.5 truncates to -1
  RealToInteger(v, 4);
  EXPECT_EQ(Words(v), (W{0x8001, 1}));
  Set({0x4004, 0, 0, 0, 0x8000});  // 0.5 has no integer part
  RealToInteger(v, 4);
  EXPECT_EQ(v.header(), 0);
  Set({0x4001, 1});  // 65536^-4 stays as it is
  IntegerToReal(v, 4);
  EXPECT_EQ(Words(v), (W{0x4001, 1}));
  Set({0x0000});
  IntegerToReal(v, 4);
  EXPECT_EQ(v.header(), 0);
  // The fraction words count towards the 540-word limit: 537 + 4 = 541 is refused, 536 + 4 = 540
  // just fits.
  v.setHeader(537);
  EXPECT_EQ(ErrorOf([&] { IntegerToReal(v, 4); }), kOverflow);
  v.setHeader(536);
  IntegerToReal(v, 4);
  EXPECT_EQ(v.header(), 0x4000 | 540);
  Set({0x1004, 0x8001, 1, 1, 3});
  EXPECT_EQ(ErrorOf([&] { IntegerToReal(v, 4); }), kIllegal);
}

TEST_F(Layout, ShiftsAndNormalise) {
  // Words are stored lowest first, so shifting up inserts zero words right after the header and
  // shifting down drops words from there. The sign and the real bit are kept as long as any word
  // remains.
  Set({0x8001, 7});
  ShiftUpWords(v, 2);
  EXPECT_EQ(Words(v), (W{0x8003, 0, 0, 7}));
  ShiftDownWords(v, 1);
  EXPECT_EQ(Words(v), (W{0x8002, 0, 7}));
  ShiftDownWords(v, 2);
  EXPECT_EQ(v.header(), 0) << "nothing left: the typeless zero, no sign";
  Set({0x4002, 5, 9});
  ShiftUpWords(v, 1);
  EXPECT_EQ(Words(v), (W{0x4003, 0, 5, 9}));
  v.setHeader(540);
  EXPECT_EQ(ErrorOf([&] { ShiftUpWords(v, 1); }), kOverflow);
  // Normalising removes zero words from the high end only. If every word is zero, the sign and
  // real bits go as well, leaving the header 0.
  Set({0xC004, 1, 2, 0, 0});
  Normalize(v);
  EXPECT_EQ(Words(v), (W{0xC002, 1, 2}));
  Set({0xC003, 0, 0, 0});
  Normalize(v);
  EXPECT_EQ(v.header(), 0);
}

TEST_F(Layout, ShortValues) {
  // A short value is a sign bit and a 15-bit magnitude, not two's complement: -32767 is stored as
  // 0xFFFF, and 32768 no longer fits. A value of the wrong type gives MustBeInteger rather than
  // Overflow.
  struct Store { W in; int err; uint16_t word; } stores[] = {
      {{0x0001, 32767}, 0, 0x7FFF},
      {{0x8001, 32767}, 0, 0xFFFF},
      {{0x0000}, 0, 0x0000},
      {{0x0001, 32768}, kOverflow, 0},
      {{0x0002, 0, 1}, kOverflow, 0},
      {{0x4001, 1}, int(ErrorCode::MustBeInteger), 0},
      {{0x0800}, int(ErrorCode::MustBeInteger), 0},
  };
  for (auto& s : stores) {
    for (size_t i = 0; i < s.in.size(); ++i) v.setWord(i, s.in[i]);
    uint16_t got = 0;
    EXPECT_EQ(ErrorOf([&] { got = StoreShortValue(v); }), s.err) << std::hex << s.in[0];
    // A refused store returns no word, so got is compared only on success.
    if (s.err == 0) {
      EXPECT_EQ(got, s.word);
    }
  }
  // Loading splits the word the same way: 0xFFFF is the sign plus 0x7FFF, giving a one-word
  // negative integer.
  struct Load { uint16_t w; W out; } loads[] = {
      {0x0000, {0x0000}}, {0x0005, {0x0001, 5}}, {0xFFFF, {0x8001, 0x7FFF}},
      {0x8000, {0x0000}},  // a negative zero loads as the normal zero
  };
  for (auto& l : loads) {
    LoadShortValue(v, l.w);
    EXPECT_EQ(Words(v), l.out) << std::hex << l.w;
  }
}

}  // namespace
}  // namespace kalmir
