// The pseudo-random generator: RandomSeed s <- 16807 s mod (2^31 - 1),
// read by `rnd` (a real in (0, 1)) and `irnd` (0..32767), and set by the
// `randomize` command. Clearing the variables seeds it as `randomize 4660`.
#pragma once

#include <cstdint>

#include "value/interp.h"

namespace kalmir {

// One step of the generator. The product 16807 s (below 2^46) is folded as
// (P mod 2^31) + (P div 2^31), which is P mod (2^31 - 1) up to one
// subtraction. A seed of 0 stays 0.
inline uint32_t RandomStep(uint32_t s) {
  uint64_t p = uint64_t(16807) * s;
  uint32_t r = uint32_t(p & 0x7FFFFFFF) + uint32_t(p >> 31);
  if (r >= 0x7FFFFFFF) r -= 0x7FFFFFFF;
  return r;
}

void RndFunction(Interp& I);
void IrndFunction(Interp& I);
// `randomize` [n]: entered after the command token.
void RandomizeCommand(Interp& I);

}  // namespace kalmir
