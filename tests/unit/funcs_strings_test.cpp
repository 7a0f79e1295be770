// The string functions: substrings, search, bytes and integers, case and
// blanks, type( and attrib(, hex(, str(, val(, encode( and decode(, the
// width conversions, and the assignment mid(v, i, n) = s. Expected values
// are the examples and limits of the language description; byte strings
// are written as C++ literals.
#include "funcs_test_util.h"

namespace kalmir::testing {
namespace {

// Runs the string functions through tables that pair an expression with the text, number or error
// code it must give. The fixture evaluates each row and names the expression on failure, so one
// bad row does not hide the rest. Numeric results use small tables local to each test, and
// statements go through Type, whose returned output is compared whole. Two conventions run through
// the expected values: an integer turned into bytes puts its low byte first, and a string holds at
// most 1,080 bytes.
struct TextCase {
  const char* expr;
  // A std::string rather than a char pointer, so that an expected value can contain zero bytes;
  // such values are built with an explicit length, because a plain literal would end at the first
  // zero.
  std::string want;
};

struct ErrorCase {
  const char* expr;
  ErrorCode code;
};

class StringsTest : public FuncsTest {
 protected:
  void ExpectStrings(std::initializer_list<TextCase> cases) {
    for (const TextCase& c : cases) EXPECT_EQ(EvalString(c.expr), c.want) << c.expr;
  }
  void ExpectErrors(std::initializer_list<ErrorCase> cases) {
    for (const ErrorCase& c : cases) EXPECT_EQ(EvalError(c.expr), Err(c.code)) << c.expr;
  }
};

TEST_F(StringsTest, LeftRightAndMidOfStrings) {
  // Without a count one byte is taken, * takes the rest, and a count past the end is cut to what
  // is there. A start past the end gives the empty string.
  ExpectStrings({{"left(\"abc\", 0)", ""},
                        {"left(\"abc\", 5)", "abc"},
                        {"left(\"abc\")", "a"},
                        {"right(\"abc\", 2)", "bc"},
                        {"right(\"abc\")", "c"},
                        {"right(\"abc\", 0)", ""},
                        {"mid(\"abcdef\", 3)", "c"},
                        {"mid(\"abcdef\", 3, 2)", "cd"},
                        {"mid$(\"abcdef\", 3, *)", "cdef"},
                        {"mid(\"abcdef\", 6, 65535)", "f"},
                        {"mid(\"abc\", 5, 1)", ""},
                        {"mid(\"abc\", 65535)", ""},
                        {"left$(\"\", 3)", ""}});
  EXPECT_EQ(EvalString("left(spc(1080), 65535)").size(), 1080u);
  EXPECT_EQ(EvalString("right(spc(1080) + \"\", 1079)").size(), 1079u);
  // Positions count from 1, so 0 is refused. Counts run from 0 to 65535, and 1.0 is refused
  // because it is a real, whole or not.
  ExpectErrors({{"mid(\"abc\", 0, 1)", ErrorCode::IllegalParameter},
                       {"left(\"abc\", -1)", ErrorCode::IllegalParameter},
                       {"left(\"abc\", 65536)", ErrorCode::IllegalParameter},
                       {"right(\"abc\", 1.0)", ErrorCode::IllegalParameter},
                       {"left(12, 1)", ErrorCode::IllegalParameter},
                       {"mid(\"abc\", 1, 2 3)", ErrorCode::SyntaxError},
                       {"left(\"abc\"; 1)", ErrorCode::SyntaxError},
                       {"mid(\"abc\", 1, *2)", ErrorCode::SyntaxError}});
}

TEST_F(StringsTest, SlicesOfPackedLists) {
  // The comparison is made by the language itself, so 1 means that the two lists are equal. A
  // nested list counts as one member: left( of pack(pack(1, 2), 3) keeps the whole inner list.
  for (const char* same : {"left(pack(1, 2, 3), 2) = pack(1, 2)",
                           "right(pack(1, 2, 3), 5) = pack(1, 2, 3)",
                           "right(pack(1, 2, 3), 2) = pack(2, 3)",
                           "right(pack(1, 2, 3), 0) = pack()",
                           "mid(pack(1, 2, 3), 4, 1) = pack()",
                           "mid(pack(\"ab\", 2^100, 1//3), 2, *) = pack(2^100, 1//3)",
                           "left(pack(pack(1, 2), 3)) = pack(pack(1, 2))"})
    EXPECT_EQ(EvalLong(same), 1) << same;
  // The result is a list in normal form: header, count, members.
  ValueRef v = Eval("mid(pack(7, \"a\", 9), 2, 1)");
  // The low byte 3 counts the words after the header: one for the member count and two for "a",
  // which is its own header 0x8801 and the byte 0x61.
  EXPECT_EQ(v.header(), 0x0403);
  EXPECT_EQ(v.word(1), 1);
  EXPECT_EQ(v.word(2), 0x8801);
  EXPECT_EQ(v.word(3), 0x0061);
  // A list allows a start one past its last member, which gives pack(), but not two past it.
  // Strings differ: mid("abc", 5, 1) is simply empty.
  EXPECT_EQ(EvalError("mid(pack(1, 2, 3), 5, 1)"), Err(ErrorCode::IllegalParameter));
}

TEST_F(StringsTest, LenCountsBitsBytesAndMembers) {
  struct Case { const char* expr; long want; };
  // The first row names Case so that the element type of the list can be deduced; bare braces
  // alone would not compile. Integers are measured in bits without their sign, so 255 and -255
  // both give 8 and 65536 gives 17. Lists count outer members only.
  for (Case c : {Case{"len(0)", 0}, {"len(255)", 8}, {"len(-255)", 8}, {"len(65536)", 17},
                 {"len(2^8639)", 8640}, {"len(\"ab\")", 2}, {"len(\"\")", 0},
                 {"len(spc(1080))", 1080}, {"len(pack())", 0}, {"len(pack(1, pack(2, 3)))", 2}})
    EXPECT_EQ(EvalLong(c.expr), c.want) << c.expr;
  ExpectErrors({{"len(1.5)", ErrorCode::IllegalParameter},
                       {"len(1//3)", ErrorCode::IllegalParameter},
                       {"len(#i)", ErrorCode::IllegalParameter}});
}

TEST_F(StringsTest, InstrAndInstr2) {
  struct Case { const char* expr; long want; };
  // Positions are counted from the start of the whole string, not from the start argument:
  // searching "abcabc" for "b" from 4 gives 5. A start of 0 works as 1, and one past the end finds
  // nothing. instr2( looks for the first byte that occurs in its second string, so "hello" with
  // "lo" gives 3, the first l, where the substring would be at 4.
  for (Case c : {Case{"instr(\"abcabc\", \"ca\")", 3}, {"instr(4, \"abcabc\", \"b\")", 5},
                 {"instr(0, \"abcabc\", \"a\")", 1}, {"instr(\"abc\", \"abcd\")", 0},
                 {"instr(3, \"abc\", \"c\")", 3}, {"instr(4, \"abc\", \"c\")", 0},
                 {"instr(2^20, \"abc\", \"c\")", 0}, {"instr(\"\", \"a\")", 0},
                 {"instr(2, \"aaa\", \"aa\")", 2}, {"instr(3, \"aaa\", \"aa\")", 0},
                 {"instr(\"xxxxy\", \"xy\")", 4}, {"instr(2, \"abab\", \"ab\")", 3},
                 {"instr(\"ab\" + chr(0) + \"ab\", chr(0) + \"a\")", 3},
                 {"instr2(\"hello\", \"lo\")", 3}, {"instr2(4, \"hello\", \"hx\")", 0},
                 {"instr2(5, \"hello\", \"o\")", 5}, {"instr2(\"hello\", \"xyz\")", 0}})
    EXPECT_EQ(EvalLong(c.expr), c.want) << c.expr;
  // An empty search string is refused rather than found at the start.
  ExpectErrors({{"instr(\"abc\", \"\")", ErrorCode::IllegalParameter},
                       {"instr2(\"abc\", \"\")", ErrorCode::IllegalParameter},
                       {"instr(1, 2, \"a\")", ErrorCode::IllegalParameter},
                       {"instr(-1, \"a\")", ErrorCode::IllegalParameter},
                       {"instr(\"abc\")", ErrorCode::SyntaxError},
                       {"instr(\"abc\", \"a\"", ErrorCode::SyntaxError}});
}

TEST_F(StringsTest, ChrAndAscBetweenBytesAndIntegers) {
  // 0x4241 gives the bytes 0x41, 0x42, hence "AB". The sign is dropped, and so are zero bytes
  // above the highest one in use: 2^16 gives three bytes, not four. 0 still gives one byte.
  ExpectStrings({{"chr(65)", "A"},
                        {"chr$(0x4241)", "AB"},
                        {"chr(-65)", "A"},
                        {"chr(0)", std::string(1, '\0')},
                        {"chr(0x410042)", std::string("B\0A", 3)},
                        {"chr(2^16)", std::string("\0\0\1", 3)}});
  // 2^8639 has 8640 bits, exactly 1080 bytes.
  EXPECT_EQ(EvalString("chr(2^8639)").size(), 1080u);
  struct Case { const char* expr; long want; };
  // Zero bytes at the end add nothing to the number, so "A" with and without them gives 65, and ""
  // and chr(0) both give 0. The string therefore cannot always be rebuilt from asc(.
  for (Case c : {Case{"asc(\"A\")", 65}, {"asc(\"AB\")", 0x4241}, {"asc(\"\")", 0},
                 {"asc(chr(0))", 0}, {"asc(\"A\" + chr(0) + chr(0))", 65}})
    EXPECT_EQ(EvalLong(c.expr), c.want) << c.expr;
  // 540 words of 0x2020: (2^8640 - 1) / 0xFFFF * 0x2020.
  test::Z blanks;
  mpz_ui_pow_ui(blanks.z, 2, 8640);
  mpz_sub_ui(blanks.z, blanks.z, 1);
  // The division is exact, as mpz_divexact_ui demands, because 8640 is a multiple of 16. It leaves
  // a 1 in each of the 540 words, which the multiplication turns into 0x2020.
  mpz_divexact_ui(blanks.z, blanks.z, 0xFFFF);
  mpz_mul_ui(blanks.z, blanks.z, 0x2020);
  EXPECT_EQ(EvalZ("asc(spc(1080))"), blanks);
  ExpectErrors({{"chr(1.5)", ErrorCode::IllegalParameter},
                       {"chr(\"a\")", ErrorCode::IllegalParameter},
                       {"asc(65)", ErrorCode::IllegalParameter}});
}

TEST_F(StringsTest, SpcCaseAndBlanks) {
  // The characters _, {, @ and [ lie just outside the letter ranges and must stay as they are.
  // cutspc( removes blanks everywhere, cutlspc( only those in front.
  ExpectStrings({{"spc(0)", ""},
                        {"spc$(3)", "   "},
                        {"upper(\"abc\")", "ABC"},
                        {"upper(\"a1_z{\")", "A1_Z{"},
                        {"lower(\"ABC@[\")", "abc@["},
                        {"cutspc(\" a b \")", "ab"},
                        {"cutlspc(\"  a b\")", "a b"},
                        {"cutlspc(\"   \")", ""},
                        {"cutspc(\"\")", ""}});
  EXPECT_EQ(EvalString("spc(1080)"), std::string(1080, ' '));
  // Both bytes of a double-byte character are left alone, even a second
  // byte that looks like a letter.
  EXPECT_EQ(EvalString("upper(\"a\" + chr(0x6182) + \"b\")"), "A\x82" "aB");
  // The bytes are 0x81, 0x41, 0x41: the first 0x41 belongs to the double-byte character and stays,
  // the second becomes a. The expected literal is split because a hex escape would otherwise take
  // in the A after it.
  EXPECT_EQ(EvalString("lower(chr(0x4181) + \"A\")"), "\x81" "Aa");
  ExpectErrors({{"spc(1081)", ErrorCode::IllegalParameter},
                       {"spc(-1)", ErrorCode::IllegalParameter},
                       {"upper(1)", ErrorCode::IllegalParameter},
                       {"cutspc(pack())", ErrorCode::IllegalParameter}});
}

TEST_F(StringsTest, TypeAttribAndHex) {
  struct Case { const char* expr; long want; };
  // 0.0 reports the type of an integer, unlike 1.5, which gives 3.
  for (Case c : {Case{"type(0)", 1}, {"type(0.0)", 1}, {"type(-5)", 1}, {"type(1//2)", 2},
                 {"type(1.5)", 3}, {"type(#i)", 4}, {"type(\"\")", 5}, {"type(pack())", 6},
                 {"type(_x)", 7}})
    EXPECT_EQ(EvalLong(c.expr), c.want) << c.expr;
  // These operands are handed over as raw value words, header first, between the two pieces of the
  // call.
  EXPECT_EQ(mpz_get_si(test::ToZ(EvalOn("type(", {0x1802, 7, 3}, ")")).z), 8);
  EXPECT_EQ(mpz_get_si(test::ToZ(EvalOn("type(", {0x1C01, 7}, ")")).z), 255);
  // The header words of the value layout.
  ExpectStrings({{"attrib(1)", "0001"},
                        {"attrib(0)", "00"},
                        {"attrib(-1)", "8001"},
                        {"attrib(70000)", "0002"},
                        {"attrib(\"\")", "0800"},
                        {"attrib(\"a\")", "8801"},
                        {"attrib(1.5)", "4005"},
                        {"attrib(-1//3)", "1004"},
                        {"attrib(pack())", "0401"},
                        {"hex(0)", "00"},
                        {"hex$(255)", "00FF"},
                        {"hex(-255)", "00FF"},
                        {"hex(65536)", "00010000"},
                        {"hex(0xabcdef)", "00ABCDEF"},
                        {"hex(1.5)", "00018000000000000000"},
                        {"hex(\"AB\")", "4142"},
                        {"hex(chr(0) + chr(255))", "00FF"}});
  // 2^4319 fills 270 words of four digits each, so the text is exactly 1080 characters long.
  EXPECT_EQ(EvalString("hex(2^4319)"), "8" + std::string(1079, '0'));
  EXPECT_EQ(EvalString("hex(spc(540))"), [] {
    std::string s;
    for (int i = 0; i < 540; ++i) s += "20";
    return s;
  }());
  // One step past the limit: 2^4320 needs 271 words, or 1084 digits, and 541 bytes need 1082.
  ExpectErrors({{"hex(2^4320)", ErrorCode::Overflow},
                       {"hex(spc(541))", ErrorCode::Overflow},
                       {"hex(1//3)", ErrorCode::IllegalParameter},
                       {"hex(pack(1))", ErrorCode::IllegalParameter}});
}

// A string equals no number: with 0 the pair is just not equal, with any
// other number it is "Illegal parameter".
TEST_F(StringsTest, StringsAndNumbersCompareOnlyWithZero) {
  EXPECT_EQ(EvalLong("\"a\" = 0"), 0);
  EXPECT_EQ(EvalLong("\"\" <> 0"), 1);
  // The exception for 0 covers only = and <>; ordering a string against 0 is refused.
  ExpectErrors({{"\"1\" = 1", ErrorCode::IllegalParameter},
                {"\"a\" <> 2.5", ErrorCode::IllegalParameter},
                {"\"a\" < 0", ErrorCode::IllegalParameter}});
}

TEST_F(StringsTest, StrIsThePrintedTextWithoutTheTrailingBlank) {
  // A number that is not negative carries a blank where the minus sign would stand, also inside a
  // list, while strings appear bare without quotation marks. A complex number shows its real part
  // even when it is 0, and a coefficient of 1 before #i is left out.
  ExpectStrings({{"str(1//3)", " 1//3"},
                        {"str(-1//3)", "-1//3"},
                        {"str$(-5)", "-5"},
                        {"str(0)", " 0"},
                        {"str(2/3)", " 0.6666666666666666666"},
                        {"str(2.0)", " 2.0"},
                        {"str(1+2#i)", " 1+2#i"},
                        {"str(-#i)", " 0-#i"},
                        {"str(2-3#i)", " 2-3#i"},
                        {"str(\"abc\")", "abc"},
                        {"str(pack(1, \"a\"))", "( 1,a)"},
                        {"str(pack(pack(), -2, 1//2))", "((),-2, 1//2)"},
                        {"str(pack())", "()"}});
  // At most 1,080 bytes: 1,079 digits and the sign character fit.
  EXPECT_EQ(EvalString("str(10^1079 - 1)"), " " + std::string(1079, '9'));
  EXPECT_EQ(EvalString("str(1 - 10^1079)"), "-" + std::string(1079, '9'));
  // 10^1079 has 1080 digits, and its sign character makes 1081. The list below has a number of
  // only 1078 digits, but the parentheses, comma, blanks and second member bring it to 1084.
  EXPECT_EQ(EvalError("str(10^1079)"), Err(ErrorCode::Overflow));
  EXPECT_EQ(EvalError("str(pack(10^1077, 1))"), Err(ErrorCode::Overflow));
}

TEST_F(StringsTest, ValEvaluatesTheTextOfAString) {
  struct Case { const char* expr; long want; };
  // Empty and blank texts give 0. The token form made by encode( is accepted as well as plain
  // text. chr(34) is the quotation mark, so one row evaluates 2^10 - len("abc") = 1024 - 3.
  for (Case c : {Case{"val(\"1+2\")", 3}, {"val(\"\")", 0}, {"val(\" \")", 0},
                 {"val(encode(\"2*3\"))", 6},
                 {"val(\"2^10 - len(\" + chr(34) + \"abc\" + chr(34) + \")\")", 1021},
                 {"val(str(-12345))", -12345}, {"val(\"(7)\") + 1", 8}})
    EXPECT_EQ(EvalLong(c.expr), c.want) << c.expr;
  // Reading back what str( wrote must give an equal value, leading blank included.
  EXPECT_EQ(EvalLong("val(str(1//3)) = 1//3"), 1);
  EXPECT_EQ(EvalLong("val(str(2-3#i)) = 2-3#i"), 1);
  EXPECT_EQ(EvalString("val(chr(34) + \"ab\" + chr(34))"), "ab");
  ExpectErrors({{"val(12)", ErrorCode::IllegalParameter},
                       {"val(\"1/0\")", ErrorCode::DivisionByZero},
                       {"val(\"(1\")", ErrorCode::SyntaxError},
                       {"val(\"x\"", ErrorCode::SyntaxError}});
  // An error in the text is reported at the line of val(.
  EXPECT_EQ(Type({"10 x = 1", "20 y = val(\"1/0\")", "run"}), "Division by zero in 20 \n");
  // The text sees the variables of the running program: x = 5 gives 26.
  EXPECT_EQ(Type({"10 x = 5", "20 print val(\"x*x+1\")", "run"}), " 26 \n");
}

TEST_F(StringsTest, EncodeAndDecode) {
  EXPECT_EQ(EvalString("encode(\"\")"), std::string(1, '\0'));
  // A string that already starts with a zero byte comes back unchanged, whatever follows that
  // byte.
  EXPECT_EQ(EvalString("encode(chr(0) + \"xy\")"), std::string("\0xy", 3));
  // The token form of 2*3: a zero byte, the items, the line end.
  EXPECT_EQ(EvalString("encode(\"2*3\")"), std::string("\0\xF1\x02\0\xE5\xF1\x03\0\x0D", 9));
  // The way back restores the meaning, not the spelling: names come out in upper case, items are
  // set apart by blanks, and ? returns as print.
  ExpectStrings({{"decode(encode(\"a=1\"))", "A = 1"},
                        {"decode(encode(\"print a;b\"))", "print A ; B"},
                        {"decode(encode(\"x=3.14*2\"))", "X = 3.14 * 2"},
                        {"decode(encode(\"?\" + chr(34) + \"a b\" + chr(34)))", "print \"a b\""},
                        {"decode(encode(\"\"))", ""}});
  // Neither string given to decode( starts with the zero byte that encode( puts in front.
  ExpectErrors({{"decode(\"abc\")", ErrorCode::IllegalParameter},
                       {"decode(\"\")", ErrorCode::IllegalParameter},
                       {"encode(5)", ErrorCode::IllegalParameter}});
  // A text whose token form passes 1,080 bytes: every "1" takes three.
  Type({"s = \"\": for i = 1 to 400: s = s + \"1,\": next"});
  // s keeps its value from the line typed before. It is only 800 bytes long, but its 400 numbers
  // alone take 1200 bytes as tokens.
  EXPECT_EQ(Type({"print len(encode(s))"}), "Overflow \n");
}

TEST_F(StringsTest, ZenkakuToFullWidth) {
  // chr( puts the low byte first, so 0xDEB6 is the byte 0xB6 followed by the mark 0xDE, and 0x4A88
  // is the double-byte character 0x88 0x4A.
  ExpectStrings({{"zenkaku(\"A\")", "\x82\x60"},
                        {"zenkaku(\"z9\")", "\x82\x9A\x82\x58"},
                        {"zenkaku(\" ~\\\")", "\x81\x40\x81\x60\x81\x8F"},
                        {"zenkaku(chr(0xA1) + chr(0xA5))", "\x81\x42\x81\x45"},
                        {"zenkaku(chr(0x7F) + chr(0xA0))", "\x81\xA1\x81\xA1"},
                        {"zenkaku(chr(0xB0) + chr(0xDE) + chr(0xDF))", "\x81\x5B\x81\x4A\x81\x4B"},
                        // ka and a voiced mark, ha and a semi-voiced mark: one character each
                        {"zenkaku(chr(0xDEB6) + chr(0xDFCA))", "\x83\x4B\x83\x70"},
                        // u takes no mark: the mark becomes a character of its own
                        {"zenkaku(chr(0xDEB3))", "\x83\x45\x81\x4A"},
                        {"zenkaku(chr(0xA6) + chr(0xDD))", "\x83\x92\x83\x93"},
                        // control bytes and double-byte characters are copied
                        {"zenkaku(chr(0x0901) + chr(0x4A88))", "\x01\x09\x88\x4A"}});
  // The result stops at 1,080 bytes, before a character that would pass it.
  EXPECT_EQ(EvalString("zenkaku(spc(1080))").size(), 1080u);
  // The control byte takes one byte and 539 blanks take 1078. One more blank would reach 1081, so
  // the result ends at 1079 and no character is split.
  EXPECT_EQ(EvalString("zenkaku(chr(1) + spc(1079))").size(), 1079u);
  EXPECT_EQ(EvalError("zenkaku(1)"), Err(ErrorCode::IllegalParameter));
}

TEST_F(StringsTest, HankakuToHalfWidth) {
  // A voiced or semi-voiced character becomes two bytes, the letter and its mark. Characters
  // without a half-width form are copied whole, and so is a lone lead byte at the end, which has
  // no second byte to pair with.
  ExpectStrings({{"hankaku(chr(0x6082) + chr(0x4F82) + chr(0x8182))", "A0a"},
                        {"hankaku(chr(0x4081) + chr(0x9781) + chr(0x8F81))", " @\\"},
                        {"hankaku(chr(0x4B83) + chr(0x7083))", "\xB6\xDE\xCA\xDF"},
                        {"hankaku(chr(0x6283) + chr(0x6383))", "\xAF\xC2"},
                        // vu, small ka and hiragana have no half-width form
                        {"hankaku(chr(0x9483) + chr(0x9583) + chr(0xA082))",
                         "\x83\x94\x83\x95\x82\xA0"},
                        {"hankaku(chr(0x4C81))", "\x81\x4C"},
                        {"hankaku(\"ab\" + chr(0x81))", "ab\x81"}});
  EXPECT_EQ(EvalString("hankaku(zenkaku(\"Hello, World 123 ~\"))"), "Hello, World 123 ~");
}

TEST_F(StringsTest, MidAssignmentOverwritesInPlace) {
  // The length of s never changes: the new text is cut to the given count and to the room left, so
  // "XYZW" with count 3 writes only XYZ.
  EXPECT_EQ(Type({"s = \"hello\": mid(s, 2, 3) = \"XYZW\": print s"}), "hXYZo\n");
  EXPECT_EQ(Type({"s = \"hello\": mid$(s, 4, *) = \"12345\": print s"}), "hel12\n");
  EXPECT_EQ(Type({"s = \"hello\": mid(s, 5) = \"!?\": print s"}), "hell!\n");
  // A start just past the end writes nothing and is no error, whereas a start of 0 is refused.
  EXPECT_EQ(Type({"s = \"hello\": mid(s, 6, 9) = \"x\": print s; len(s)"}), "hello 5 \n");
  EXPECT_EQ(Type({"dim t(2): t(1) = \"abc\": mid(t(1), 1, 2) = \"xy\": print t(1)"}), "xyc\n");
  EXPECT_EQ(Type({"s = \"hello\": mid(s, 0) = \"x\""}), "Illegal parameter \n");
  EXPECT_EQ(Type({"n = 5: mid(n, 1) = \"x\""}), "Illegal parameter \n");
  EXPECT_EQ(Type({"s = \"a\": mid(s, 1) = 5"}), "Illegal parameter \n");
  EXPECT_EQ(Type({"s% = 5: mid(s%, 1) = \"x\""}), "Illegal parameter \n");
  // A literal is no variable to assign to, so this is a syntax error, not the illegal parameter
  // that a variable holding a number gives.
  EXPECT_EQ(Type({"mid(\"abc\", 1) = \"x\""}), "Syntax error \n");
}

}  // namespace
}  // namespace kalmir::testing
