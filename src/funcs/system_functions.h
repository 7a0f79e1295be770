// The small functions about the system: version, the cursor-key scan codes
// #up, #down, #left and #right, #sys(, the text cursor position posx and
// posy, and the operands dir, date and time that share their tokens with
// commands.
#pragma once

#include "value/interp.h"

namespace kalmir {

inline constexpr const char* kVersionText = "KALMIR86(CGA) for IBM-PC version 8.8f";

void VersionFunction(Interp& I);
void UpFunction(Interp& I);
void DownFunction(Interp& I);
void LeftFunction(Interp& I);
void RightFunction(Interp& I);
void SysFunction(Interp& I);
void PosxFunction(Interp& I);
void PosyFunction(Interp& I);
void DirFunction(Interp& I);

// The command tokens dir/files, date/date$ and time/time$ used as operands:
// entered on the token byte (after the FunctionPrefix).
void CommandFunction(Interp& I);

}  // namespace kalmir
