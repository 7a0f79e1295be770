// The tokenizer: one source line (typed, or read from a text program file)
// into the item stream of a LineRecord.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/memory.h"
#include "host/memory_map.h"

namespace kalmir {

struct TokenizedLine {
  bool direct = true;        // no line number
  uint16_t lineNumber = 0;   // program lines only
  uint16_t length = 0;       // bytes of the record written, link word included
};

// Tokenizes the line `text` (n bytes, or up to a 0x0D) into a record at data
// offset `dst`: link word 0, then for a program line the line number and
// indent byte, the items and the 0x0D. A record that would pass `capacity`
// bytes raises "Line too long". Errors ("Illegal Line number", "Overflow")
// are raised; the program text is not touched. The source text must not
// overlap the record. No heap allocation.
TokenizedLine TokenizeLine(Memory& mem, const uint8_t* text, size_t n,
                           uint16_t dst = mm::kScratchRecord, uint16_t capacity = mm::kSlotBytes);

// Tokenizes `text` as items only (no line number is looked for), writing the
// items and a final 0x0D to `out` (at most `capacity` bytes, "Line too long"
// beyond). Returns the number of bytes written. Used for input answers,
// encode( and eval( texts.
size_t TokenizeItems(const uint8_t* text, size_t n, uint8_t* out, size_t capacity);

}  // namespace kalmir
