// Conversion of integer magnitudes to decimal digits. Shared by the printer
// and the lister (and by everything else that shows numbers).
#pragma once

#include <cstddef>
#include <cstdint>

namespace kalmir {

// Room needed for the digits of an n-word magnitude (each word holds < 5 digits).
constexpr size_t DecimalCapacity(size_t nWords) { return nWords * 5 + 1; }

// Writes the decimal digits of the magnitude held in n little-endian 16-bit
// words at `words` to `out` (no sign, no terminator) and returns their count.
// A zero magnitude (n == 0, or all words zero) gives "0".
// Any n (no 540-word cap); up to 1,200 words it needs no heap.
size_t IntegerToDecimal(const uint8_t* words, size_t n, char* out);

// The reverse: the n decimal digits ('0'..'9', most significant first) as a
// magnitude in little-endian 16-bit words. Returns false (writing nothing)
// when it needs more than maxWords words; otherwise sets *nWords to the
// normalised word count (0 for zero).
bool DecimalToInteger(const char* digits, size_t n, uint8_t* words, size_t maxWords,
                      size_t* nWords);

}  // namespace kalmir
