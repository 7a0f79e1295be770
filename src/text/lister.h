// The lister: a LineRecord back into canonical source text, which tokenizes
// back to the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "host/memory.h"

namespace kalmir {

struct ListOptions {
  bool school = false;     // token 0xE7 shown as " mod " instead of "@"
};

// The text of the record at `rec` (line number right-aligned in 5 columns,
// indent, items), without CR LF. Jump targets must be unbound; variable
// references may be bound (names are then taken from the VariableTable).
std::string ListRecord(const Memory& mem, uint16_t rec, ListOptions opt = {});

// The per-item part alone, for the items from `p` up to a 0x0D (decode().
std::string ListItems(const Memory& mem, const uint8_t* p, ListOptions opt = {});

}  // namespace kalmir
