#include "ext/mode_statements.h"

#include "exec/labels.h"
#include "files/file_table.h"
#include "host/error.h"
#include "text/line_store.h"
#include "text/tokens.h"
#include "value/eval.h"
#include "value/variables.h"

namespace kalmir {

namespace {

bool AtStatementEnd(uint8_t b) {
  return b == tok::kEol || b == tok::kColon || b == tok::kElse || b == tok::kEndif;
}

// The school mode settings: P = 5, ten fraction digits shown, D = 17.
constexpr uint16_t kSchoolPoint = 5;
constexpr uint16_t kSchoolFractionDigits = 10;
constexpr uint16_t kSchoolDecimals = 17;

}  // namespace

void OnStatement(Interp& I) {
  const uint8_t* p = I.mem.ds(I.tp);
  if (p[0] != tok::kExtPrefix || p[1] != tok::ext::kError || p[2] != tok::kGoto)
    Raise(ErrorCode::SyntaxError);
  I.tp = uint16_t(I.tp + 3);
  // The target is looked up each time; the item is never rewritten.
  uint16_t item = I.tp;
  switch (I.mem.byte(item)) {
    case tok::kNumWord: {
      FoundLine f = FindLine(I.mem, I.mem.word(uint16_t(item + 1)));
      if (!f.exact) Raise(ErrorCode::UndefinedLine);
      I.errorTrap = LineRecordView::FirstItem(f.pos);
      I.errorTrapAtLineStart = true;
      I.tp = uint16_t(item + 3);
      return;
    }
    case tok::kLabel:
    case tok::kLabelBound:
      I.errorTrap = LabelItemTarget(I, item);
      I.errorTrapAtLineStart = false;
      I.tp = uint16_t(item + 4 + I.mem.byte(uint16_t(item + 1)));
      return;
    default:
      Raise(ErrorCode::SyntaxError);
  }
}

void SchoolStatement(Interp& I) {
  bool on = true;
  if (!AtStatementEnd(PeekItem(I))) {
    EvalExpression(I);
    on = !TopValue(I).isZero();
    I.calc.Pop();
  }
  // A data file holds reals of the POINT in its header: a new POINT closes
  // the files, as `point` does, so that none receives reals of another.
  const uint16_t oldPoint = I.prec.point;
  if (on) {
    I.prec.school = true;
    I.prec.point = kSchoolPoint;
    I.prec.schoolDecimals = kSchoolFractionDigits;
    I.prec.decimals = kSchoolDecimals;
    if (I.prec.point != oldPoint) CloseFileTable(I);
    return;
  }
  // Leaving school mode restores the defaults. Long variables have blocks
  // of the current W: when the default W differs, they are laid out anew as
  // `word` does it, so no block is smaller than the values it may receive.
  uint16_t oldWord = I.prec.word;
  Precision defaults = I.prec;
  SetDefaults(defaults);
  if (defaults.word != oldWord && I.routineDepth > 0) Raise(ErrorCode::CannotDo);
  I.prec = defaults;
  if (I.prec.word != oldWord || I.prec.point != oldPoint) CloseFileTable(I);
  if (I.prec.word != oldWord) RelayoutVariables(I);
}

void KeywordOnlyStatement(Interp& I) { Raise(ErrorCode::SyntaxError); }

}  // namespace kalmir
