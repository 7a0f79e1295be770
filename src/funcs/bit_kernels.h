// The loops of the bit functions over magnitudes as they lie in the image:
// sixteen-bit words, low byte first. The operations work on each bit alone,
// so any grouping of the bytes gives the same result: the loops take 32
// bytes at a time where the processor has AVX2, 8 otherwise, and the last
// words one by one.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kalmir {

enum class BitOp { kAnd, kOr, kXor };

// d := a op b over `bytes` bytes (even). d may be a or b itself; no other
// overlap is allowed.
void CombineBits(BitOp op, uint8_t* d, const uint8_t* a, const uint8_t* b, size_t bytes);

// The number of one bits in `bytes` bytes (even).
unsigned CountBits(const uint8_t* p, size_t bytes);

// The loops without AVX2 or popcnt, which the two above fall back to on a
// processor that lacks them (the tests compare both forms).
void CombineBitsPortable(BitOp op, uint8_t* d, const uint8_t* a, const uint8_t* b, size_t bytes);
unsigned CountBitsPortable(const uint8_t* p, size_t bytes);

}  // namespace kalmir
