// The file table (file numbers 0 to 10 and the direct files) and the
// redirection of print, lprint and input.
#pragma once

#include "value/interp.h"

namespace kalmir {

// Closes every numbered and direct file.
void CloseFileTable(Interp& I);
// Output and input redirection back to the screen, the printer and the keyboard.
void ResetRedirection(Interp& I);

}  // namespace kalmir
