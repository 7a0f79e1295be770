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

}  // namespace kalmir
