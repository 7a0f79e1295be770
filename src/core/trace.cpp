#include "core/trace.h"

#include <cstdio>

#include "core/control.h"
#include "host/error.h"
#include "core/input_cycle.h"
#include "core/run_state.h"
#include "core/statement_loop.h"
#include "text/line_store.h"
#include "text/lister.h"
#include "text/tokens.h"
#include "value/eval.h"
#include "value/variables.h"

namespace kalmir {

namespace {

void RecordContinuation(Interp& I, uint16_t p) {
  I.cont.pos = p;
  I.cont.calcTop = I.calc.top;
  I.cont.mask = I.con.mask;
  I.cont.printMask = I.con.printMask;
  I.cont.lprintMask = I.con.lprintMask;
}

void RestoreRouting(Interp& I) {
  I.con.mask = I.cont.mask;
  I.con.printMask = I.cont.printMask;
  I.con.lprintMask = I.cont.lprintMask;
}

// A step prompt waiting below the code that runs while it is active.
struct StepPromptScope {
  Interp& I;
  explicit StepPromptScope(Interp& interp) : I(interp) { ++I.stepPrompts; }
  ~StepPromptScope() { --I.stepPrompts; }
};

// Waits at the step prompt until Enter alone resumes the program. Lines typed
// here are processed as at the prompt; a direct line runs and the step
// prompt comes back. The prompt is one state, however many lines are typed
// at it: the end of a typed line returns here (BackToStepPrompt) instead of
// opening a prompt inside the line, and `run` or `cont` leave it for the
// input loop's base (ContinueAtBase), so the host stack does not grow with
// the lines typed.
void StepPrompt(Interp& I) {
  StepPromptScope scope(I);
  for (;;) {
    I.directLine = false;
    if (I.cont.pos == 0) {
      PrintPrompt(I);
      throw ToPrompt{false};
    }
    uint16_t count;
    try {
      count = I.con.ReadLine();
    } catch (const BasicError&) {
      continue;
    }
    *I.breakArmed = 0;
    if (count == 0) continue;
    if (count == 1) {
      I.con.ScreenPut(0x05);  // back onto the row the listing ended on
      uint16_t p = I.cont.pos;
      BindProgram(I);
      RestoreRouting(I);
      I.cont = Continuation{};
      I.tp = p;
      KeyboardCheck(I);
      return;
    }
    try {
      ProcessTypedLine(I, count);
    } catch (const BackToStepPrompt&) {
    }
  }
}

}  // namespace

void TraceHook(Interp& I) {
  uint16_t p = I.tp;
  if (I.directLine || p < mm::kTextStart || I.mem.byte(uint16_t(p - 1)) == tok::kColon ||
      (I.trace.depthLimit >= 0 && I.routineDepth > I.trace.depthLimit)) {
    return KeyboardCheck(I);
  }
  RecordContinuation(I, p);
  uint16_t rec = RecordContaining(I.mem, I.text, p);
  I.currentLine = LineRecordView::Number(I.mem, rec);
  if (!I.trace.step) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "$%5u  ", unsigned(I.currentLine));
    I.con.PutString(buf);
    BindProgram(I);
    RestoreRouting(I);
    I.cont = Continuation{};
    KeyboardCheck(I);
    return;
  }
  UnbindJumps(I.mem, I.text);
  I.con.CondNewLine();
  I.con.Put('$');
  ListOptions opt;
  opt.school = I.prec.school;
  opt.boundNames = I.text.variablesBound;
  I.con.PutString(ListRecord(I.mem, rec, opt));
  I.con.NewLine();
  StepPrompt(I);
}

void StepPromptAtDirectEnd(Interp& I) {
  if (I.stepPrompts > 0) throw BackToStepPrompt{};
  StepPrompt(I);
}

void TronCommand(Interp& I) {
  if (!I.trace.on) I.trace = TraceState{true, false, -1};
  for (;;) {
    uint8_t b = PeekItem(I);
    if (b == tok::kStop) {
      I.trace.step = true;
      ++I.tp;
    } else if (b == tok::kFuncPrefix && I.mem.byte(uint16_t(I.tp + 1)) == tok::cmd::kSkip) {
      I.trace.depthLimit = I.routineDepth;
      I.tp += 2;
    } else {
      break;
    }
  }
}

void TroffCommand(Interp& I) { I.trace = TraceState{}; }

}  // namespace kalmir
