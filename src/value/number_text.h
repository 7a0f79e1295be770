// The decimal text of plain numbers (integers and fixed-point reals): what
// `print` writes for them, before any `using(` formatting. Texts are built
// right to left or left to right in caller-provided buffers; nothing here
// allocates.
#pragma once

#include <cstddef>
#include <cstdint>

#include "arith/precision.h"
#include "value/value.h"

namespace kalmir {

// Room for the text of any plain number: a sign character, 2,601 integer
// digits (540 words), a carry digit from rounding, ".", and at most 2,596
// fraction digits (P = 539), with margin.
inline constexpr size_t kNumberTextCapacity = 5376;

// Fraction digits shown for reals: D, or in school mode the school display
// count.
inline uint16_t DisplayDecimals(const Precision& prec) {
  return prec.school ? prec.schoolDecimals : prec.decimals;
}

// The magnitude of a real with P = `point` fraction words as integer digits
// ("0" below 1), ".", and fraction digits. The fraction is the exact
// expansion truncated to `decimals` digits (at least 4); when its last four
// digits are all 9 it is rounded up by one unit in the last digit, carrying
// into the integer digits; then trailing zeros are stripped, one digit kept.
// A real without fraction bits gives "n.0". Returns the length written.
size_t RealToDecimal(ValueRef v, uint16_t point, uint16_t decimals, char* out);

// The text of a plain number: its sign character ("-" when negative,
// otherwise `lead`, where 0 writes nothing), then the digits of an integer or
// the RealToDecimal text of a real. Returns the length written; `out` holds
// kNumberTextCapacity characters. A number longer than 540 words (which no
// operation makes) is "Illegal parameter".
size_t PlainNumberText(ValueRef v, const Precision& prec, char lead, char* out);

}  // namespace kalmir
