// Montgomery arithmetic on digits of w = 27 or 28 bits, each in a 64-bit
// lane, four to a 256-bit vector (AVX2 vpmuludq multiplies the low 32 bits
// of each lane). A product of two digits fits 56 bits, so the sums of
// products need no carries until a result is complete, and the four lanes
// of a vector work on four columns at once. Where the processor lacks AVX2
// the limb ring of montgomery.cpp does all the work.
#pragma once

#include <cstddef>

namespace kalmir {

// Below this many limbs the limb ring is the faster (measured with the
// modpow( benchmark and the unit test's timing of both rings).
inline constexpr size_t kDigitRingMinLimbs = 7;

}  // namespace kalmir
