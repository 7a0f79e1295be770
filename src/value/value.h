// The Value: one header word and L data words, stored little-endian. The
// same bytes are used on the calculation stack, in variables, in numeric
// literals of the program text, in `res` and in data files, so a value is
// copied by copying 1 + L words. ValueRef is a view of one value in the image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "host/memory.h"

namespace kalmir {

// ---- ValueHeader fields -------------------------------------------------------
inline constexpr uint16_t kLenMask = 0x03FF;     // bits 0-9: number of data words
inline constexpr uint16_t kTypeMask = 0x7C00;    // bits 10-14: type code
inline constexpr uint16_t kSignBit = 0x8000;     // numbers: negative; strings: odd byte count
inline constexpr uint16_t kRealBit = 0x4000;     // bit 14 alone marks a real
inline constexpr uint16_t kNotPlainMask = 0x3C00;  // zero for integers and reals

inline constexpr uint16_t kTypeInteger = 0x0000;
inline constexpr uint16_t kTypeRational = 0x1000;
inline constexpr uint16_t kTypeReal = 0x4000;
inline constexpr uint16_t kTypeComplex = 0x2000;
inline constexpr uint16_t kTypeString = 0x0800;
inline constexpr uint16_t kTypePacked = 0x0400;
inline constexpr uint16_t kTypePoly = 0x0C00;
inline constexpr uint16_t kTypeModPoly = 0x1800;

// ---- Limits ----------------------------------------------------------------------
inline constexpr uint16_t kMaxWords = 540;        // calculation limit, data words of any value
inline constexpr uint16_t kSlotWords = 544;       // one calculation slot, extra-long variable, res
inline constexpr uint16_t kMaxStringBytes = 1080;
inline constexpr uint16_t kMaxShortMagnitude = 0x7FFF;  // short values: -32767..32767
inline constexpr uint16_t kMaxPoint = 539;
inline constexpr uint16_t kMinPoint = 2;

// A view of one Value in the image. Cheap to copy; never owns memory.
class ValueRef {
 public:
  ValueRef() = default;
  explicit ValueRef(uint8_t* p) : p_(p) {}

  uint8_t* bytes() const { return p_; }
  uint8_t* data() const { return p_ + 2; }          // word 1
  uint16_t header() const { return Memory::load16(p_); }
  void setHeader(uint16_t h) const { Memory::store16(p_, h); }
  uint16_t len() const { return header() & kLenMask; }
  uint16_t type() const { return header() & kTypeMask; }
  bool isZero() const { return header() == 0; }
  bool negative() const { return (header() & kSignBit) != 0; }
  bool isPlain() const { return (header() & kNotPlainMask) == 0; }   // integer or real
  bool isInteger() const { return (header() & kTypeMask) == kTypeInteger; }
  bool isReal() const { return (header() & kTypeMask) == kTypeReal; }
  size_t sizeWords() const { return 1 + len(); }
  size_t sizeBytes() const { return 2 * sizeWords(); }

  // Data word i, 1 <= i <= len(); word(0) is the header.
  uint16_t word(size_t i) const { return Memory::load16(p_ + 2 * i); }
  void setWord(size_t i, uint16_t w) const { Memory::store16(p_ + 2 * i, w); }

  // The next value after this one (sub-values of rationals, complexes, lists, polynomials).
  ValueRef next() const { return ValueRef(p_ + sizeBytes()); }

  // Copies this value (1 + L words) to dst; the regions may overlap.
  void copyTo(uint8_t* dst) const { std::memmove(dst, p_, sizeBytes()); }

 private:
  uint8_t* p_ = nullptr;
};

inline void SetZero(ValueRef v) { v.setHeader(0); }
inline void SetSmallInt(ValueRef v, uint16_t magnitude, bool negative = false) {
  if (magnitude == 0) { v.setHeader(0); return; }
  v.setHeader(uint16_t(1 | (negative ? kSignBit : 0)));
  v.setWord(1, magnitude);
}

// The number the `type(` function reports: 1 integer (and every zero),
// 2 rational, 3 real, 4 complex, 5 string, 6 packed list, 7 polynomial,
// 8 modular polynomial; 0 for a code no operation produces.
int TypeNumber(ValueRef v);

// ---- Operations on the layout (value.cpp) -------------------------------------
// All work in place; a value that grows needs room for 1 + 540 words.

// Unary minus: integers and reals flip the sign, a rational its numerator, a
// complex both parts, a polynomial every coefficient, a modular polynomial
// maps each coefficient c != 0 to p - c; zero stays zero. Strings and packed
// lists are "Illegal parameter".
void NegateValue(ValueRef v);

// A number (integer, rational, real, complex) as a constant polynomial: the
// count word 1 is put in front of it; zero stays 0x0000. "Overflow" when the
// result would exceed 540 words; other types are "Illegal parameter".
void NumberToPoly(ValueRef v);
// A constant polynomial back to its number; "Illegal parameter" for more than
// one coefficient or a value that is neither a polynomial nor a number
// (numbers are left as they are).
void PolyToNumber(ValueRef v);
// An integer c as the constant modular polynomial (c mod p) for the modulus p
// in force: 0x1802 p r, or 0x0000 when c = 0 (mod p). "Illegal modulus" when
// p is 0; a non-integer is "Illegal parameter".
void IntegerToModPoly(ValueRef v, uint16_t modulus);

// Integer to real with P fraction words: P zero words below the magnitude
// ("Overflow" above 540 words); zero and reals are left unchanged.
void IntegerToReal(ValueRef v, uint16_t point);
// Real to its integer part (truncation toward zero): the low P words dropped;
// integers are left unchanged. Other types of both: "Illegal parameter".
void RealToInteger(ValueRef v, uint16_t point);
// A plain number times 65536^k / divided by 65536^k (truncating), keeping the
// header's type and sign bits. Up: "Overflow" above 540 words.
void ShiftUpWords(ValueRef v, uint16_t k);
void ShiftDownWords(ValueRef v, uint16_t k);
// Strips zero top words of an integer or real magnitude; a zero magnitude
// becomes the typeless 0x0000.
void Normalize(ValueRef v);

// Short values: one sign-magnitude word (bit 15 sign), -32767..32767.
// Loading gives the integer Value; storing takes an integer of at most one
// word below 0x8000 ("Must be integer" for other types, "Overflow" otherwise).
void LoadShortValue(ValueRef dst, uint16_t w);
uint16_t StoreShortValue(ValueRef v);

}  // namespace kalmir
