// The `word` and `point` statements where a transcript cannot reach: inside
// a user routine ("Cannot do", after the argument is read), the derived
// display counts, and the real check over long arrays.
#include "arith/precision.h"
#include "console_test_backend.h"
#include "host/memory_map.h"
#include "text/tokens.h"
#include "value/interp.h"
#include "value/precision_statements.h"
#include "value/variables.h"

namespace kalmir {
namespace {

class PrecisionStatements : public testing::ConsoleTest {
 protected:
  PrecisionStatements() : I(mem, con) {
    I.heap.top = mm::shadowSegment(uint16_t(con.height()), uint16_t(con.width()));
    ClearVariables(I);
  }
  // Runs a statement handler on the items after its token.
  int Run(void (*handler)(Interp&), std::initializer_list<uint8_t> items) {
    uint16_t at = mm::kDirectLine + 2;
    for (uint8_t b : items) mem.setByte(at++, b);
    mem.setByte(at, tok::kEol);
    I.text.Changed();   // new items where decoded ones may be cached
    I.tp = mm::kDirectLine + 2;
    return ErrorOf([&] { handler(I); });
  }
  Interp I;
};

constexpr uint8_t kNum = tok::kNumWord;

TEST_F(PrecisionStatements, InsideARoutine) {
  I.routineDepth = 1;
  EXPECT_EQ(Run(WordStatement, {kNum, 100, 0}), int(ErrorCode::CannotDo));
  EXPECT_EQ(Run(PointStatement, {kNum, 5, 0}), int(ErrorCode::CannotDo));
  EXPECT_EQ(Run(PointStatement, {tok::kMul}), int(ErrorCode::CannotDo));
  // The argument is checked first.
  EXPECT_EQ(Run(WordStatement, {kNum, 1, 0}), int(ErrorCode::IllegalParameter));
  EXPECT_EQ(I.prec.word, 540);
  EXPECT_EQ(I.prec.point, 4);
}

TEST_F(PrecisionStatements, DisplayCounts) {
  struct Case { uint8_t p; uint16_t d; } cases[] = {{2, 9}, {4, 19}, {5, 24}, {10, 48}};
  for (auto& c : cases) {
    ASSERT_EQ(Run(PointStatement, {tok::kMinus, kNum, c.p, 0}), 0);  // silent
    EXPECT_EQ(I.prec.point, c.p);
    EXPECT_EQ(I.prec.decimals, c.d);
    EXPECT_EQ(I.prec.schoolDecimals, 2 * c.p);
  }
  // In school mode D is (D + 2P) / 2: school mode's own P = 5 gives 17.
  I.prec.school = true;
  SetPoint(I.prec, 5);
  EXPECT_EQ(I.prec.decimals, 17);
  EXPECT_EQ(I.prec.schoolDecimals, 10);
  EXPECT_EQ(backend.out.text(), "");
}

TEST_F(PrecisionStatements, RealsInLongArrays) {
  // A long array element holding a real stops `point` inside a program;
  // a real inside a complex value does not.
  uint8_t ref[] = {tok::kVarLongArray, 2, 'A', 'B', tok::kEol};
  BindItems(I, ref);
  ASSERT_EQ(Memory::load16(ref + 2), 0);  // bound to entry 0
  uint16_t bound[] = {3};
  DimensionArray(I, 0, 1, bound);
  EXPECT_FALSE(AnyRealStored(I));
  uint16_t seg = Memory::load16(mem.para(mm::kVariableTableSeg) + 20);
  uint8_t* element2 = mem.para(seg) + 32 + 2 * 2 * (I.prec.word + 1);
  uint16_t complexWithReal[] = {0x2007, 0x0000, 0x4005, 0, 0, 0, 0, 1};
  for (size_t i = 0; i < 8; ++i) Memory::store16(element2 + 2 * i, complexWithReal[i]);
  EXPECT_FALSE(AnyRealStored(I));
  Memory::store16(element2, 0x4001);
  EXPECT_TRUE(AnyRealStored(I));
  I.directLine = false;
  EXPECT_EQ(Run(PointStatement, {kNum, 8, 0}), int(ErrorCode::FractionalExists));
  EXPECT_EQ(I.prec.point, 4);
}

}  // namespace
}  // namespace kalmir
