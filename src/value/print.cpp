#include "value/print.h"

#include "files/data_files.h"
#include "files/redirection.h"
#include "host/error.h"
#include "host/printer.h"
#include "text/tokens.h"
#include "value/eval.h"
#include "value/precision_statements.h"
#include "value/print_text.h"

namespace kalmir {

namespace {

// Long texts are written in pieces with a pause/break poll between them.
constexpr size_t kPollChunk = 256;

struct PrintState {
  uint16_t statementStart;
  uint8_t maskBefore;
  UsingFormat format;
  bool usingMode = false;
};

// Text to the devices of the current mask.
class DeviceSink final : public TextSink {
 public:
  DeviceSink(Interp& I, const PrintState& st) : I_(I), st_(st) {}
  void Write(const char* s, size_t n) override {
    for (;;) {
      size_t k = n < kPollChunk ? n : kPollChunk;
      for (size_t i = 0; i < k; ++i) I_.con.Put(uint8_t(s[i]));
      s += k;
      n -= k;
      if (n == 0) return;
      Poll();
    }
  }

 private:
  void Poll() {
    if (I_.con.PollNumberOutput() != PollResult::Break) return;
    I_.con.mask = st_.maskBefore;
    I_.hooks.breakAt(I_, st_.statementStart);
  }
  Interp& I_;
  const PrintState& st_;
};

// Tokens that may start an item. Raw bytes and unknown tokens go to the
// evaluator, which reports them; statement keywords and separators end the
// list.
bool StartsItem(uint8_t b) {
  if (b == tok::kEol) return false;
  if (b < 0x87 || b >= 0xF0) return true;
  switch (b) {
    case tok::kImag: case tok::kRes: case tok::kHex: case tok::kFn: case tok::kExtPrefix:
    case tok::kMinus: case tok::kPlus: case tok::kWord: case tok::kPoint:
      return true;
    default:
      return false;
  }
}

bool IsFunction(const Interp& I, uint8_t fn) {
  return PeekItem(I) == tok::kFuncPrefix && I.mem.byte(uint16_t(I.tp + 1)) == fn;
}

// `using(` [m] [, [n]] `)` `,`.
void ParseUsing(Interp& I, PrintState& st) {
  I.tp += 2;
  UsingFormat f;
  if (PeekItem(I) != tok::kComma && PeekItem(I) != tok::kCloseParen) {
    f.hasWidth = true;
    f.width = EvalWord(I);
  }
  if (PeekItem(I) == tok::kComma) {
    ++I.tp;
    if (PeekItem(I) != tok::kCloseParen) {
      f.hasFraction = true;
      f.fraction = EvalWord(I);
    }
  }
  Expect(I, tok::kCloseParen);
  Expect(I, tok::kComma);
  if (f.width > UsingFormat::kMax || f.fraction > UsingFormat::kMax ||
      f.width + f.fraction > UsingFormat::kMax)
    Raise(ErrorCode::IllegalParameter);
  st.format = f;
  st.usingMode = true;
}

// The column the output stands in: the screen's, else the printer's, else
// that of a redirection file.
int OutputColumn(Interp& I) {
  uint8_t m = I.con.mask;
  if (m & kDevScreen) return I.con.column();
  if (m & kDevPrinter) return I.con.printer().column();
  if (m & kDevPrintFile) return I.redirection.print.column;
  if (m & kDevLprintFile) return I.redirection.lprint.column;
  if (m & kDevDataFile) return DataFileColumn(I);
  return 0;
}

// `tab(n)`: blanks up to column n of the current row (counted from 0, as
// `locate` and `posx` count); from a column past n, a new row first. On the
// screen n stops at the last column.
void PrintTab(Interp& I) {
  I.tp += 2;
  EvalParenthesised(I);
  WordResult w = ValueAsWord(TopValue(I));
  I.calc.Pop();
  if (!w.ok) Raise(ErrorCode::IllegalParameter);
  int target = w.value;
  if ((I.con.mask & kDevScreen) && target >= I.con.width()) target = I.con.width() - 1;
  int col = OutputColumn(I);
  if (col > target) {
    I.con.NewLine();
    col = 0;
  }
  for (; col < target; ++col) I.con.Put(' ');
}

// One item that is not `using(`; the separators after it are the caller's.
void PrintItem(Interp& I, const PrintState& st, TextSink& sink) {
  uint8_t b = PeekItem(I);
  if (b == tok::kWord) {
    ++I.tp;
    return PrintWordLine(I);
  }
  if (b == tok::kPoint) {
    ++I.tp;
    return PrintPointLine(I);
  }
  if (IsFunction(I, tok::fn::kTab)) return PrintTab(I);
  EvalExpression(I);
  TextStyle style;
  if (st.usingMode) style.format = &st.format;
  ValueRef v = TopValue(I);
  I.con.stringText = v.type() == kTypeString;
  try {
    WriteValueText(v, I.prec, style, sink);
  } catch (...) {
    I.con.stringText = false;
    throw;
  }
  I.con.stringText = false;
  I.calc.Pop();
}

}  // namespace

void PrintToDevices(Interp& I, uint16_t start, uint8_t devices) {
  RedirectOutputScope scope(I);
  uint8_t saved = I.con.mask;
  I.con.mask = devices;
  try {
    PrintItemList(I, start, saved);
  } catch (...) {
    I.con.mask = saved;
    throw;
  }
  I.con.mask = saved;
  scope.Finish();
}

void PrintValue(Interp& I, ValueRef v) {
  PrintState st{I.tp, I.con.mask, {}, false};
  DeviceSink sink(I, st);
  WriteValueText(v, I.prec, TextStyle{}, sink);
}

void PrintItemList(Interp& I, uint16_t statementStart, uint8_t maskBefore) {
  PrintState st{statementStart, maskBefore, {}, false};
  DeviceSink sink(I, st);
  bool newline = true;
  for (;;) {
    uint8_t b = PeekItem(I);
    if (b == tok::kComma) {           // a "," in item position: one more print zone
      ++I.tp;
      I.con.Put('\t');
      newline = false;
      continue;
    }
    if (!StartsItem(b)) break;
    newline = true;
    if (IsFunction(I, tok::fn::kUsing)) {
      ParseUsing(I, st);              // its "," belongs to it
      continue;
    }
    PrintItem(I, st, sink);
    b = PeekItem(I);
    if (b == tok::kSemicolon) {
      ++I.tp;
      newline = false;
    } else if (b == tok::kComma) {
      ++I.tp;
      I.con.Put('\t');
      newline = false;
    } else {
      break;
    }
  }
  if (newline) I.con.NewLine();
}

void PrintStatement(Interp& I) {
  uint8_t b = PeekItem(I);
  if (b == tok::kEq) return RedirectPrint(I);
  if (b == tok::kHash) return PrintToDataFile(I, uint16_t(I.tp - 1));
  PrintToDevices(I, uint16_t(I.tp - 1), I.con.printMask);
}

void LprintStatement(Interp& I) {
  if (PeekItem(I) == tok::kEq) return RedirectLprint(I);
  PrintToDevices(I, uint16_t(I.tp - 1), I.con.lprintMask);
}

}  // namespace kalmir
