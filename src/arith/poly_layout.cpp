/*
 * Moves polynomials between their stored layouts and the forms the algorithms work on. Number
 * polynomials are read through a table of pointers into the stored value and built coefficient by
 * coefficient in a buffer; modular ones are unpacked into an array of residues. Both store
 * routines drop zero top coefficients and write the integer 0 when nothing is left. Scratch memory
 * for the kernel and modular power and inverse complete the set.
 */
#include "arith/poly_layout.h"

#include <cstring>
#include <vector>

#include "arith/numeric.h"

namespace kalmir::poly {

Coefficients::Coefficients(ValueRef v) {
  if (v.isZero()) return;
  if (IsNumber(v)) {
    n_ = 1;
    at_[0] = v.bytes();
    return;
  }
  if (v.type() != kTypePoly) Raise(ErrorCode::IllegalParameter);
  size_t len = v.len();
  size_t n = len >= 1 ? v.word(1) : 0;
  if (len > kMaxWords || n > kMaxCoefficients) Raise(ErrorCode::Overflow);
  uint8_t* pos = v.data() + 2;
  size_t used = 1;
  // used counts the words taken so far, the count word included, and is checked before and after
  // each header is read so that the walk stays inside v. Coefficients 0 and 5 take it from 1 to 2
  // to 4.
  for (size_t i = 0; i < n; ++i) {
    if (used + 1 > len) Raise(ErrorCode::Overflow);
    ValueRef c(pos);
    used += c.sizeWords();
    if (used > len) Raise(ErrorCode::Overflow);
    at_[i] = pos;
    pos += c.sizeBytes();
  }
  n_ = uint16_t(n);
}

bool Coefficients::AllIntegers() const {
  for (size_t i = 0; i < n_; ++i)
    if ((*this)[i].type() != kTypeInteger) return false;
  return true;
}

bool Coefficients::AllExact() const {
  for (size_t i = 0; i < n_; ++i) {
    uint16_t t = (*this)[i].type();
    if (t != kTypeInteger && t != kTypeRational) return false;
  }
  return true;
}

void PolyBuffer::Clear() {
  words_ = 1;
  nonzeroCount_ = 0;
  nonzeroWords_ = 1;
  view_.n_ = 0;
}

void PolyBuffer::Commit() {
  ValueRef c = Next();
  if (c.len() > kMaxWords) Raise(ErrorCode::Overflow);
  size_t size = c.sizeWords();
  if (words_ + size > kMaxWords) Raise(ErrorCode::Overflow);
  view_.at_[view_.n_++] = c.bytes();
  words_ += size;
  // Marks the end of the last nonzero coefficient, so StoreTo can cut zero top coefficients
  // without a scan. After 3, 0, 0 the count is 1 and the words are 3.
  if (!c.isZero()) {
    nonzeroCount_ = view_.n_;
    nonzeroWords_ = words_;
  }
}

void PolyBuffer::Append(ValueRef c) {
  if (c.len() > kMaxWords) Raise(ErrorCode::Overflow);
  c.copyTo(Next().bytes());
  Commit();
}

void PolyBuffer::AppendAll(const Coefficients& c) {
  for (size_t i = 0; i < c.size(); ++i) Append(c[i]);
}

void PolyBuffer::AppendZero() {
  SetZero(Next());
  Commit();
}

void PolyBuffer::Truncate(size_t n) {
  if (n >= view_.n_) return;
  // words_ leaves out the header word, hence the - 1: coefficient 0 starts at byte 4, which gives
  // 1, the count word alone.
  words_ = size_t(view_.at_[n] - bytes_) / 2 - 1;
  view_.n_ = uint16_t(n);
  nonzeroCount_ = 0;
  nonzeroWords_ = 1;
  for (size_t i = n; i-- > 0;) {
    ValueRef c = view_[i];
    if (c.isZero()) continue;
    nonzeroCount_ = i + 1;
    nonzeroWords_ = size_t(c.bytes() - bytes_) / 2 - 1 + c.sizeWords();
    break;
  }
}

void PolyBuffer::StoreTo(ValueRef out) const {
  if (nonzeroCount_ == 0) return SetZero(out);
  std::memmove(out.data() + 2, bytes_ + 4, 2 * (nonzeroWords_ - 1));
  out.setWord(1, uint16_t(nonzeroCount_));
  out.setHeader(uint16_t(kTypePoly | nonzeroWords_));
}

void LoadResidues(ValueRef v, Residues& out) {
  size_t len = v.len();
  if (len > kMaxWords) Raise(ErrorCode::Overflow);
  out.p = len >= 1 ? v.word(1) : 0;
  if (out.p < 2) Raise(ErrorCode::IllegalModulus);
  out.n = uint16_t(len >= 1 ? len - 1 : 0);
  for (size_t i = 0; i < out.n; ++i) out.c[i] = v.word(2 + i) % out.p;
  out.Trim();
}

void IntegerResidues(ValueRef v, uint16_t modulus, Residues& out) {
  if (modulus == 0) Raise(ErrorCode::IllegalModulus);
  if (!v.isInteger()) Raise(ErrorCode::IllegalParameter);
  if (v.len() > kMaxWords) Raise(ErrorCode::Overflow);
  uint32_t r = 0;
  // Horner's rule from the top word down; r stays below the 16-bit modulus, so the shifted value
  // fits 32 bits. For -10 modulo 7, r is 3 and the next line makes it 4.
  for (size_t i = v.len(); i >= 1; --i) r = ((r << 16) | v.word(i)) % modulus;
  if (r != 0 && v.negative()) r = modulus - r;
  out.p = modulus;
  out.n = r != 0 ? 1 : 0;
  out.c[0] = r;
}

void StoreResidues(const Residues& r, ValueRef out) {
  size_t n = r.n;
  while (n > 0 && r.c[n - 1] == 0) --n;
  if (n == 0) return SetZero(out);
  if (1 + n > kMaxWords) Raise(ErrorCode::Overflow);
  out.setWord(1, r.p);
  for (size_t i = 0; i < n; ++i) out.setWord(2 + i, uint16_t(r.c[i]));
  out.setHeader(uint16_t(kTypeModPoly | (1 + n)));
}

// One buffer per thread, which a later call may move or reuse: take all the room an operation
// needs in a single call.
Limb* KernelScratch(size_t limbs) {
  thread_local std::vector<Limb> scratch;
  if (scratch.size() < limbs) scratch.resize(limbs);
  return scratch.data();
}

uint32_t PowMod(uint32_t a, uint32_t e, uint32_t p) {
  uint32_t r = 1 % p;
  a %= p;
  while (e != 0) {
    if (e & 1) r = MulMod(r, a, p);
    a = MulMod(a, a, p);
    e >>= 1;
  }
  return r;
}

// Extended Euclid, keeping s0 * a = r0 and s1 * a = r1 modulo p. a must be coprime to p. For a =
// 3, p = 7 it ends with s0 = -2, returned as 5, and 3 * 5 = 15 leaves 1.
uint32_t InverseMod(uint32_t a, uint32_t p) {
  int64_t r0 = p, r1 = a % p, s0 = 0, s1 = 1;
  while (r1 != 0) {
    int64_t q = r0 / r1;
    int64_t r2 = r0 - q * r1, s2 = s0 - q * s1;
    r0 = r1, r1 = r2, s0 = s1, s1 = s2;
  }
  if (s0 < 0) s0 += p;
  return uint32_t(s0);
}

}  // namespace kalmir::poly
