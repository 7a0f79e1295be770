// The sliding-window exponentiation shared by the Montgomery rings. A ring
// provides its residue forms and five operations:
//
//   Current                  the running value (the left factor of products)
//   Power                    a stored power (the right factor)
//   Enter(Current&, a)       a R mod m for a reduced a
//   Square(Current&)         x = x^2 R^-1 mod m
//   Multiply(Current&, p)    x = x p R^-1 mod m
//   Store(Power&, Current)   and Load(Current&, Power): copies between the forms
//   Leave(Nat&, Current&)    the plain residue x R^-1 mod m, fully reduced
//
// Below 271 words no product of two residues can reach a value limit, so
// the order of the products cannot be seen, only the result.
#pragma once

#include "arith/natural.h"

namespace kalmir::montgomery {

inline constexpr int kMaxWindow = 6;

// Window width by exponent length (the odd powers cost 2^(k-1) products).
inline int WindowBits(size_t bits) {
  return bits > 1791 ? 6 : bits > 671 ? 5 : bits > 239 ? 4 : bits > 79 ? 3 : bits > 23 ? 2 : 1;
}

// r = a^e mod m in the ring's modulus, for a reduced a and e >= 1.
template <class Ring>
void WindowPower(Ring& ring, Nat& r, const Nat& a, const Nat& e) {
  size_t bits = NatBitLength(e);
  int k = WindowBits(bits);
  // The odd powers a, a^3, ..., a^(2^k - 1).
  typename Ring::Power powers[1 << (kMaxWindow - 1)];
  typename Ring::Power square;
  typename Ring::Current acc;
  ring.Enter(acc, a);
  ring.Store(powers[0], acc);
  ring.Square(acc);
  ring.Store(square, acc);
  for (int i = 1; i < (1 << (k - 1)); ++i) {
    ring.Load(acc, powers[i - 1]);
    ring.Multiply(acc, square);
    ring.Store(powers[i], acc);
  }

  // Left to right: a 0 bit squares; a window of up to k bits ending in a 1
  // squares once per bit and multiplies by its odd power.
  bool started = false;
  for (size_t i = bits; i-- > 0;) {
    if (!NatBit(e, i)) {
      ring.Square(acc);
      continue;
    }
    size_t j = i + 1 >= size_t(k) ? i + 1 - k : 0;
    while (!NatBit(e, j)) ++j;
    unsigned value = 0;
    for (size_t b = i + 1; b-- > j;) value = (value << 1) | unsigned(NatBit(e, b));
    if (started) {
      for (size_t s = j; s <= i; ++s) ring.Square(acc);
      ring.Multiply(acc, powers[value >> 1]);
    } else {
      ring.Load(acc, powers[value >> 1]);
      started = true;
    }
    i = j;
  }
  ring.Leave(r, acc);
}

}  // namespace kalmir::montgomery
