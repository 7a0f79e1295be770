#include "core/statement_loop.h"

#include "core/run_state.h"
#include "core/statement_code.h"
#include "core/trace.h"
#include "exec/control_flow.h"
#include "exec/routines.h"
#include "host/error.h"
#include "text/line_store.h"
#include "text/tokens.h"

namespace kalmir {

namespace {

// The statement loop of the plain handlers: every item through its handler.
void RunPlainStatements(Interp& I, int routineDepth) {
  for (;;) {
    CheckBreak(I);
    if (!DispatchItem(I)) return;
    if (I.routineDepth < routineDepth) return;
  }
}

}  // namespace

// The PC looks at the keyboard only while a key is held; a terminal back
// end raises its attention flag instead when keys arrive (and to have the
// screen shown). Batch input never does: there Ctrl-C bytes are keys for
// the program, and a break comes only as SIGINT.
void KeyboardAttention(Interp& I) {
  if (I.con.TakeBreakKey() && I.breakEnabled) BreakAt(I, I.tp);
}

void LineStart(Interp& I) {
  if (I.mem.byte(I.tp) == tok::kLabel) I.tp = uint16_t(I.tp + 4 + I.mem.byte(uint16_t(I.tp + 1)));
  if (I.trace.on) return TraceHook(I);
  KeyboardCheck(I);
}

bool DispatchItem(Interp& I) {
  uint8_t b = I.mem.byte(I.tp++);
  if (b >= 0x80 && b <= 0xCF) {
    CountStatement(I);
    I.tables->statement[b - 0x80](I);
  } else if (b == tok::kEol) {
    if (I.mem.word(I.tp) == 0) {
      if (I.tp - 1 < mm::kTextStart) {
        if (!I.trace.step) return false;
        StepPromptAtDirectEnd(I);  // resumes the program at the traced line
        return true;
      }
      if (EvalTextEnds(I)) return true;
      EndStatement(I);
    }
    I.tp = uint16_t(I.tp + kRecordHeaderBytes);
    LineStart(I);
  } else if (b == tok::kEq) {
    ReturnValueStatement(I);
  } else {
    --I.tp;
    Raise(ErrorCode::SyntaxError);
  }
  return true;
}

void StatementBudgetSpent(Interp& I) {
  I.statementBudget = 0;
  if (I.budgetSpent) I.budgetSpent(I);  // the harness that set it decides (a session ends)
}

void RunStatements(Interp& I, int routineDepth) {
  if (I.plain) return RunPlainStatements(I, routineDepth);
  RunDecodedStatements(I, routineDepth);
}

}  // namespace kalmir
