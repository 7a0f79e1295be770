// The run state of the interpreter and the commands that start, stop and
// resume execution.
#pragma once

#include <cstdint>

#include "value/interp.h"

namespace kalmir {

// Empties the calculation and operator stacks, the for, routine and save
// stacks, clears the continuation and resets the `read` position and the
// error trap (unless `keepTrap`).
void ResetRunState(Interp& I, bool keepTrap = false);

// Break at position p: records the continuation, prints "Break" (with the
// line number) and returns to the input cycle without a prompt.
[[noreturn]] void BreakAt(Interp& I, uint16_t p);

// Whether a position lies inside the program text (not the direct line).
inline bool InProgramText(const Interp& I, uint16_t p) {
  return p >= mm::kTextStart && p < I.text.end;
}

// Statement handlers.
void RunCommand(Interp& I);
void ContCommand(Interp& I);
void EndStatement(Interp& I);
void StopStatement(Interp& I);
void NewCommand(Interp& I);
void ReviveCommand(Interp& I);
void SystemCommand(Interp& I);
void FreeCommand(Interp& I);

// "Free text area  = " with the free bytes of the program text, as `free`
// and start-up print it.
void PrintFreeText(Interp& I);

// Prepares the text for execution: labels, then the program's variables.
void PrepareProgram(Interp& I);

// Hooks of the later subsystems, called at the points where state of theirs
// must be reset.
void CloseAllFiles(Interp& I);
void ResetOutputRouting(Interp& I);

}  // namespace kalmir
