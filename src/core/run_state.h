// The run state of the interpreter and the commands that start, stop and
// resume execution.
#pragma once

#include <cstdint>

#include "value/interp.h"

namespace kalmir {

// Break at position p: records the continuation, prints "Break" (with the
// line number) and returns to the input cycle without a prompt.
[[noreturn]] void BreakAt(Interp& I, uint16_t p);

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


}  // namespace kalmir
