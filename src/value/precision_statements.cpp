#include "value/precision_statements.h"

#include <cstdio>

#include "files/file_table.h"
#include "host/error.h"
#include "text/tokens.h"
#include "value/eval.h"
#include "value/value.h"
#include "value/variables.h"

namespace kalmir {

void PrintWordLine(Interp& I) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "Words for long variables %u (Words for internal calculation %u)",
                unsigned(I.prec.word), unsigned(kMaxWords));
  I.con.CondNewLine();
  I.con.PutString(buf);
  I.con.NewLine();
}

void PrintPointLine(Interp& I) {
  char buf[96];
  if (I.prec.school)
    std::snprintf(buf, sizeof buf, "Fractionals for display %u", unsigned(I.prec.schoolDecimals));
  else
    std::snprintf(buf, sizeof buf, "Words for fractionals %u (Decimals for display %u)",
                  unsigned(I.prec.point), unsigned(I.prec.decimals));
  I.con.CondNewLine();
  I.con.PutString(buf);
  I.con.NewLine();
}

namespace {

// The argument of `word` and `point`: `*` (the largest setting), `-*` (the
// same, silent) or an expression that must be an integer of exactly one word
// between 2 and `max` in magnitude; a negative one is applied silently.
struct Setting {
  uint16_t value;
  bool silent;
};

Setting ReadSetting(Interp& I, uint16_t max) {
  if (PeekItem(I) == tok::kMul) {
    ++I.tp;
    return {max, false};
  }
  if (PeekItem(I) == tok::kMinus && I.mem.byte(uint16_t(I.tp + 1)) == tok::kMul) {
    I.tp += 2;
    return {max, true};
  }
  EvalExpression(I);
  ValueRef v = TopValue(I);
  uint16_t h = v.header();
  uint16_t n = v.word(1);
  I.calc.Pop();
  if ((h & ~kSignBit) != 1 || n < 2 || n > max) Raise(ErrorCode::IllegalParameter);
  return {n, (h & kSignBit) != 0};
}

void RequireOutsideRoutine(const Interp& I) {
  if (I.routineDepth > 0) Raise(ErrorCode::CannotDo);
}

// A `for` frame over a long control variable holds that variable's storage
// paragraph, which a new long-variable length moves: `next` would then add
// into another variable's storage. While such a loop is open the length
// stays (a loop over a short variable holds a table index and is unaffected).
void RequireNoLongForLoop(const Interp& I) {
  for (int i = 0; i < I.forDepth; ++i)
    if (I.forStack[i].cls == tok::kVarLong) Raise(ErrorCode::CannotDo);
}

}  // namespace

void WordStatement(Interp& I) {
  Setting s = ReadSetting(I, I.prec.wordMax);
  RequireOutsideRoutine(I);
  RequireNoLongForLoop(I);
  I.prec.word = s.value;
  I.text.Changed();   // decoded code sized long locations by the old setting
  CloseFileTable(I);
  RelayoutVariables(I);
  if (!s.silent) PrintWordLine(I);
}

void PointStatement(Interp& I) {
  Setting s = ReadSetting(I, kMaxPoint);
  RequireOutsideRoutine(I);
  if (s.value == I.prec.point) return;
  // Stored reals are read with the P in force: inside a program a change is
  // refused while any long variable holds one; a typed line clears them all.
  if (!I.directLine && AnyRealStored(I)) Raise(ErrorCode::FractionalExists);
  SetPoint(I.prec, s.value);
  I.text.Changed();
  CloseFileTable(I);
  if (I.directLine) RelayoutVariables(I);
  if (!s.silent) PrintPointLine(I);
}

}  // namespace kalmir
