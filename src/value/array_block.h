// The layout of an array block in the variable heap (paragraph aligned):
// word 0 the number of dimensions d (1..3), word 1 zero, then for each of
// the three dimensions its maximum index and its stride (words 2..7), and
// the elements from byte 32 in row-major order.
#pragma once

#include <cstdint>

namespace kalmir::array_block {

inline constexpr uint32_t kHeaderBytes = 32;
inline constexpr uint32_t kDimensions = 0;                       // byte offset of d
inline constexpr uint32_t MaxIndexOffset(int k) { return 4 + 4 * k; }
inline constexpr uint32_t StrideOffset(int k) { return 6 + 4 * k; }

}  // namespace kalmir::array_block
