#include "core/input_cycle.h"

#include "core/control.h"
#include "core/error_path.h"
#include "core/run_state.h"
#include "core/statement_loop.h"
#include "editor/edit_commands.h"
#include "editor/navigation.h"
#include "host/error.h"
#include "text/line_store.h"
#include "text/tokenizer.h"
#include "text/tokens.h"
#include "value/variables.h"

namespace kalmir {

namespace {

// Commands that work on the canonical text: a direct line starting with one
// of them runs without the text being prepared first.
bool RunsOnCanonicalText(const uint8_t* items) {
  if (items[0] != tok::kFuncPrefix) return false;
  switch (items[1]) {
    case tok::cmd::kAsave: case tok::cmd::kNew: case tok::cmd::kList:
    case tok::cmd::kEdit: case tok::cmd::kSystem: case tok::cmd::kDelete:
      return true;
    default:
      return false;
  }
}

// Runs statements from `start` until the line or program ends, following the
// error trap when one is set. Returns whether the prompt is printed. Only
// the outermost execution, below every step prompt, is the input loop's
// base where `run` and `cont` typed at a step prompt continue.
bool Execute(Interp& I, uint16_t start) {
  I.tp = start;
  bool lineStart = false;
  for (;;) {
    try {
      if (lineStart) {
        lineStart = false;
        LineStart(I);
      }
      RunStatements(I);
      return true;
    } catch (const BasicError& e) {
      if (!HandleError(I, e.code)) return false;
    } catch (const ToPrompt& t) {
      return t.prompt;
    } catch (const ContinueAtBase& c) {
      if (I.stepPrompts > 0) throw;
      lineStart = c.atLineStart;
    }
  }
}

bool StoreOrExecute(Interp& I, uint16_t count) {
  I.directLine = true;
  I.tp = mm::kDirectLine;  // errors while the line is prepared are direct-mode errors
  TokenizedLine line = TokenizeLine(I.mem, I.mem.ds(mm::kInputLineText), count - 1u);
  if (!line.direct) {
    I.trace = TraceState{};
    I.cont = Continuation{};
    I.errorTrap = 0;
    uint8_t indent = I.mem.byte(uint16_t(mm::kScratchRecord + 4));
    StoreLine(I.mem, I.text, mm::kScratchRecord, line.length);
    NoteStoredLine(I, line.lineNumber, indent);
    return false;
  }
  I.autoMode.on = false;
  CopyToDirectLine(I.mem, mm::kScratchRecord, line.length);
  I.text.Changed();   // a new direct line: what was decoded from the last one is gone
  uint8_t* items = I.mem.ds(kDirectLineItems);
  if (!RunsOnCanonicalText(items)) PrepareProgram(I);
  // The line's own references are bound in every case: a command that works
  // on the canonical text leaves the program unbound (and works when its
  // variables would not fit the table), but the statements after it on the
  // line (`list: a=1`) must not run on unbound references, whose name bytes
  // would be taken for a table index.
  BindItems(I, items);
  return Execute(I, kDirectLineItems);
}

}  // namespace

void PrintPrompt(Interp& I) {
  // Typing starts on a fresh row even without the prompt, or the line read
  // back would take in the output before it.
  if (I.quiet) {
    // Output that ran to the right edge has wrapped the cursor to column 0
    // of a row that continues its logical line; the prompt would have stood
    // there, so the typing goes one row further down.
    const Screen& s = I.con.screen();
    if (s.column() == 0 && s.row() > s.top() && s.RowContinues(s.row() - 1)) I.con.NewLine();
  }
  I.con.CondNewLine();
  if (I.quiet) return;
  I.con.PutString("OK ");
  I.con.NewLine();
}

bool ProcessTypedLine(Interp& I, uint16_t count) {
  I.con.HideCursor();
  I.con.CondNewLine();
  try {
    return StoreOrExecute(I, count);
  } catch (const BasicError& e) {
    HandleError(I, e.code);
    return false;
  } catch (const ToPrompt& t) {
    return t.prompt;
  }
}

void InputCycle(Interp& I, const CycleOptions& opt, uint16_t firstLineCount) {
  bool prompt = firstLineCount > 1 ? ProcessTypedLine(I, firstLineCount) : true;
  for (;;) {
    if (prompt) PrintPrompt(I);
    prompt = false;
    uint16_t count;
    try {
      I.tp = mm::kDirectLine;
      I.directLine = true;
      if (I.autoMode.on) OfferAutoLine(I);
      count = I.con.ReadLine();
    } catch (const BasicError& e) {
      HandleError(I, e.code);
      continue;
    }
    *I.breakArmed = 0;
    I.con.insertMode = false;
    if (count == 0) {
      // Abandoned: auto mode ends with the prompt; otherwise the next page.
      if (I.autoMode.on) {
        I.autoMode.on = false;
        prompt = true;
      } else {
        PageForward(I);
      }
      continue;
    }
    if (count == 1) continue;  // an empty line
    prompt = ProcessTypedLine(I, count);
  }
}

}  // namespace kalmir
