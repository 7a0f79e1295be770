// Function dispatch: the catalogue's error entries, the argument syntax,
// and the condition lists and{ and or{ with their LinkSlot.
#include "funcs_test_util.h"
#include "text/tokens.h"

namespace kalmir::testing {
namespace {

using DispatchTest = FuncsTest;

TEST_F(DispatchTest, ErrorEntriesOfTheCatalogue) {
  struct Case { const char* text; ErrorCode code; };
  for (Case c : {Case{"file1", ErrorCode::SyntaxError}, {"file2", ErrorCode::SyntaxError},
                 {"file3", ErrorCode::SeriesNotConverge}, {"tab(3)", ErrorCode::SeriesNotConverge},
                 {"using(3)", ErrorCode::SyntaxError}, {"keyscan", ErrorCode::SyntaxError},
                 {"find2(1,2)", ErrorCode::SyntaxError}})
    EXPECT_EQ(EvalError(c.text), Err(c.code)) << c.text;
  // The extended tokens 0xF7..0xFB have no function.
  for (int t = 0xF7; t <= 0xFB; ++t) {
    std::string items = {char(tok::kExtPrefix), char(t), char(tok::kEol)};
    EXPECT_EQ(ErrorIn([&] { EvalItems(items); }), Err(ErrorCode::SyntaxError)) << t;
  }
}

TEST_F(DispatchTest, ArgumentSyntax) {
  for (const char* bad : {"kro(3;5)", "kro(3,5", "kro(3,5 then", "modpow(2,3;5)", "prm(3",
                          "prm(3,4)", "#sys(1"})
    EXPECT_EQ(EvalError(bad), Err(ErrorCode::SyntaxError)) << bad;
  // Word arguments: anything but an integer 0..65535 is refused.
  for (const char* bad : {"#sys(3)", "#sys(-1)", "#sys(65536)", "#sys(1.0)", "#sys(\"1\")"})
    EXPECT_EQ(EvalError(bad), Err(ErrorCode::IllegalParameter)) << bad;
  // Arguments are whole expressions, `and` and `or` included.
  EXPECT_EQ(EvalLong("prm(2+3*1)"), 11);
  EXPECT_EQ(EvalLong("#sys(1 and 1)"), 7);
  EXPECT_EQ(EvalLong("gcd(prm(5), 22, 2*11)"), 11);
}

TEST_F(DispatchTest, ConditionListsShortCircuit) {
  EXPECT_EQ(EvalLong("and{1, 0, 1\\0}"), 0);   // the division is never evaluated
  EXPECT_EQ(EvalLong("or{0, 2, 1\\0}"), 1);
  EXPECT_EQ(EvalLong("and{5}"), 1);
  EXPECT_EQ(EvalLong("or{0}"), 0);
  EXPECT_EQ(EvalLong("and{1, \"\", 3}"), 1);   // any nonzero value is true
  EXPECT_EQ(EvalLong("and{or{0, 0}, 1\\0}"), 0);
  EXPECT_EQ(EvalLong("or{and{1, 1}, 1\\0} + 10"), 11);
  EXPECT_EQ(EvalError("and{1, 1\\0}"), Err(ErrorCode::DivisionByZero));
  for (const char* bad : {"and{1; 1}", "or{0, 0", "and{1 1}"})
    EXPECT_EQ(EvalError(bad), Err(ErrorCode::SyntaxError)) << bad;
}

TEST_F(DispatchTest, ConditionListCachesThePositionAfterTheBrace) {
  std::string items = Tokens("and{1, 0} + 5");
  ASSERT_EQ(uint8_t(items[0]), tok::kFuncPrefix);
  ASSERT_EQ(uint8_t(items[1]), tok::fn::kAndList);
  ASSERT_EQ(mem.word(kEvalItems + 2), 0);  // not there yet
  EXPECT_EQ(mpz_get_si(test::ToZ(EvalItems(items)).z), 5);
  uint16_t brace = uint16_t(kEvalItems + items.find('}'));
  EXPECT_EQ(mem.word(kEvalItems + 2), brace + 1);
  EXPECT_TRUE(I.text.linksFilled);
  // A filled slot is trusted: the scan is not made again.
  I.tp = kEvalItems;
  I.calc.Reset();
  EvalExpression(I);
  EXPECT_EQ(mpz_get_si(test::ToZ(TopValue(I)).z), 5);
}

TEST_F(DispatchTest, ConditionListsGoOnInLinesThatBeginWithAColon) {
  EXPECT_EQ(Type({"10 a = and{1,", "20 : 1, 0}", "30 print a; or{0,", "40 : 0,", "50 :3}",
                  "60 print \"end\"", "run"}),
            " 0  1 \nend\n");
  // Editing the program clears the cached positions, so inserting a line
  // before the list does not leave a stale one.
  EXPECT_EQ(Type({"5 print \"start\";", "run"}), "start 0  1 \nend\n");
}

TEST_F(DispatchTest, ConditionListsRefuseOtherContinuations) {
  EXPECT_EQ(Type({"10 a = and{1,", "20 print 1}", "run"}), "Syntax error in 10 \n");
  EXPECT_EQ(Type({"new", "10 a = or{0,", "run"}), "Syntax error in 10 \n");
  // In a direct line the list cannot go on.
  EXPECT_EQ(Type({"new", "print and{1,"}), "Syntax error \n");
  // A line end straight after a condition is no continuation.
  EXPECT_EQ(Type({"new", "10 a = and{1", "20 :1}", "run"}), "Syntax error in 10 \n");
}

TEST_F(DispatchTest, WorkingSlotsAreCheckedBeforeUse) {
  auto slotsFree = [&](int k) { I.calc.limit = uint16_t(mm::kResSlot - k * mm::kSlotBytes); };
  slotsFree(3);
  EXPECT_EQ(EvalError("lcm(4, 6)"), Err(ErrorCode::CalcStackFull));  // four, before the list
  EXPECT_EQ(EvalLong("gcd(4, 6)"), 2);
  slotsFree(4);
  EXPECT_EQ(EvalLong("lcm(4, 6)"), 12);
  slotsFree(5);  // the two arguments and four working slots for a long modulus
  EXPECT_EQ(EvalError("modsqrt(2, 2^127-1)"), Err(ErrorCode::CalcStackFull));
  EXPECT_EQ(EvalLong("modsqrt(2, 7)"), 4);
  slotsFree(6);
  EXPECT_EQ(EvalLong("modsqrt(4, 2^127-1)"), 2);  // 4^((p+1)/4) = 2^(2^126) = 2
}

}  // namespace
}  // namespace kalmir::testing
