#include "core/run_state.h"

#include <cstdio>
#include <string>

#include "core/control.h"
#include "arith/decimal.h"
#include "core/statement_loop.h"
#include "exec/labels.h"
#include "exec/routines.h"
#include "files/file_table.h"
#include "files/program_files.h"
#include "host/error.h"
#include "text/line_store.h"
#include "text/tokens.h"
#include "value/eval.h"
#include "value/variables.h"

namespace kalmir {

namespace {

void PrintLineNumberSuffix(Interp& I, uint16_t p) {
  if (!InProgramText(I, p)) return;
  uint16_t rec = RecordContaining(I.mem, I.text, p);
  if (rec == 0) return;
  I.currentLine = LineRecordView::Number(I.mem, rec);
  I.con.PutString(" in ");
  I.con.PutString(std::to_string(I.currentLine));
}

bool AtStatementEnd(uint8_t b) {
  return b == tok::kEol || b == tok::kColon || b == tok::kEndif;
}

}  // namespace

void BreakAt(Interp& I, uint16_t p) {
  I.con.FlushTypeAhead();
  // `cont` cannot resume inside an expression: the evaluation that called
  // the user function no longer exists once the input cycle has taken over.
  if (InsideExpressionCall(I)) {
    I.cont = Continuation{};
  } else {
    I.cont.pos = p;
    I.cont.calcTop = I.calc.top;
    I.cont.mask = I.con.mask;
    I.cont.printMask = I.con.printMask;
    I.cont.lprintMask = I.con.lprintMask;
  }
  I.con.mask = kDevScreen;
  I.con.CondNewLine();
  I.con.PutString("Break");
  PrintLineNumberSuffix(I, p);
  I.con.NewLine();
  throw ToPrompt{false};
}


void PrepareProgram(Interp& I) {
  PrepareLabels(I);
  BindProgram(I);
}

void RunCommand(Interp& I) {
  bool wasDirect = I.directLine;
  // `run "name"` inside a user function called from an expression: the
  // evaluations that called it still stand on the machine stack. They are
  // abandoned below, as `run` resets the machine stack.
  bool insideEvaluation = InsideExpressionCall(I);
  I.directLine = false;
  uint8_t b = PeekItem(I);
  if ((b != tok::kEol && b != tok::kColon) || I.text.Empty()) {
    // A file name (or, for an empty program, the file chosen on the
    // selection screen): load that program (also from a running program),
    // then start it with the output routing reset and the default precision.
    LoadProgramForRun(I);
    ResetRedirection(I);
    SetDefaults(I.prec);
  } else if (!wasDirect) {
    Raise(ErrorCode::CannotDo);
  }
  InvalidateLabels(I);
  PrepareLabels(I);
  UnbindJumps(I.mem, I.text);
  ClearLinkCaches(I.mem, I.text);
  CloseFileTable(I);
  ResetRunState(I);
  UnbindVariables(I.mem, I.text);
  ClearVariables(I);
  BindProgram(I);
  if (I.text.Empty()) throw ToPrompt{true};
  I.tp = LineRecordView::FirstItem(mm::kTextStart);
  // Reset the machine stack: back to the input loop's base, which starts the
  // program there (below step prompts, or below the evaluations that called
  // a function). From the statement loop itself the program starts in place.
  if (I.stepPrompts > 0 || insideEvaluation) throw ContinueAtBase{true};
  LineStart(I);
}

void ContCommand(Interp& I) {
  if (I.cont.pos == 0 || I.calc.top != I.cont.calcTop) Raise(ErrorCode::CannotDo);
  I.directLine = false;
  BindProgram(I);
  I.con.mask = I.cont.mask;
  I.con.printMask = I.cont.printMask;
  I.con.lprintMask = I.cont.lprintMask;
  I.tp = I.cont.pos;
  I.cont = Continuation{};
  if (I.stepPrompts > 0) throw ContinueAtBase{false};
}

void EndStatement(Interp& I) {
  CloseFileTable(I);
  if (I.con.printerUsed) {
    uint8_t saved = I.con.mask;
    I.con.mask = kDevPrinter;
    I.con.NewLine();
    I.con.mask = saved;
    I.con.printerUsed = false;
  }
  I.cont = Continuation{};
  throw ToPrompt{true};
}

void StopStatement(Interp& I) {
  if (AtStatementEnd(PeekItem(I))) BreakAt(I, I.tp);
  EvalExpression(I);
  I.breakEnabled = !TopValue(I).isZero();
  I.con.breakAllowed = I.breakEnabled;
  I.calc.Pop();
}

void NewCommand(Interp& I) {
  if (!I.directLine) Raise(ErrorCode::CannotDo);
  UnbindVariables(I.mem, I.text);
  UnbindJumps(I.mem, I.text);
  InvalidateLabels(I);
  ResetRunState(I);
  I.currentLine = 0;
  ForgetProgram(I.mem, I.text);
  CloseFileTable(I);
  ResetRedirection(I);
  SetDefaults(I.prec);
  I.trace = TraceState{};
  ClearVariables(I);
  throw ToPrompt{true};
}

void ReviveCommand(Interp& I) {
  UnbindVariables(I.mem, I.text);
  UnbindJumps(I.mem, I.text);
  if (ReviveProgram(I.mem, I.text)) {
    InvalidateLabels(I);
    SetDefaults(I.prec);
    I.trace = TraceState{};
    ResetRunState(I);
    ClearVariables(I);
  }
  throw ToPrompt{true};
}

void PrintFreeText(Interp& I) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "\rFree text area  = %5u bytes", unsigned(I.text.FreeBytes()));
  I.con.PutString(buf);
  I.con.NewLine();
}

void FreeCommand(Interp& I) {
  int virgin = 0;
  for (int i = 0; i < mm::kStackFillWords; ++i)
    if (I.mem.word(uint16_t(mm::kStackReserve + 2 * i)) == mm::kStackFillPattern) ++virgin;
  char buf[48];
  std::snprintf(buf, sizeof buf, "\rVirgin stack area = %5d words", virgin);
  I.con.PutString(buf);
  I.con.NewLine();
  PrintFreeText(I);
  throw ToPrompt{true};
}

void SystemCommand(Interp& I) {
  CloseFileTable(I);
  ResetRedirection(I);
  throw LeaveInterpreter{0};
}

}  // namespace kalmir
