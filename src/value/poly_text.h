// The text form of polynomials and modular polynomials, as `print` writes
// it and `str(` returns it: the leading character, the nonzero terms from
// the highest degree down, the trailing character. A polynomial term is its
// sign (between terms " + " or " - "), the magnitude of its coefficient
// (left out when it is the integer 1 above degree 0, in parentheses when it
// is not an integer above degree 0), "*", "X" and "^" with the degree from 2
// up; a modular term is the residue (left out when it is 1 above degree 0),
// "*X" and "^" with the degree, the terms joined by " + ". Coefficients are
// written as numbers without their leading and trailing characters.
#pragma once

#include <cstddef>

#include "arith/precision.h"
#include "value/print_text.h"
#include "value/value.h"

namespace kalmir {

// The text of a polynomial or modular polynomial into out (room for 1080
// bytes); returns its length. A text longer than 1080 bytes is "Overflow".
size_t PolyText(ValueRef v, const Precision& prec, const TextStyle& style, char* out);

// The same text written to a sink, all of it or (on "Overflow") nothing.
void WritePolyText(ValueRef v, const Precision& prec, const TextStyle& style, TextSink& out);

}  // namespace kalmir
