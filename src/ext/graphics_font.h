// The 8 x 8 glyphs that graphics text and console text in graphics mode are
// drawn with: row r of character c is byte r of entry c, bit 7 the leftmost
// pixel.
#pragma once

#include <array>
#include <cstdint>

namespace kalmir {

using FontTable = std::array<std::array<uint8_t, 8>, 256>;

const FontTable& GlyphFont();

}  // namespace kalmir
