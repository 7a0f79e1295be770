// The bit functions on the magnitudes of integers: bit(, bitand(, bitor(,
// bitxor(, bitset(, bitreset(, bitreverse(, bitcount(, and sft(, which
// shifts an integer or a real by a number of bits. Bit 0 is the lowest bit
// of the first data word.
#pragma once

#include "value/interp.h"

namespace kalmir {

void BitFunction(Interp& I);
void BitandFunction(Interp& I);
void BitorFunction(Interp& I);
void BitxorFunction(Interp& I);
void BitsetFunction(Interp& I);
void BitresetFunction(Interp& I);
void BitreverseFunction(Interp& I);
void BitcountFunction(Interp& I);
void SftFunction(Interp& I);

}  // namespace kalmir
