// Natural numbers on limbs for the function families and the real cores: a
// fixed-capacity record on the machine stack (room for the full product of
// two values), moved in and out of integer Values, with the few operations
// the number-theory functions and the series need, built on the word-array
// layer (arith/mpn.h).
// Nothing here allocates. The functions check the value limits themselves
// wherever the system reports them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "arith/limb.h"
#include "arith/mpn.h"
#include "value/value.h"

namespace kalmir {

// A full product of two slot-sized values, plus a carry limb.
inline constexpr size_t kNatCapacity = 2 * LimbsForWords(kSlotWords) + 2;

struct Nat {
  size_t n = 0;  // limbs in use; the top one is nonzero (0 for zero)
  Limb d[kNatCapacity];

  bool isZero() const { return n == 0; }
  bool fitsLimb() const { return n <= 1; }
  Limb low() const { return n ? d[0] : 0; }
  size_t words() const { return WordCount(d, n); }
  void Set(Limb x) {
    d[0] = x;
    n = x != 0;
  }
  void Normalize() { n = MpnNormSize(d, n); }
};

// dst = src, copying only the limbs in use.
inline void NatCopy(Nat& dst, const Nat& src) {
  MpnCopy(dst.d, src.d, src.n);
  dst.n = src.n;
}
inline bool NatBit(const Nat& a, size_t pos) {
  size_t i = pos / kLimbBits;
  return i < a.n && ((a.d[i] >> (pos % kLimbBits)) & 1);
}

// The magnitude of an integer Value (at most one slot of words).
void LoadMagnitude(ValueRef v, Nat& x);
// Writes x as an integer Value with the given sign; "Overflow" above
// maxWords words. Zero is the typeless 0x0000.
void StoreInteger(ValueRef v, const Nat& x, bool negative = false, size_t maxWords = kMaxWords);

int NatCompare(const Nat& a, const Nat& b);
bool NatIsOne(const Nat& a);
// r = a + b, r = a - b (a >= b), r = a - w (a >= w); r may be a.
void NatAdd(Nat& r, const Nat& a, const Nat& b);
void NatSub(Nat& r, const Nat& a, const Nat& b);
void NatSubLimb(Nat& r, const Nat& a, Limb w);
void NatAddLimb(Nat& r, const Nat& a, Limb w);
// r = a * b, r = a^2; r distinct from the operands.
void NatMul(Nat& r, const Nat& a, const Nat& b);
void NatSqr(Nat& r, const Nat& a);
// r = a * w; r may be a.
void NatMulLimb(Nat& r, const Nat& a, Limb w);
// Quotient and remainder of a by a nonzero m; either may be null, and
// either (not both) may be a. Neither may be m.
void NatDivMod(Nat* q, Nat* r, const Nat& a, const Nat& m);
// a mod w and a / w for a nonzero limb w (q may be a).
Limb NatModLimb(const Nat& a, Limb w);
Limb NatDivLimb(Nat& q, const Nat& a, Limb w);
// r = a >> bits, r = a << bits (r may be a); the number of low zero bits
// (0 for zero) and the bit length.
void NatShiftRight(Nat& r, const Nat& a, size_t bits);
void NatShiftLeft(Nat& r, const Nat& a, size_t bits);
size_t NatTrailingZeros(const Nat& a);
size_t NatBitLength(const Nat& a);
// r = floor(sqrt(a)); r distinct from a.
void NatSqrt(Nat& r, const Nat& a);

}  // namespace kalmir
