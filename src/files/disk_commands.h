// The commands that work on files by name rather than on their contents:
// `kill`, `set` (write protection), `rename`, the function `exist(`, and
// `doscmd`, which runs a command line through the host shell.
#pragma once

#include "value/interp.h"

namespace kalmir {

void KillCommand(Interp& I);
void SetCommand(Interp& I);
void RenameStatement(Interp& I);
void ExistFunction(Interp& I);
void DoscmdStatement(Interp& I);

}  // namespace kalmir
