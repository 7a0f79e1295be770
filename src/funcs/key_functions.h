// The keyboard functions: inkey (a waiting key, or nothing) and input$(
// (a number of keys, waiting for each). A key's byte is its character code,
// or its scan code when the character code is 0 (cursor and function keys).
// Keys come from the console's keyboard: in batch mode the bytes of
// standard input.
#pragma once

#include "value/interp.h"

namespace kalmir {

void InkeyFunction(Interp& I);
void InputStrFunction(Interp& I);

}  // namespace kalmir
