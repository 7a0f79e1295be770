// Printing values: the `print` and `lprint` statements and the text form of
// every value type.
#pragma once

#include "value/interp.h"
#include "value/value.h"

namespace kalmir {

// Writes the text form of v to the devices of the current mask.
void PrintValue(Interp& I, ValueRef v);

void PrintStatement(Interp& I);
void LprintStatement(Interp& I);

}  // namespace kalmir
