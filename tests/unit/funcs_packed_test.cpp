// Packed lists (pack(, member( and the assignment member(P, n) = v), find(
// on sorted arrays, and the bit functions at their edges (the full range is
// compared with Python in tests/oracle/bits_oracle_test.py).
#include "funcs_test_util.h"

namespace kalmir::testing {
namespace {

using PackedTest = FuncsTest;

TEST_F(PackedTest, PackBuildsTheListLayout) {
  ValueRef empty = Eval("pack()");
  EXPECT_EQ(test::Words(empty), (std::vector<uint16_t>{0x0401, 0x0000}));
  // Count word, then the members as complete values: 1 and the string a.
  ValueRef v = Eval("pack(1, \"a\")");
  EXPECT_EQ(test::Words(v), (std::vector<uint16_t>{0x0405, 2, 0x0001, 1, 0x8801, 0x0061}));
  // pack( nests; a list is one member of another.
  ValueRef nested = Eval("pack(pack(1, 2), 3)");
  EXPECT_EQ(test::Words(nested),
            (std::vector<uint16_t>{0x0409, 2, 0x0405, 2, 0x0001, 1, 0x0001, 2, 0x0001, 3}));
  // 540 words: a member of 538 words fits, one of 539 does not.
  EXPECT_EQ(Eval("pack(2^8607)").len(), 540);
  EXPECT_EQ(EvalError("pack(2^8608)"), Err(ErrorCode::Overflow));
  EXPECT_EQ(EvalError("pack(2^8000, 2^700)"), Err(ErrorCode::Overflow));
  EXPECT_EQ(EvalError("pack(1; 2)"), Err(ErrorCode::SyntaxError));
  EXPECT_EQ(EvalError("pack(1, 2"), Err(ErrorCode::SyntaxError));
}

TEST_F(PackedTest, MemberOfListsAndFieldsOfStrings) {
  EXPECT_EQ(EvalString("member(pack(7, \"x\"), 2)"), "x");
  EXPECT_EQ(EvalZ("member(pack(7, 2^100, 1), 2)"), EvalZ("2^100"));
  EXPECT_EQ(EvalLong("member(pack(pack(1, 2), 3), 1) = pack(1, 2)"), 1);
  struct Case { const char* expr; const char* want; };
  for (Case c : {Case{"member(\"12, (3,4) 5\", 2)", " (3,4)"},
                 {"member(\"12, (3,4) 5\", 1)", "12"},
                 {"member(\"12, (3,4) 5\", 3)", "5"},
                 {"member(\"12, (3,4) 5\", 4)", ""},
                 {"member(\"f(a,(b c)) d\", 1)", "f(a,(b c))"},
                 {"member(\"  a\", 1)", "  a"},
                 {"member(\"a,,b\", 2)", ""},
                 {"member(\"a,,b\", 3)", "b"},
                 {"member(\"a)b c\", 2)", "c"}})
    EXPECT_EQ(EvalString(c.expr), c.want) << c.expr;
  for (const char* bad : {"member(pack(1), 0)", "member(pack(1), 2)", "member(pack(), 1)",
                          "member(5, 1)", "member(\"a\", 65536)", "member(\"a\", -1)"})
    EXPECT_EQ(EvalError(bad), Err(ErrorCode::IllegalParameter)) << bad;
}

TEST_F(PackedTest, MemberAssignmentReplacesGrowsAndShrinks) {
  EXPECT_EQ(Type({"x = pack(1, 2): member(x, 4) = \"z\": print x"}), "( 1 , 2 , 0 ,z)\n");
  EXPECT_EQ(Type({"member(x, 1) = 2^100: print len(x); member(x, 1) > 2^99"}), " 4  1 \n");
  EXPECT_EQ(Type({"member(x, 1) = 5: print x"}), "( 5 , 2 , 0 ,z)\n");
  // A variable that holds 0 becomes a list.
  EXPECT_EQ(Type({"clr y: member(y, 2) = 7: print y; len(y)"}), "( 0 , 7 ) 2 \n");
  EXPECT_EQ(Type({"dim t#(3): member(t#(2), 1) = \"a\": print t#(2)"}), "(a)\n");
  for (const char* bad : {"s = \"a\": member(s, 1) = 1", "n = 5: member(n, 1) = 1",
                          "x = pack(): member(x, 0) = 1", "a% = 0: member(a%, 1) = 1"})
    EXPECT_EQ(Type({bad}), "Illegal parameter \n") << bad;
  EXPECT_EQ(Type({"member(pack(), 1) = 1"}), "Syntax error \n");
  // The list may not pass 540 words, nor the capacity of a long variable.
  // (the count word and one word for each 0)
  EXPECT_EQ(Type({"z# = pack(): member(z#, 539) = 0: print len(z#)"}), " 539 \n");
  EXPECT_EQ(Type({"member(z#, 540) = 0"}), "Overflow \n");
  EXPECT_EQ(Type({"member(z#, 539) = 1"}), "Overflow \n");
  Type({"word 10"});
  EXPECT_EQ(Type({"w = pack(): member(w, 9) = 0: print len(w)"}), " 9 \n");
  EXPECT_EQ(Type({"member(w, 10) = 0"}), "Overflow \n");
  EXPECT_EQ(Type({"print len(w)"}), " 9 \n");   // unchanged by the failed assignment
}

TEST_F(PackedTest, FindSearchesSortedArrays) {
  EXPECT_EQ(Type({"dim a(4): a(0) = 1: a(1) = 3: a(2) = 3: a(3) = 5: a(4) = 9",
                  "print find(3, a(), 4); find(4, a(), 4); find(1, a(), 4); find(9, a(), 4)",
                  "print find(9, a(), 3); find(3, a(), 0); find(1, a(), 0); find(3.0, a(), 4)"}),
            " 1 -32767  0  4 \n-32767 -32767  0  1 \n");
  // Descending: the order comes from element 0 against element n.
  EXPECT_EQ(Type({"dim d%(5): d%(0) = 9: d%(1) = 7: d%(2) = 7: d%(3) = 7: d%(4) = -2",
                  "d%(5) = -5",
                  "print find(7, d%(), 4); find(-2, d%(), 4); find(9, d%(), 5); find(-5, d%(), 5)",
                  "print find(70000, d%(), 4); find(7.5, d%(), 4)"}),
            " 1  4  0  5 \n-32767 -32767 \n");
  EXPECT_EQ(Type({"dim s#(2): s#(0) = \"ab\": s#(1) = \"b\": s#(2) = \"ba\"",
                  "print find(\"b\", s#(), 2); find(\"c\", s#(), 2)"}),
            " 1 -32767 \n");
  EXPECT_EQ(Type({"print find(1, a(), 5)"}), "Illegal parameter \n");  // past the array
  EXPECT_EQ(Type({"print find(1, a(), -1)"}), "Illegal parameter \n");
  EXPECT_EQ(Type({"print find(1, q, 1)"}), "Illegal parameter \n");
  EXPECT_EQ(Type({"print find(1, u(), 1)"}), "Undefined array/variable \n");
  EXPECT_EQ(Type({"print find(\"a\", a(), 4)"}), "Illegal parameter \n");
}

TEST_F(PackedTest, BitFunctionsAtTheirEdges) {
  struct Case { const char* expr; long want; };
  for (Case c : {Case{"bitset(0, 0)", 1}, {"bitset(16, 0)", 65536}, {"bitreset(3, 1)", 1},
                 {"bitreverse(0, 1)", 0}, {"bitreverse(16, 1)", 65537}, {"bitcount(255)", 8},
                 {"bitcount(0)", 0}, {"bitand(12, 10)", 8}, {"bitor(12, 10)", 14},
                 {"bitxor(12, 10)", 6}, {"bitxor(5, 5)", 0}, {"bit(3, 8)", 1}, {"bit(3, -8)", 1},
                 {"bit(-1, 8)", 0}, {"bit(2^16, 8)", 0}, {"bit(64, 2^64)", 1},
                 {"bit(65535, 2^8639)", 0}, {"bitreset(100, 5)", 5},
                 {"sft(1, 20)", 1048576}, {"sft(1048576, -20)", 1}, {"sft(3, -2)", 0},
                 {"sft(-5, 1)", -10}, {"sft(-5, -1)", -2}, {"sft(0, 2^20)", 0}, {"sft(7, 0)", 7},
                 {"sft(5, -2^20)", 0}, {"bitreset(16, 65536)", 0}})
    EXPECT_EQ(EvalLong(c.expr), c.want) << c.expr;
  // The top word that becomes zero is dropped.
  EXPECT_EQ(test::Words(Eval("bitxor(2^16 + 1, 2^16)")), (std::vector<uint16_t>{1, 1}));
  EXPECT_EQ(test::Words(Eval("bitand(2^40 + 3, 2)")), (std::vector<uint16_t>{1, 2}));
  // Limits: bit 8639 is the top bit of 540 words.
  EXPECT_EQ(EvalZ("bitset(8639, 0)"), EvalZ("2^8639"));
  EXPECT_EQ(EvalZ("sft(1, 8639)"), EvalZ("2^8639"));
  EXPECT_EQ(EvalZ("sft(2^8638 + 1, 1)"), EvalZ("2^8639 + 2"));
  for (const char* over : {"sft(1, 8640)", "sft(2^8639, 1)", "sft(1, 2^16)"})
    EXPECT_EQ(EvalError(over), Err(ErrorCode::Overflow)) << over;
  // A real keeps its type: its value is multiplied by 2^n.
  EXPECT_EQ(EvalLong("sft(1.5, 1) = 3"), 1);
  EXPECT_EQ(Eval("sft(1.5, 1)").type(), kTypeReal);
  EXPECT_EQ(EvalLong("sft(-1.5, -1) = -0.75"), 1);
  EXPECT_TRUE(Eval("sft(1.5, -70)").isZero());
  for (const char* bad : {"bitset(8640, 0)", "bitreverse(65535, 0)", "bitset(-1, 0)",
                          "bitset(0, -1)", "bitand(-1, 1)", "bitor(1, 1.5)", "bitxor(\"a\", 1)",
                          "bitcount(-1)", "bitcount(1//2)", "bit(1.5, 1)", "bit(1, \"a\")",
                          "sft(1//2, 1)", "sft(#i, 1)", "sft(1, 1.0)", "sft(\"a\", 1)"})
    EXPECT_EQ(EvalError(bad), Err(ErrorCode::IllegalParameter)) << bad;
}

}  // namespace
}  // namespace kalmir::testing
