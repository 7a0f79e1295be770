#include "exec/data.h"

#include "exec/labels.h"
#include "files/data_files.h"
#include "host/error.h"
#include "text/chars.h"
#include "text/items.h"
#include "text/line_store.h"
#include "text/tokens.h"
#include "value/eval.h"
#include "value/variables.h"

namespace kalmir {

namespace {

uint16_t SkipBlanks(const Interp& I, uint16_t p) {
  while (chars::IsBlank(I.mem.byte(p))) ++p;
  return p;
}

// Where the next data item starts: after the "," that follows the item just
// read, or after the next `data` token from the read position on. The walk
// ends at the end of the program ("No data"), and also at the end of the
// text: a read position left behind by an edit of the program must not send
// it through the rest of memory.
uint16_t NextDataItem(const Interp& I) {
  uint16_t p = I.readPos;
  if (I.readInData && I.mem.byte(p) == tok::kComma) return SkipBlanks(I, uint16_t(p + 1));
  if (p == mm::kTextStart) {
    if (I.mem.word(p) == 0) Raise(ErrorCode::NoData);
    p = LineRecordView::FirstItem(p);
  }
  for (;;) {
    if (p < mm::kTextStart || p >= I.text.end) Raise(ErrorCode::NoData);
    uint8_t b = I.mem.byte(p);
    if (b == tok::kData) return SkipBlanks(I, uint16_t(p + 1));
    if (b == tok::kEol) {
      if (I.mem.word(uint16_t(p + 1)) == 0) Raise(ErrorCode::NoData);
      p = uint16_t(p + 1 + kRecordHeaderBytes);
      continue;
    }
    p = SkipItem(I.mem, p);
  }
}

// Evaluates the next item where it stands (its errors are reported at its
// line) and pushes its value.
void ReadItem(Interp& I) {
  uint16_t at = I.tp;
  I.tp = NextDataItem(I);
  EvalExpression(I);
  I.readPos = I.tp;
  I.readInData = true;
  I.tp = at;
}

}  // namespace

void ReadStatement(Interp& I) {
  for (;;) {
    ReadItem(I);
    // not implemented yet: reading into ema( elements and the in-place forms
    if (!tok::isVariable(PeekItem(I))) Raise(ErrorCode::SyntaxError);
    VarLocation loc = ResolveVariable(I);
    StoreValue(I, loc, TopValue(I));
    I.calc.Pop();
    if (PeekItem(I) != tok::kComma) return;
    ++I.tp;
  }
}

void RestoreStatement(Interp& I) {
  uint16_t item = I.tp;
  switch (I.mem.byte(item)) {
    case tok::kNumWord: {
      FoundLine f = FindLine(I.mem, I.mem.word(uint16_t(item + 1)));
      if (!f.exact) Raise(ErrorCode::NoData);
      I.readPos = LineRecordView::FirstItem(f.pos);
      I.tp = uint16_t(item + 3);
      break;
    }
    case tok::kLabel:
    case tok::kLabelBound:
      I.readPos = LabelItemTarget(I, item);
      I.tp = uint16_t(item + 4 + I.mem.byte(uint16_t(item + 1)));
      break;
    case tok::kHash:
      RestoreDataFile(I);
      break;
    default:
      Raise(ErrorCode::SyntaxError);
  }
  I.readInData = false;
}

}  // namespace kalmir
