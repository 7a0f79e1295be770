#include "core/statement_loop.h"

#include "core/run_state.h"
#include "core/trace.h"
#include "exec/control_flow.h"
#include "exec/routines.h"
#include "host/error.h"
#include "text/line_store.h"
#include "text/tokens.h"

namespace kalmir {

void KeyboardCheck(Interp& I) {
  // The held-key state of a PC keyboard has no counterpart in batch input:
  // Ctrl-C reaches a running program through the asynchronous break instead.
}

void LineStart(Interp& I) {
  if (I.mem.byte(I.tp) == tok::kLabel) I.tp = uint16_t(I.tp + 4 + I.mem.byte(uint16_t(I.tp + 1)));
  if (I.trace.on) return TraceHook(I);
  KeyboardCheck(I);
}

void RunStatements(Interp& I, int routineDepth) {
  const uint8_t* ds = I.mem.ds();
  const Handler* statements = I.tables->statement;
  for (;;) {
    if (*I.breakArmed) {
      *I.breakArmed = 0;
      if (I.breakEnabled) BreakAt(I, I.tp);
    }
    uint8_t b = ds[I.tp++];
    if (b >= 0x80 && b <= 0xCF) {
      statements[b - 0x80](I);
    } else if (b == tok::kEol) {
      if (Memory::load16(ds + I.tp) == 0) {
        if (I.tp - 1 < mm::kTextStart) {
          if (!I.trace.step) return;
          StepPromptAtDirectEnd(I);  // resumes the program at the traced line
          continue;
        }
        if (EvalTextEnds(I)) continue;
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
    if (I.routineDepth < routineDepth) return;
  }
}

}  // namespace kalmir
