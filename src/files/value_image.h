// Values as value files and direct files hold them: the exact memory image
// of the Value (header word and data words). A value read from a file is
// checked before the interpreter uses it, and reals written under another
// POINT are brought to the current one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "value/value.h"

namespace kalmir {

// Whether the `words` words at `image` are one value of a type the system
// produces, laid out as it lays them out: the sub-values of rationals,
// complex numbers, packed lists and polynomials fill their parent exactly,
// integers and reals have no zero top word, denominators are positive,
// modular coefficients lie below their modulus, strings hold at most 1,080
// bytes. A file that holds anything else is not trusted ("Read bad data").
bool WellFormedValue(const uint8_t* image, size_t words);

// A value written under the POINT `filePoint`, read under `point`: a real,
// and each real part of a complex number, gains (or loses, truncating) the
// difference in fraction words at its low end; a complex number whose
// imaginary part vanishes becomes its real part. Reals nested in packed
// lists or polynomials, and every other type, are left as they are.
// "Overflow" when the value would pass 540 words.
void RescaleReals(ValueRef v, uint16_t filePoint, uint16_t point);

}  // namespace kalmir
