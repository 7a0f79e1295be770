// The prompt-and-input cycle: prints "OK ", reads a line with the screen
// editor, tokenizes it, and stores it as a program line or executes it as a
// direct line. Errors come back here through the error path.
#pragma once

#include <cstdint>

#include "value/interp.h"

namespace kalmir {

struct CycleOptions {
  bool quiet = false;   // no "OK " prompt (scripts)
};

// Runs the cycle until the interpreter is left (LeaveInterpreter).
// `firstLine` is the input line already in the image (the command-line tail)
// with its count, or 0 for none.
void InputCycle(Interp& I, const CycleOptions& opt, uint16_t firstLineCount);

// Processes the typed line in the input line of the image (count bytes,
// including the closing 0x0D): stores a program line, or executes a direct
// line. Returns whether the prompt is printed afterwards.
bool ProcessTypedLine(Interp& I, uint16_t count);

// Prints the prompt: "OK " and CR LF, after a CR LF when the cursor is not in column 0.
void PrintPrompt(Interp& I);

}  // namespace kalmir
