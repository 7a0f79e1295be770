// The residue functions: kro( (the Kronecker symbol), modpow(, modinv( and
// modsqrt(. Arguments that fit a machine word take word arithmetic; longer
// ones work on limbs (arith/natural.h) with the same value limits the
// integer kernel checks, so a modulus above 270 words meets "Overflow"
// exactly where the kernel's products would.
#pragma once

#include "arith/natural.h"
#include "value/interp.h"

namespace kalmir {

// Arithmetic modulo m on limbs. Every product is reduced at once; the
// limits are those of IntMul and IntSquare (a square of a value above 270
// words, a product above 541 words of operands, a result above 540).
class ModRing {
 public:
  explicit ModRing(const Nat& m) : m_(m) {}
  const Nat& modulus() const { return m_; }
  void Square(Nat& x);                  // x = x^2 mod m
  void Multiply(Nat& x, const Nat& y);  // x = x y mod m

 private:
  const Nat& m_;
  Nat product_;
};

// r = a^e mod m for a reduced a != 0 and e >= 1, by the left-to-right
// method: the bits of e's top 16-bit word one at a time, the bits of the
// further words in pairs with a^3 (squares and products in the order the
// limits are checked in).
void ModPower(ModRing& ring, Nat& r, const Nat& a, const Nat& e);

// The Jacobi symbol (a/b) for odd b >= 1.
int JacobiSymbol(const Nat& a, const Nat& b);

void KroFunction(Interp& I);
void ModpowFunction(Interp& I);
void ModinvFunction(Interp& I);
void ModsqrtFunction(Interp& I);

}  // namespace kalmir
