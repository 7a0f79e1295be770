// Shared by the kernel tests: a machine with a calculation stack, values
// built from word lists, conversion between integer Values and GMP's mpz
// (the independent oracle), and generators of random and adversarial
// magnitudes.
#pragma once

#include <gmp.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "arith/arith.h"
#include "arith/mpn.h"
#include "host/error.h"
#include "host/memory.h"
#include "value/calc_stack.h"
#include "value/value.h"

namespace kalmir::test {

// RAII wrapper of an mpz_t.
struct Z {
  mpz_t z;
  Z() { mpz_init(z); }
  explicit Z(long v) { mpz_init_set_si(z, v); }
  static Z Parse(const char* s) {
    Z r;
    mpz_set_str(r.z, s, 0);
    return r;
  }
  Z(const Z& o) { mpz_init_set(z, o.z); }
  ~Z() { mpz_clear(z); }
  Z& operator=(const Z& o) {
    mpz_set(z, o.z);
    return *this;
  }
  size_t words() const { return mpz_sgn(z) == 0 ? 0 : (mpz_sizeinbase(z, 2) + 15) / 16; }
  bool operator==(const Z& o) const { return mpz_cmp(z, o.z) == 0; }
};

inline std::string Str(const Z& x) {
  char* s = mpz_get_str(nullptr, 16, x.z);
  std::string r(s);
  free(s);
  return r;
}

// An integer Value as an mpz.
inline Z ToZ(ValueRef v) {
  Z r;
  mpz_import(r.z, v.len(), -1, 2, -1, 0, v.data());
  if (v.negative()) mpz_neg(r.z, r.z);
  return r;
}

// Writes x as an integer Value with the given extra header bits (e.g. kRealBit).
inline void FromZ(ValueRef v, const Z& x, uint16_t bits = 0) {
  size_t count = 0;
  if (mpz_sgn(x.z) != 0) mpz_export(v.data(), &count, -1, 2, -1, 0, x.z);
  if (count == 0) {
    v.setHeader(0);
    return;
  }
  v.setHeader(uint16_t(count | bits | (mpz_sgn(x.z) < 0 ? kSignBit : 0)));
}

// The words of a value (header first).
inline std::vector<uint16_t> Words(ValueRef v) {
  std::vector<uint16_t> w;
  for (size_t i = 0; i < v.sizeWords(); ++i) w.push_back(v.word(i));
  return w;
}

inline void SetWords(ValueRef v, std::initializer_list<uint16_t> words) {
  size_t i = 0;
  for (uint16_t w : words) v.setWord(i++, w);
}

// The kernel variants this processor runs; kernel tests run once for each
// (TEST_P with these values), on the same operands.
inline std::vector<KernelVariant> KernelVariants() {
  std::vector<KernelVariant> v;
  for (KernelVariant k : {KernelVariant::Portable, KernelVariant::MulxAdx}) {
    if (KernelVariantAvailable(k)) v.push_back(k);
  }
  return v;
}

inline std::string KernelVariantName(const ::testing::TestParamInfo<KernelVariant>& info) {
  return info.param == KernelVariant::Portable ? "Portable" : "MulxAdx";
}

// Selects a variant for the life of the scope, then restores the start-up one.
class KernelVariantScope {
 public:
  explicit KernelVariantScope(KernelVariant v) : saved_(SelectedKernels()) {
    if (!SelectKernels(v)) ADD_FAILURE() << "variant not available";
  }
  ~KernelVariantScope() { SelectKernels(saved_); }

 private:
  KernelVariant saved_;
};

// A calculation stack in a fresh image, with helpers to take slots.
struct Machine {
  Memory mem;
  CalcStack calc;
  Precision prec;
  Arith ar{calc, ValueRef(mem.ds(mm::kResSlot)), prec};

  ValueRef Push() { return ValueRef(mem.ds(calc.Push())); }
  ValueRef res() { return ar.res; }
};

// The message an expression raises, or 0 when it raises none.
template <class F>
int ErrorOf(F&& f) {
  try {
    f();
  } catch (const BasicError& e) {
    return int(e.code);
  }
  return 0;
}

// Magnitudes of exactly n words in several shapes.
enum class Shape { Random, AllOnes, Sparse, TopHalf };

inline Z MakeMagnitude(std::mt19937_64& rng, size_t n, Shape shape) {
  Z r;
  if (n == 0) return r;
  std::vector<uint16_t> w(n);
  for (size_t i = 0; i < n; ++i) {
    switch (shape) {
      case Shape::Random: w[i] = uint16_t(rng()); break;
      case Shape::AllOnes: w[i] = 0xFFFF; break;
      case Shape::Sparse: w[i] = (rng() % 8 == 0) ? uint16_t(rng()) : 0; break;
      case Shape::TopHalf: w[i] = 0xFFFF; break;  // divisor shape: 0x8000 then 0xFFFF...
    }
  }
  if (shape == Shape::TopHalf) w[n - 1] = 0x8000;
  if (w[n - 1] == 0) w[n - 1] = uint16_t(1 + rng() % 0xFFFF);
  mpz_import(r.z, n, -1, 2, -1, 0, w.data());
  return r;
}

inline Z MakeSigned(std::mt19937_64& rng, size_t n, Shape shape, bool negative) {
  Z r = MakeMagnitude(rng, n, shape);
  if (negative) mpz_neg(r.z, r.z);
  return r;
}

inline Shape PickShape(std::mt19937_64& rng) {
  switch (rng() % 8) {
    case 0: return Shape::AllOnes;
    case 1: return Shape::Sparse;
    case 2: return Shape::TopHalf;
    default: return Shape::Random;
  }
}

}  // namespace kalmir::test
