// The inner loop of the modular polynomial arithmetic: r[j] += c * d[j] for
// 64-bit accumulators r and residues c, d below 2^32, with no carry from one
// word into the next (the callers keep every sum below 2^63). On processors
// with AVX2 four words are done at a time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kalmir::poly {

void AddScaled(uint64_t* r, const uint32_t* d, size_t n, uint32_t c);

}  // namespace kalmir::poly
