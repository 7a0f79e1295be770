// and{ and or{: short-circuit lists of conditions closed by "}". The
// LinkSlot after the token caches the position after the "}", found by a
// scan at the first execution; a list may go on in the following program
// lines when they begin with ":".
#pragma once

#include "value/interp.h"

namespace kalmir {

void AndListFunction(Interp& I);
void OrListFunction(Interp& I);

}  // namespace kalmir
