// `gsave` and `gload` (picture files, ext/picture_file.h).
#pragma once

#include <cstdint>
#include <vector>

#include "value/interp.h"

namespace kalmir {

// gsave [name][, "N"]: the screen to a picture file (default extension
// ".KMP"); "N" replaces an existing file without asking. A name ending in
// ".png" writes a PNG picture instead.
void GsaveStatement(Interp& I);
// gload [name]: the picture file's image to the screen, in graphics mode
// entered afresh.
void GloadStatement(Interp& I);

// The screen as a PNG picture, in the colours of the palette registers.
std::vector<uint8_t> ScreenPng(Interp& I);

}  // namespace kalmir
