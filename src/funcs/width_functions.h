// zenkaku( and hankaku(: half-width characters (ASCII, JIS X 0201 kana) to
// the full-width double-byte characters of Shift JIS, and back.
#pragma once

#include "value/interp.h"

namespace kalmir {

void ZenkakuFunction(Interp& I);
void HankakuFunction(Interp& I);

}  // namespace kalmir
