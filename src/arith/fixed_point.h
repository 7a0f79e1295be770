// Reals as scaled integers, for the cores of the transcendental functions.
// A real with p fraction words is the integer m / 65536^p; the cores keep
// m as a natural number (Nat) and a sign, so that one integer product and a
// shift down by p words replace a real product, and every loss of precision
// is a truncation of the magnitude, as in the real arithmetic.
//
// The working numbers may grow past the 540-word calculation limit (a
// product of two 540-word magnitudes, 65536^2P divided by a magnitude):
// they live in Nat records, which hold a full product. The limit is checked
// where a result becomes a Value.
#pragma once

#include <cstddef>
#include <cstdint>

#include "arith/arith.h"
#include "arith/natural.h"
#include "value/value.h"

namespace kalmir {

// The real constants of the ConstantsArea, by their byte offsets. Each is
// 550 fraction words and one integer word, least significant first.
enum class Constant : uint16_t {
  kPi = 0x0000,
  kE = 0x044E,
  kLn2 = 0x0CEA,
  kAtanHalf = 0x1138,     // arctan(1/2)
  kAtanQuarter = 0x1586,  // arctan(1/4)
  kGamma = 0x19D4,        // Euler's constant
};
inline constexpr size_t kConstantFractionWords = 550;

// The constant truncated to p fraction words (p <= 550): its top p + 1
// words, the integer word included (which is 0 for all but pi and e).
void LoadConstant(const Arith& ar, Constant c, size_t p, Nat& out);

// A signed real as its magnitude at the current P and a sign.
struct Fixed {
  Nat m;
  bool negative = false;

  bool isZero() const { return m.isZero(); }
  void SetMagnitude(const Nat& x, bool neg) {
    NatCopy(m, x);
    negative = neg && !x.isZero();
  }
};

// ---- Scaled arithmetic on magnitudes ----------------------------------------------

// r = 65536^p, the real 1 at p fraction words.
void SetScaledOne(Nat& r, size_t p);
// Word i of a magnitude, counted from 0 at the bottom (0 beyond its top).
uint16_t WordAt(const Nat& a, size_t i);
// Fraction word p (the highest) of a magnitude at p fraction words.
inline uint16_t TopFractionWord(const Nat& a, size_t p) { return WordAt(a, p - 1); }
// r = floor(a * b / 65536^p); r may be a or b.
void MulScaled(Nat& r, const Nat& a, const Nat& b, size_t p);
// r = floor(a * 65536^p / b) for b != 0; r may be a or b.
void DivScaled(Nat& r, const Nat& a, const Nat& b, size_t p);
// r = floor(65536^(2p) / a) for a != 0: the reciprocal of a real.
void Reciprocal(Nat& r, const Nat& a, size_t p);
// The word count of the integer part of a magnitude at p fraction words.
inline size_t IntegerWords(const Nat& a, size_t p) {
  size_t w = a.words();
  return w > p ? w - p : 0;
}

// Signed sums of reals at the same scale: a += b, a -= b.
void FixedAdd(Fixed& a, const Fixed& b);
void FixedSub(Fixed& a, const Fixed& b);
// r = a * b truncated to p fraction words (toward zero); r may be a or b.
void FixedMul(Fixed& r, const Fixed& a, const Fixed& b, size_t p);

// ---- Values in and out ------------------------------------------------------------

// v made real by ToReal (an integer gets P zero words, "Overflow" above 540;
// a rational is divided out, which takes one free calculation slot; zero
// stays 0) as a signed magnitude. Other types are "Illegal parameter".
void LoadReal(Arith& ar, ValueRef v, Fixed& x);
// Writes x as a real with P fraction words, the typeless 0 when it is 0;
// "Overflow" above 540 words.
void StoreReal(ValueRef v, const Fixed& x);
void StoreReal(ValueRef v, const Nat& m, bool negative = false);
// The two parts of a complex v, each made real as by LoadReal.
void LoadComplexParts(Arith& ar, ValueRef v, Fixed& re, Fixed& im);
// Writes re + im i (re alone when im is 0); "Overflow" above 540 words.
void StoreComplex(ValueRef v, const Fixed& re, const Fixed& im);
// Halves an integer or real by a one-bit shift of its magnitude (truncating).
void HalveValue(ValueRef v);

}  // namespace kalmir
