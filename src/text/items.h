// The one skip rule of the item stream: given the position of an item's first
// byte, where the next item starts. Every scanner uses it.
#pragma once

#include <cstdint>

#include "host/memory.h"

namespace kalmir {

// Position after the item that starts at `pos` (a data-space offset). An item
// that starts with 0xF3 or 0xF7..0xFF raises "Syntax error". A rem item
// continues at the position its LinkSlot holds, or at its own line's 0x0D.
uint16_t SkipItem(const Memory& mem, uint16_t pos);

// The same rule on a plain buffer (an encoded string, a scratch record).
const uint8_t* SkipItem(const uint8_t* p);

}  // namespace kalmir
