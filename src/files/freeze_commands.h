// `freeze` and `melt`: the whole state of the interpreter written to one
// file and read back, so that a long computation can be stopped and
// resumed later in another process, with the program, the variables and
// arrays, the precision, the screen and the open files as they were.
//
// The file (files/freeze_file.h) holds the memory image from the data
// space up to the end of the used heap, the shadow screen, and the machine
// state record (files/freeze_state.h). It names the build that made it:
// only the same version with the same state layout melts it.
//
// `freeze` [name] and `melt` [name]: a name is taken when the statement
// goes on with a double quote (a string expression that begins with a
// literal); ".ICE" is its default extension; without one, or for a drive
// or directory alone, the file is KM.ICE there. Both end at the prompt with
// "OK ". A program that freezes itself stops there as at a break, so
// that `cont` goes on after the `freeze` (here, or after a melt).
//
// `melt` checks the whole file before it changes anything: a foreign,
// truncated or damaged file is "Cannot melt", a file made on a screen of
// another size "different video mode", and the session stays as it was.
// Then the state is replaced and the files it names are opened again by
// their names and positions.
#pragma once

#include "value/interp.h"

namespace kalmir {

// Statement handlers, entered just after their token.
void FreezeCommand(Interp& I);
void MeltCommand(Interp& I);

}  // namespace kalmir
