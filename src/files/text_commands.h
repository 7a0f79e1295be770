// The commands that rewrite or inspect the program text as a whole:
// `delete` and `renum` (line ranges and numbers), `vchg` (renaming a
// variable), and the cross-reference listings `vlist`, `vxref`, `xref` with
// their printer forms `lvlist`, `lvxref`, `lxref`. The text work itself is
// in text/ (line_store, renumber, rename_variable, xref); these handlers
// read the arguments and do what the run state needs around it.
#pragma once

#include "value/interp.h"

namespace kalmir {

void DeleteCommand(Interp& I);
void RenumCommand(Interp& I);
void VchgCommand(Interp& I);
void VlistCommand(Interp& I);
void LvlistCommand(Interp& I);
void VxrefCommand(Interp& I);
void LvxrefCommand(Interp& I);
void XrefCommand(Interp& I);
void LxrefCommand(Interp& I);

}  // namespace kalmir
