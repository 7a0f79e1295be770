// The one skip rule of the item stream: given the position of an item's first
// byte, where the next item starts. Every scanner uses it.
//
//   0x0D                      1 byte (the caller decides what a line end means)
//   0x22 string literal       up to and including the closing 0x22
//   other bytes below 0x80    1 byte (raw characters; "_X" is two of them)
//   0x80 t                    2 bytes; 4 for and{ / or{ (t = 0xE7, 0xE8), which carry a LinkSlot
//   0x81..0x86 n name         2 + n bytes (variable reference)
//   0xB2 t                    2 bytes (extended token)
//   0xAF slot 0xB0 slot       6 bytes (elseif)
//   0x98 slot text            rem: see below
//   0xBB 0xF2 value           hexadecimal literal, with its value
//   other 0x87..0xEF          1 byte, 3 with a LinkSlot (tok::hasLinkSlot)
//   0xF0                      1 byte; 0xF1 w and 0xF4 w: 3 bytes
//   0xF2 header words         3 + 2L bytes (L = header & 0x3FF)
//   0xF5/0xF6 n name slot     4 + n bytes
//   0xF3, 0xF7..0xFF          "Syntax error"
#pragma once

#include <cstdint>

#include "host/memory.h"

namespace kalmir {

// Position after the item that starts at `pos` (a data-space offset). An item
// that starts with 0xF3 or 0xF7..0xFF raises "Syntax error". A rem item
// continues at the position its LinkSlot holds, or at its own line's 0x0D.
// A string literal that meets a 0x0D before its closing quote ends there.
uint16_t SkipItem(const Memory& mem, uint16_t pos);

// The same rule on a plain buffer (an encoded string, a scratch record). A
// rem item runs to its own 0x0D; the buffer must end with a 0x0D.
const uint8_t* SkipItem(const uint8_t* p);

// The non-raising form: nullptr for a byte that starts no item.
const uint8_t* NextItem(const uint8_t* p);

// The rule inside one line of the text: a rem item runs to its own 0x0D
// whatever its LinkSlot holds. Returns false (and leaves `next`) for a byte
// that starts no item. Used by the passes that walk the text line by line.
bool SkipItemInLine(const Memory& mem, uint16_t pos, uint16_t& next);

}  // namespace kalmir
