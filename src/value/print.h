// Printing values: the `print` and `lprint` statements, their item lists
// (separators, print zones, `using(`, `tab(`, the settings items `word` and
// `point`) and the text form of every value type written to the devices of
// the current output mask.
#pragma once

#include <cstdint>

#include "value/interp.h"
#include "value/value.h"

namespace kalmir {

// Writes the text form of v to the devices of the current mask.
void PrintValue(Interp& I, ValueRef v);

// The item list of a print statement from the TextPointer, written to the
// devices of the current mask, ending with a new line unless the last item
// was followed by ";" or ",". A Ctrl-S / Ctrl-C break while long numbers are
// written restores the mask to `maskBefore` and breaks at `statementStart`,
// so that `cont` runs the statement again. (`print #` to a text file runs
// this with the data-file device as the mask.)
void PrintItemList(Interp& I, uint16_t statementStart, uint8_t maskBefore);

// A print statement's item list sent to `devices` only (the mask is
// restored afterwards); `statementStart` is where a break resumes.
void PrintToDevices(Interp& I, uint16_t statementStart, uint8_t devices);

// `print` and `lprint`, with their redirecting forms `print =`, `lprint =`.
void PrintStatement(Interp& I);
void LprintStatement(Interp& I);

}  // namespace kalmir
