// The program-file commands: save, asave, load, append, bload, and the
// reading side of `run` with a file name. A program file is read or written
// whole within one command; nothing stays open afterwards.
#pragma once

#include "value/interp.h"

namespace kalmir {

// Statement handlers, entered just after their token.
void SaveCommand(Interp& I);
void AsaveCommand(Interp& I);
void LoadCommand(Interp& I);
void AppendCommand(Interp& I);
void BloadCommand(Interp& I);

// `run` with a file name, entered at the name: loads the program as `load`
// does ("No file", "Disk error", "Text area full", "Illegal program") and
// leaves the text canonical with its end set, the variables cleared and the
// run state reset, ready to be started. The name `I.tailProgram` (the
// command-line tail) is read from the host as it stands.
void LoadProgramForRun(Interp& I);

}  // namespace kalmir
