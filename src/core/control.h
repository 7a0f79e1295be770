// How control leaves the statement loop: back to the input cycle (with or
// without the "OK " prompt) or out of the interpreter. These travel as
// exceptions so that nested statement loops (user functions inside
// expressions) unwind cleanly.
#pragma once

namespace kalmir {

// Return to the input cycle; print the "OK " prompt first when `prompt`.
struct ToPrompt {
  bool prompt;
};

// `system` or the end of input: leave the interpreter with exit status 0.
struct LeaveInterpreter {
  int status = 0;
};

// A direct line typed at the step prompt has ended: back to the step prompt
// that read it, which waits for the next line.
struct BackToStepPrompt {};

// `run` or `cont` while step prompts wait below: the machine stack goes back
// to the input loop's base, where execution continues at the TextPointer
// (after the line-start actions for `run`). The step prompts and the
// program they held are abandoned, as a stack reset abandons them.
struct ContinueAtBase {
  bool atLineStart;
};

}  // namespace kalmir
