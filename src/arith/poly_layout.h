// The working forms of polynomials, shared by the polynomial arithmetic and
// the polynomial functions: the coefficients of a number polynomial read in
// place, a polynomial built one coefficient at a time in a buffer of its
// own, and the residues of a modular polynomial as plain words.
#pragma once

#include <cstddef>
#include <cstdint>

#include "arith/limb.h"
#include "host/error.h"
#include "value/value.h"

namespace kalmir::poly {

// A polynomial holds at most 539 coefficients: the count word and one word
// for each (zero) coefficient fill the 540 words. A modular polynomial holds
// p and at most 539 residues.
inline constexpr size_t kMaxCoefficients = kMaxWords - 1;
// The one coefficient count powers may reach.
inline constexpr size_t kMaxPowerCoefficients = 538;

// Where the coefficients of a number polynomial lie, degree 0 first.
class Coefficients {
 public:
  Coefficients() = default;
  // A polynomial's coefficients; a number as the constant polynomial; zero as
  // no coefficient at all. Other types are "Illegal parameter"; a count or a
  // coefficient length that does not fit in the value's length is "Overflow"
  // (so a damaged value cannot make a read leave it).
  explicit Coefficients(ValueRef v);

  size_t size() const { return n_; }
  bool empty() const { return n_ == 0; }
  ValueRef operator[](size_t i) const { return ValueRef(at_[i]); }
  ValueRef top() const { return ValueRef(at_[n_ - 1]); }
  // Every coefficient an integer (zero included).
  bool AllIntegers() const;
  // Every coefficient an integer or a rational.
  bool AllExact() const;

 private:
  friend class PolyBuffer;
  uint16_t n_ = 0;
  uint8_t* at_[kMaxCoefficients];
};

// A number polynomial under construction: coefficients are appended from
// degree 0 up, each either copied or computed in place at Next(), where a
// full calculation result fits.
class PolyBuffer {
 public:
  PolyBuffer() { Clear(); }
  PolyBuffer(const PolyBuffer&) = delete;
  PolyBuffer& operator=(const PolyBuffer&) = delete;

  void Clear();
  // Where the next coefficient is written (room for 544 words).
  ValueRef Next() { return ValueRef(bytes_ + 2 * (1 + words_)); }
  // Takes the value at Next() as the next coefficient; "Overflow" when the
  // polynomial passes 540 words.
  void Commit();
  void Append(ValueRef c);
  void AppendAll(const Coefficients& c);
  void AppendZero();
  // Keeps the coefficients of degree below n.
  void Truncate(size_t n);
  // Drops the zero coefficients at the top.
  void Trim() { Truncate(nonzeroCount_); }

  const Coefficients& view() const { return view_; }
  size_t size() const { return view_.n_; }

  // Writes the polynomial with its trailing zero coefficients dropped to out:
  // the integer 0 when none is left.
  void StoreTo(ValueRef out) const;

 private:
  // The header word, the count word, 540 data words and a full result behind them.
  alignas(8) uint8_t bytes_[2 * (2 + kMaxWords + kSlotWords + 4)];
  size_t words_ = 0;             // data words: the count word and the coefficients
  size_t nonzeroCount_ = 0;      // coefficients up to the last nonzero one
  size_t nonzeroWords_ = 0;      // data words up to the last nonzero one
  Coefficients view_;
};

// A modular polynomial as words: the prime and the residues, degree 0 first.
struct Residues {
  uint16_t p = 0;
  uint16_t n = 0;
  uint32_t c[kMaxCoefficients];

  // Drops the zero residues at the top.
  void Trim() {
    while (n > 0 && c[n - 1] == 0) --n;
  }
};

// The residues of a modular polynomial (reduced mod its p, so that a damaged
// value stays in range); an integer as the constant c mod `modulus`.
// Lengths beyond 540 words are "Overflow".
void LoadResidues(ValueRef v, Residues& out);
void IntegerResidues(ValueRef v, uint16_t modulus, Residues& out);
// A modular polynomial must carry the modulus in force ("Illegal modulus",
// also when none is set); other values pass.
inline void CheckModulus(uint16_t modulus, ValueRef v) {
  if (v.type() == kTypeModPoly && (modulus == 0 || v.len() == 0 || v.word(1) != modulus))
    Raise(ErrorCode::IllegalModulus);
}
// An operand of modular arithmetic: a modular polynomial, or an integer as a
// constant modulo `modulus`.
inline void ModularOperand(uint16_t modulus, ValueRef v, Residues& out) {
  if (v.type() == kTypeModPoly) LoadResidues(v, out);
  else IntegerResidues(v, modulus, out);
}
// Writes the trimmed residues as a modular polynomial (0 when none is left);
// "Overflow" above 540 words.
void StoreResidues(const Residues& r, ValueRef out);

// Scratch limbs for the kernel products of the polynomial arithmetic, kept
// between calls (at most a few thousand limbs are ever asked for).
Limb* KernelScratch(size_t limbs);

// Word arithmetic modulo p: a * b mod p, and a^e mod p by square-and-multiply.
inline uint32_t MulMod(uint32_t a, uint32_t b, uint32_t p) { return uint32_t(uint64_t(a) * b % p); }
uint32_t PowMod(uint32_t a, uint32_t e, uint32_t p);
// The inverse of a nonzero residue by the extended Euclidean algorithm on words.
uint32_t InverseMod(uint32_t a, uint32_t p);

}  // namespace kalmir::poly
