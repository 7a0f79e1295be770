// Two ways control leaves a statement loop inside the core only, as
// exceptions like ToPrompt and LeaveInterpreter (host/error.h): both concern
// the step prompt of `tron stop`.
#pragma once

#include "host/error.h"

namespace kalmir {

// A direct line typed at the step prompt has ended: back to the step prompt
// that read it, which waits for the next line.
struct BackToStepPrompt {};

// `run` or `cont` while step prompts wait below, or `run "name"` inside a
// user function called from an expression: the machine stack goes back to
// the input loop's base, where execution continues at the TextPointer (after
// the line-start actions for `run`). The step prompts and the program they
// held, or the evaluations that called the function, are abandoned, as a
// stack reset abandons them.
struct ContinueAtBase {
  bool atLineStart;
};

}  // namespace kalmir
