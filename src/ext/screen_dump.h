// The printer hard copy of the screen (`copy` and the print-screen key),
// in ESC/P printer commands.
//
// m 0 or 1, or any m outside graphics mode: the text screen from the shadow
// buffer, each row (control characters as blanks) and CR LF, then a form
// feed. m 2 or 3 in graphics mode: the graphics screen in 25 bands of 8
// pixel rows; in each band, runs of empty byte columns are skipped with a
// relative move, and every other byte column is sent as a bit image of 8
// printer columns, leftmost pixel first, 3 bytes each: pixel rows 0-3 of
// the band in the first byte and rows 4-7 in the second, each pixel as two
// dots, the top one in the most significant bit; the third byte is 0.
#pragma once

#include "value/interp.h"

namespace kalmir {

// The dump with mode m (values above 3 count as 1). A dump that is running
// already is not started again.
void ScreenDump(Interp& I, unsigned m);

// copy [m]
void CopyCommand(Interp& I);

}  // namespace kalmir
