// Modular powers by Montgomery multiplication, for odd moduli of two limbs
// up to half the calculation limit: below 271 words no product of two
// residues can pass a value limit, so the way the power is formed cannot be
// seen, only its result. Products are reduced by REDC (no division) and the
// exponent is read in windows of up to six bits (montgomery_window.h).
//
// Two rings compute the same residues: one on 64-bit limbs, and one on
// digits of 27 or 28 bits, four to a vector (montgomery_digits.h), taken on
// processors with AVX2 for moduli where it is the faster.
#pragma once

#include "arith/natural.h"

namespace kalmir {

// The largest modulus, in 16-bit words, whose residues multiply within the limits.
inline constexpr size_t kMontgomeryMaxWords = kMaxWords / 2;  // 270

// Whether MontgomeryPower takes this modulus: odd, 2 limbs to 270 words.
inline bool MontgomeryFits(const Nat& m) {
  return m.n >= 2 && (m.d[0] & 1) && m.words() <= kMontgomeryMaxWords;
}

// r = a^e mod m for a reduced a, e >= 1 and MontgomeryFits(m); r distinct
// from the inputs.
void MontgomeryPower(Nat& r, const Nat& a, const Nat& e, const Nat& m);

// The two rings by themselves (the tests compare both with GMP).
void MontgomeryPowerLimbs(Nat& r, const Nat& a, const Nat& e, const Nat& m);
// False, with r untouched, where the processor lacks the vector instructions.
bool MontgomeryPowerDigits(Nat& r, const Nat& a, const Nat& e, const Nat& m);

}  // namespace kalmir
