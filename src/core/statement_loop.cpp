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

void KeyboardCheck(Interp& I) {
  // The held-key state of a PC keyboard has no counterpart in batch input:
  // Ctrl-C reaches a running program through the asynchronous break instead.
}

void LineStart(Interp& I) {
  if (I.mem.byte(I.tp) == tok::kLabel) I.tp = uint16_t(I.tp + 4 + I.mem.byte(uint16_t(I.tp + 1)));
  if (I.trace.on) return TraceHook(I);
  KeyboardCheck(I);
}

namespace {

// One item of the plain loop at I.tp: a statement through the statement
// table, or a line end. Returns false when a direct line has ended.
bool DispatchItem(Interp& I) {
  uint8_t b = I.mem.byte(I.tp++);
  if (b >= 0x80 && b <= 0xCF) {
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

// The statement loop of the plain handlers: every item through its handler.
void RunPlainStatements(Interp& I, int routineDepth) {
  for (;;) {
    if (*I.breakArmed) {
      *I.breakArmed = 0;
      if (I.breakEnabled) BreakAt(I, I.tp);
    }
    if (!DispatchItem(I)) return;
    if (I.routineDepth < routineDepth) return;
  }
}

}  // namespace

void RunStatements(Interp& I, int routineDepth) {
  if (I.plain) return RunPlainStatements(I, routineDepth);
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
