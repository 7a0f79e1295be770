// The layout of an array block in the variable heap (paragraph aligned):
// word 0 the number of dimensions d (1..3), word 1 zero, then for each of
// the three dimensions its maximum index and its stride (words 2..7), and
// the elements from byte 32 in row-major order.
#pragma once

#include <cstdint>

#include "host/memory_map.h"

namespace kalmir::array_block {

inline constexpr uint32_t kHeaderBytes = 32;
inline constexpr uint32_t kDimensions = 0;                       // byte offset of d
inline constexpr uint32_t MaxIndexOffset(int k) { return 4 + 4 * k; }
inline constexpr uint32_t StrideOffset(int k) { return 6 + 4 * k; }

// The linear address of element number `element` (row-major) of the block
// at paragraph `storage`, elements of `elementBytes` each. Blocks may pass
// 64 KB; the address wraps at the end of the image as the machine's did.
inline constexpr uint32_t ElementAddress(uint16_t storage, uint32_t element, uint32_t elementBytes) {
  return mm::ParagraphAddress(storage) + kHeaderBytes + element * elementBytes;
}

}  // namespace kalmir::array_block
