// `edit` and `auto`, and the automatic line numbers that the input cycle
// offers while auto mode is on.
#pragma once

#include <cstdint>

#include "value/interp.h"

namespace kalmir {

void EditCommand(Interp& I);   // 0x80 0x97
void AutoCommand(Interp& I);   // 0x80 0xA9

// Before a line is read in auto mode: the next line number (the last used
// + 10) is listed when that line exists, the cursor on its first row at
// column 5 + its indentation; otherwise the number is printed right-aligned
// in 5 columns and blanks lead to the typing column.
void OfferAutoLine(Interp& I);

// A numbered line was stored: auto mode goes on after it, indented like it,
// and it is the line `edit` starts from.
void NoteStoredLine(Interp& I, uint16_t number, uint8_t indent);

}  // namespace kalmir
