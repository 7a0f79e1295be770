// DATA, READ and RESTORE. A data item is an expression in the program text,
// evaluated when it is read, so anything the evaluator accepts can be data.
// `data` statements are found anywhere in a line and read as one sequence
// across lines. The read position (I.readPos) is where the next search
// starts; I.readInData says it lies just after an item of a `data`
// statement, where a "," continues that statement. The reset of the run
// state puts the position at the start of the program.
#pragma once

#include "value/interp.h"

namespace kalmir {

// read target {, target}: each target takes the next item ("No data").
void ReadStatement(Interp& I);
// restore line / restore label ("No data" for a missing line, "Undefined
// line number/label" for a missing label).
void RestoreStatement(Interp& I);

}  // namespace kalmir
