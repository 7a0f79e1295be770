/*
 * Turns typed program lines into tokenized records and checks the text that the lister makes of
 * them. A test either tokenizes a line and lists the record as it is, or patches or hand-builds
 * the record bytes first to reach forms that typing alone does not give, such as bound references.
 * Tokenizer and lister share one Memory, and a bound reference is resolved through it, so the
 * variable entry or target record must be written there before the listing call. Expected strings
 * are compared whole, blanks included.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/error.h"
#include "host/memory.h"
#include "text/lister.h"
#include "text/tokenizer.h"
#include "text/variable_entry.h"
#include "text_test_util.h"

namespace kalmir {
namespace {

using testing::Bytes;
using testing::Hex;

class Lister : public ::testing::Test {
 protected:
  // The line passes through the tokenizer and then the lister, so a mismatch can come from either
  // stage.
  std::string List(std::string_view line, ListOptions opt = {}) {
    Bytes rec = testing::Tokenize(mem, line);
    return testing::ListBytes(mem, rec, opt);
  }
  // gtest builds a new fixture for each test, so variable entries written here by one test are not
  // seen by the next.
  Memory mem;
};

// Typed line -> listing.
TEST_F(Lister, Lines) {
  // The number is right-aligned in five columns and the indent blanks follow. One typed blank
  // becomes three, the smallest indent, while the six typed in "20      :   else" stay six.
  struct Case {
    const char* typed;
    const char* listed;
  } cases[] = {
      {"10 print a;b", "   10   print A;B"},
      {"10 for i=1 to 10 step 2", "   10   for I=1 to 10 step 2"},
      {"20   :print 1", "   20   :print 1"},
      {"20      :   else", "   20      :else"},
      {"10 x=y mod 3", "   10   X=Y@3"},
      {"10 ? \"a\"", "   10   print \"a\""},
      {"10 ' note", "   10   ' note"},
      {"10 rem note", "   10   ' note"},
      {"10 x=1 'why", "   10   X=1 'why"},
      {"10 a()", "   10   A()"},
      {"10 a (1)", "   10   A (1)"},
      {"10 a(1)", "   10   A(1)"},
      {"10 erase a(),b%(),c#()", "   10   erase A(),B%(),C#()"},
      {"10 x=a() ", "   10   X=A()"},
      {"10 x=f(a())", "   10   X=F(A())"},
      {"10 print a();", "   10   print A(;"},
      {"10 x=0xff", "   10   X=0xff"},
      {"10 x=0x0", "   10   X=0x0"},
      {"10 x=0x1", "   10   X=0x01"},
      {"10 x=0x100", "   10   X=0x0100"},
      {"10 x=0xABCDEF", "   10   X=0xabcdef"},
      {"10 x=0x00012345", "   10   X=0x012345"},
      {"10 *start: print 1", "   10   *Start:print 1"},
      {"10 *start", "   10   *Start"},
      {"10 *sub(a,b)", "   10   *Sub(A,B)"},
      {"10 x=3.14", "   10   X=3.14"},
      {"10 x=.05", "   10   X=0.05"},
      {"10 x=3.", "   10   X=3."},
      {"10 x=1.2.3", "   10   X=1.2.3"},
      {"10 x=1..5", "   10   X=1..5"},
      {"10 x=3#i+2 #i", "   10   X=3#i+2#i"},
      {"10 x=res:y=#pi", "   10   X=res:Y=#pi"},
      {"10 x=\x83\xCE", "   10   X=#pi"},
      {"65535 goto 65535", "65535   goto 65535"},
      {"1\tgoto 1", "    1   goto 1"},
      {"10 goto", "   10   goto"},
      {"10 go to 100", "   10   goto 100"},
      {"10 go sub *a", "   10   gosub *A"},
      {"10 goto *abc:print 1", "   10   goto *Abc:print 1"},
      {"10 gosub *p(1,2),3", "   10   gosub *P(1,2),3"},
      {"10 if a then *x else *y", "   10   if A then *X:else *Y"},
      {"10 if a then 100 else 200", "   10   if A then 100 else 200"},
      {"10 if a=1 then print \"ok\" endif", "   10   if A=1 then print \"ok\" endif"},
      {"10 elsif a then b=1", "   10   elseif A then B=1"},
      {"10 if not a then end if", "   10   if not A then endif"},
      {"10 x=fn sq(3)+.sq(4)", "   10   X=fnSq(3)+fnSq(4)"},
      {"10 def fn *sq(x)=x*x", "   10   def fnSq(X)=X*X"},
      {"10 gosub *q(&a(),&*r)", "   10   gosub *Q(&A(),&*R)"},
      {"10 return", "   10   return"},
      {"10 return(5)", "   10   return(5)"},
      {"10 eval(\"x\")", "   10   eval(\"x\")"},
      {"10 print +\"a\"", "   10   print+\"a\""},
      {"10 print +1", "   10   print +1"},
      {"10 lprint ,a", "   10   lprint,A"},
      {"10 locate ,5", "   10   locate ,5"},
      {"10 locate 1,5", "   10   locate 1,5"},
      {"10 screen ,,1", "   10   screen ,,1"},
      {"10 console ,20", "   10   console ,20"},
      {"10 console 0,20", "   10   console 0,20"},
      {"10 list 100-", "   10   list 100-"},
      {"10 x=gcd(a,b)*rnd", "   10   X=gcd(A,B)*rnd"},
      {"10 print date;time$", "   10   print date;time"},
      {"10 x=sqr(2)+comb(5,2)+chr$(65)", "   10   X=sqrt(2)+combi(5,2)+chr(65)"},
      {"10 x=hex$(255)+peek(0)", "   10   X=hex(255)+peek(0)"},
      {"10 defseg=0:poke 1,2", "   10   defseg=0:poke 1,2"},
      {"10 glocate ,8:gcolor ,1:gcolor 1", "   10   glocate ,8:gcolor ,1:gcolor 1"},
      {"10 on error goto 100", "   10   on error goto 100"},
      {"10 x=and{a,b}+or{c}", "   10   X=and{A,B}+or{C}"},
      {"10 x=a or {b}", "   10   X=A or {B}"},
      {"10 if a and b or not c then 5", "   10   if A and B or not C then 5"},
      {"10 while a<>b:wend", "   10   while A<>B:wend"},
      {"10 repeat:until a>=b", "   10   repeat:until A>=B"},
      {"10 x=a=>b:y=c><d:z=e=<f", "   10   X=A>=B:Y=C<>D:Z=E<=F"},
      {"10 loop:jump:**:endloop", "   10   loop:jump:**:endloop"},
      {"10 x=2**3", "   10   X=2**3"},
      {"10 ** ", "   10   **"},
      {"10 x=_x^2+_X", "   10   X=_X^2+_X"},
      {"10 x=a%+b#+c%(1)+d#(2)", "   10   X=A%+B#+C%(1)+D#(2)"},
      {"10 abcdefghijklmnopqrs=1", "   10   Abcdefghijklmnop=1"},
      {"10 print\"a\";\"b\"", "   10   print \"a\";\"b\""},
      {"10 print \"unterminated", "   10   print \"unterminated\""},
      {"10 x=y:::z", "   10   X=Y:::Z"},
      {"10 a=1,b=2", "   10   A=1,B=2"},
      {"10 print #1,a", "   10   print #1,A"},
      {"10 dim a(10),b(2,3)", "   10   dim A(10),B(2,3)"},
      {"10 for i%=1 to n step -1:next", "   10   for I%=1 to N step -1:next"},
      {"10 view (0,0)-(9,9)", "   10   view (0,0)-(9,9)"},
  };
  // The typed line is added to the message because the loop goes on after a mismatch and several
  // rows may fail in one run.
  for (const Case& c : cases) EXPECT_EQ(List(c.typed), c.listed) << c.typed;
}

// The spelling depends on the option, not on what was typed: "mod" and "@" both list as " mod " in
// school mode and both as "@" without it.
TEST_F(Lister, SchoolModeShowsMod) {
  EXPECT_EQ(List("10 x=y mod 3", {.school = true}), "   10   X=Y mod 3");
  EXPECT_EQ(List("10 x=(y)@3", {.school = true}), "   10   X=(Y) mod 3");
  EXPECT_EQ(List("10 x=y@3"), "   10   X=Y@3");
}

// The big numbers come out through the decimal conversion.
TEST_F(Lister, LongNumbers) {
  std::string digits = "1";
  // Since 7 and 10 share no factor, the digits run through 0 7 4 1 8 5 2 9 6 3 and repeat. The
  // leading 1 makes 121 digits in all, with no leading zero that a conversion could drop.
  for (int i = 0; i < 120; ++i) digits += char('0' + (i * 7) % 10);
  EXPECT_EQ(List("10 x=" + digits), "   10   X=" + digits);
  // 65536 is the first integer that no longer fits in 16 bits.
  EXPECT_EQ(List("10 x=65536"), "   10   X=65536");
  EXPECT_EQ(List("10 x=0." + digits), "   10   X=0." + digits);
  EXPECT_EQ(List("10 x=2.000000000000000000001"), "   10   X=2.000000000000000000001");
}

// The indent byte gives the blanks; one byte, so up to 255.
TEST_F(Lister, Indent) {
  EXPECT_EQ(List("10" + std::string(200, ' ') + "x=1"), "   10" + std::string(200, ' ') + "X=1");
  // Three tabs list as nine blanks, so the indent counts columns, not typed characters.
  EXPECT_EQ(List("10\t\t\tx=1"), "   10" + std::string(9, ' ') + "X=1");
}

// With variables bound the names come from the VariableTable: every
// spelling shows the spelling of the entry.
TEST_F(Lister, BoundNamesFromTheVariableTable) {
  Bytes rec = testing::Tokenize(mem, "10 x=abc+ABC+q(1)");
  // X -> entry 5 ("X", padded), both Abc spellings -> entry 7 ("Abc"),
  // Q( -> entry 9 ("Quotient").
  uint8_t* e = VariableEntry(mem, 5);
  // A one-letter name is padded with a zero byte to length 2, which leaves room for the two-byte
  // handle in the item. The padding must not show up in the listing.
  e[kEntryClass] = 0x83, e[kEntryNameLength] = 2, e[kEntryName] = 'X', e[kEntryName + 1] = 0;
  e = VariableEntry(mem, 7);
  e[kEntryClass] = 0x83, e[kEntryNameLength] = 3;
  std::memcpy(e + kEntryName, "Abc", 3);
  e = VariableEntry(mem, 9);
  // The item for q( keeps its own length of 2, so listing all eight letters proves that the length
  // is read from the entry.
  e[kEntryClass] = 0x84, e[kEntryNameLength] = 8;
  std::memcpy(e + kEntryName, "Quotient", 8);
  // Positions of the references in the record (link word included).
  rec[7] = 5, rec[8] = 0;     // X
  // Bytes 0 to 4 are link, number and indent. X takes 5 to 8 and "=" is 9, so this item has its
  // class at 10, its length at 11 and its name from 12. The handle replaces the first two name
  // bytes, low byte first, and the third letter stays behind.
  rec[12] = 7, rec[13] = 0;   // abc
  rec[18] = 7, rec[19] = 0;   // ABC
  rec[24] = 9, rec[25] = 0;   // q(
  // Both references to entry 7 come out as "Abc", although they were typed differently.
  EXPECT_EQ(testing::ListBytes(mem, rec, {.boundNames = true}), "   10   X=Abc+Abc+Quotient(1)");
}

// decode( uses the per-item rule alone.
TEST_F(Lister, ItemsAlone) {
  // These bytes have no link, number or indent in front, and ListItems gets no length, so the
  // closing 0x0D is what stops it.
  Bytes items = testing::TokenizeItemsOf("print a;b:x=gcd(1,2)");
  EXPECT_EQ(ListItems(mem, items.data()), "print A;B:X=gcd(1,2)");
  Bytes one = testing::TokenizeItemsOf("if a then 10");
  std::string out;
  const uint8_t* p = one.data();
  const uint8_t* prev = nullptr;
  std::vector<std::string> pieces;
  // The loop has to test for 0x0D itself: ListItem returns the same pointer there, so p would
  // never advance.
  while (*p != 0x0D) {
    size_t before = out.size();
    // The previous item is passed along because the blanks depend on it. ListItem appends to out,
    // so each piece is cut off from the old size.
    const uint8_t* next = ListItem(mem, p, prev, out);
    pieces.push_back(out.substr(before));
    // prev must be set before p moves on, or it would point at the item about to be listed.
    prev = p;
    p = next;
  }
  EXPECT_EQ(ListItem(mem, p, prev, out), p) << "a 0x0D ends the items";
  ASSERT_EQ(pieces.size(), 4u);
  EXPECT_EQ(pieces[0], "if ");   // nothing before it: no blank in front
  EXPECT_EQ(pieces[1], "A");
  EXPECT_EQ(pieces[2], " then ");
  EXPECT_EQ(pieces[3], "10");
}

TEST_F(Lister, BoundLineReferenceShowsTheTargetNumber) {
  Bytes rec = testing::Tokenize(mem, "20 goto 10");
  // A record for line 4321 at 0x3000; the reference points at its first item.
  mem.setWord(0x3002, 4321);
  // 0xF4 is the bound form of the line reference 0xF1. Its word holds an address instead of a line
  // number.
  rec[6] = 0xF4;
  // The address is 0x3005, low byte first. A record's first item lies five bytes after its start
  // and its number two bytes after, so the lister finds the number at 0x3002.
  rec[7] = 0x05, rec[8] = 0x30;
  EXPECT_EQ(testing::ListBytes(mem, rec), "   20   goto 4321");
}

TEST_F(Lister, BytesThatStartNoItem) {
  Bytes rec = Hex("00 00 0A 00 03 99 F3 0D");
  try {
    testing::ListBytes(mem, rec);
    // Reached when the listing returns normally, which would mean that the bad byte was accepted.
    ADD_FAILURE();
  } catch (const BasicError& e) {
    EXPECT_EQ(e.code, ErrorCode::SyntaxError);
  }
}

// Records made by hand with tokens no typed line produces are still listed
// without reading past their end.
TEST_F(Lister, TokensWithoutSpelling) {
  // The three tokens add no text of their own.
  EXPECT_EQ(testing::ListBytes(mem, Hex("00 00 0A 00 03 C4 BD CF 0D")), "   10  ");
  // 0xBB lists as the 0x prefix. The 0x0D right behind it must end the line and not be taken for
  // digits.
  EXPECT_EQ(testing::ListBytes(mem, Hex("00 00 0A 00 03 BB 0D")), "   10   0x");
  EXPECT_EQ(testing::ListBytes(mem, Hex("00 00 0A 00 03 2E 28 0D")), "   10   .(");
}

}  // namespace
}  // namespace kalmir
