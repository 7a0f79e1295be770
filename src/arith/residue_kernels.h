// The inner loops of the modular polynomial arithmetic, on 64-bit
// accumulators that stay far below 2^64: multiply-and-add of residues and
// the reduction modulo p. On processors with AVX2 four words go at a time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kalmir::poly {

// r[j] += c * d[j] for c, d below 2^32, with no carry from one word into
// the next (the callers keep every sum below 2^63).
void AddScaled(uint64_t* r, const uint32_t* d, size_t n, uint32_t c);

// out[j] = x[j] mod p for x[j] below 2^48 and 2 <= p < 2^16.
void ReduceResidues(const uint64_t* x, size_t n, uint32_t p, uint32_t* out);

}  // namespace kalmir::poly
