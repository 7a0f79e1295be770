// The `using(` format of `print`: a width m for the part before the "." and
// a number n of fraction digits, each optional, applied to the text of a
// number (sign character, digits, and for reals "." and the fraction).
#pragma once

#include <cstddef>
#include <cstdint>

#include "value/number_text.h"

namespace kalmir {

struct UsingFormat {
  static constexpr uint16_t kMax = 2720;   // m, n and m + n may not exceed this
  bool hasWidth = false;
  uint16_t width = 0;                      // m; 0 and 1 act as 2
  bool hasFraction = false;
  uint16_t fraction = 0;                   // n
};

// Room for a formatted number: the text itself, padding or overflow marks up
// to m, a carry digit, ".", and up to n fraction digits.
inline constexpr size_t kUsingTextCapacity = kNumberTextCapacity + 2 * UsingFormat::kMax + 16;

// Formats the number text [text, text + n) (a sign character first) by the
// rules of `f` into `out` (kUsingTextCapacity characters) and returns the
// length.
//  1. Width: a part before the "." longer than m becomes the sign character,
//     "?" and m - 2 "-" (then "." and n "-" when n is given); a shorter one
//     is padded on the left with blanks to m characters.
//  2. Fraction: with n given the fraction is made exactly n digits: "." and
//     zeros added, or cut and rounded half up on the first digit cut. The
//     carry runs leftward over "."; reaching the blank before the first digit
//     it turns it into "1"; reaching the "-" sign it inserts a "1" and the
//     width rule is applied again. Without n, trailing zeros of the fraction
//     are stripped, one digit kept.
size_t FormatUsing(const char* text, size_t n, const UsingFormat& f, char* out);

}  // namespace kalmir
