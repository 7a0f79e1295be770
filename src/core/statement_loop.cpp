#include "core/statement_loop.h"

#include "core/loop_plan.h"
#include "core/run_state.h"
#include "core/trace.h"
#include "exec/control_flow.h"
#include "exec/fast_statements.h"
#include "exec/routines.h"
#include "host/error.h"
#include "text/line_store.h"
#include "text/tokens.h"

namespace kalmir {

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

void RunStatements(Interp& I, int routineDepth) {
  uint8_t* image = fast::Image(I);
  const uint8_t* ds = I.mem.ds();
  const Handler* statements = I.tables->statement;
  // The TextPointer lives in a register here; I.tp is brought up to date
  // before anything else can look at it (a handler, Break, an error).
  uint16_t tp = I.tp;
  volatile std::sig_atomic_t* breakArmed = I.breakArmed;
  // Whether the stacks have room for the fast paths; only handlers change it.
  bool room = fast::Room(I);
  for (;;) {
    if (*breakArmed) {
      *breakArmed = 0;
      I.tp = tp;
      if (I.breakEnabled) BreakAt(I, tp);
    }
    uint8_t b = ds[tp++];
    // The statements of inner loops first, without a call when they can.
    if (tok::isVariable(b)) {
      if (room && fast::Assignment(I, image, uint16_t(tp - 1), tp)) {
        if (ds[tp] == tok::kColon) ++tp;  // the separator does nothing
        // The loop body's last statement before its `next`: on at once.
        if (ds[tp] == tok::kNext) {
          uint16_t after = uint16_t(tp + 1);
          int depth = I.forDepth;
          if (fast::Next(I, image, after)) tp = AfterNext(I, depth, after);
        }
        continue;
      }
    } else if (b == tok::kNext) {
      int depth = I.forDepth;
      if (fast::Next(I, image, tp)) {
        tp = AfterNext(I, depth, tp);
        continue;
      }
    } else if (b == tok::kColon) {
      continue;
    } else if (b == tok::kIf) {
      if (room && fast::If(I, image, tp)) {
        if (ds[tp] != tok::kEol) continue;
        ++tp;
        goto lineEnd;  // the false branch ends the line
      }
    } else if (b == tok::kThen) {
      if (!fast::MaybeJumpTarget(ds[tp])) continue;
    } else if (b == tok::kInc || b == tok::kDec) {
      if (fast::IncDec(I, image, tp, b == tok::kInc ? 1 : -1)) continue;
    } else if (b == tok::kEol) {
    lineEnd:
      if (Memory::load16(ds + tp) != 0 && !I.trace.on) {
        // On to the next line: its header and a leading label skipped,
        // then the keyboard check point.
        tp = uint16_t(tp + kRecordHeaderBytes);
        if (ds[tp] == tok::kLabel) tp = uint16_t(tp + 4 + ds[tp + 1]);
        I.tp = tp;
        KeyboardCheck(I);
        // A loop's `next` alone on its line, the common shape: at once.
        if (ds[tp] == tok::kNext) {
          uint16_t after = uint16_t(tp + 1);
          int depth = I.forDepth;
          if (fast::Next(I, image, after)) tp = AfterNext(I, depth, after);
        }
        continue;
      }
      b = tok::kEol;
    }
    I.tp = tp;
    if (b >= 0x80 && b <= 0xCF) {
      statements[b - 0x80](I);
    } else if (b == tok::kEol) {
      if (Memory::load16(ds + I.tp) == 0) {
        if (I.tp - 1 < mm::kTextStart) {
          if (!I.trace.step) return;
          StepPromptAtDirectEnd(I);  // resumes the program at the traced line
          tp = I.tp;
          room = fast::Room(I);
          continue;
        }
        if (EvalTextEnds(I)) {
          tp = I.tp;
          room = fast::Room(I);
          continue;
        }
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
    tp = I.tp;
    room = fast::Room(I);
    if (I.routineDepth < routineDepth) return;
  }
}

}  // namespace kalmir
