// Memory as a program addresses it with `defseg`, `peek(` and `poke`: a
// segment (paragraph number) and a 16-bit offset. As on the 8086 the offset
// wraps within its 64 KB segment and the linear address within the 1 MiB
// image, so no address a program can form reaches outside the image.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/memory.h"

namespace kalmir {

inline uint8_t PeekByte(const Memory& mem, uint16_t seg, uint16_t off) {
  return *mem.linear(mm::ParagraphAddress(seg) + off);
}

inline void PokeByte(Memory& mem, uint16_t seg, uint16_t off, uint8_t b) {
  *mem.linear(mm::ParagraphAddress(seg) + off) = b;
}

// n bytes from seg:off on, the offset wrapping at 64 KB.
inline void PeekBytes(const Memory& mem, uint16_t seg, uint16_t off, uint8_t* dst, size_t n) {
  for (size_t i = 0; i < n; ++i) dst[i] = PeekByte(mem, seg, uint16_t(off + i));
}

inline void PokeBytes(Memory& mem, uint16_t seg, uint16_t off, const uint8_t* src, size_t n) {
  for (size_t i = 0; i < n; ++i) PokeByte(mem, seg, uint16_t(off + i), src[i]);
}

}  // namespace kalmir
