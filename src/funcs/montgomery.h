// Modular powers by Montgomery multiplication, for odd moduli of two limbs
// up to half the calculation limit: below 271 words no product of two
// residues can pass a value limit, so the way the power is formed cannot be
// seen, only its result. Products are reduced by REDC on the limbs (no
// division) and the exponent is read in windows of up to five bits.
#pragma once

#include "funcs/natural.h"

namespace kalmir {

// The largest modulus, in 16-bit words, whose residues multiply within the limits.
inline constexpr size_t kMontgomeryMaxWords = kMaxWords / 2;  // 270

// Whether MontgomeryPower takes this modulus: odd, 2 limbs to 270 words.
inline bool MontgomeryFits(const Nat& m) {
  return m.n >= 2 && (m.d[0] & 1) && m.words() <= kMontgomeryMaxWords;
}

// r = a^e mod m for a reduced a and MontgomeryFits(m); r distinct from the inputs.
void MontgomeryPower(Nat& r, const Nat& a, const Nat& e, const Nat& m);

}  // namespace kalmir
