// Shared by the tests of the mixed arithmetic: rationals as GMP mpq values,
// plain numbers (integers and reals) as a scaled mpz with a real flag, the
// checks of normal form, and a reference model of the real operations that
// follows the documented truncation points, computed exactly with GMP.
#pragma once

#include <gmp.h>

#include <optional>

#include "arith_test_util.h"

namespace kalmir::test {

// RAII wrapper of an mpq_t.
struct Q {
  mpq_t q;
  Q() { mpq_init(q); }
  Q(long n, unsigned long d) {
    mpq_init(q);
    mpq_set_si(q, n, d);
    mpq_canonicalize(q);
  }
  Q(const Z& n, const Z& d) {
    mpq_init(q);
    mpz_set(mpq_numref(q), n.z);
    mpz_set(mpq_denref(q), d.z);
    mpq_canonicalize(q);
  }
  Q(const Q& o) {
    mpq_init(q);
    mpq_set(q, o.q);
  }
  ~Q() { mpq_clear(q); }
  Q& operator=(const Q& o) {
    mpq_set(q, o.q);
    return *this;
  }
  bool operator==(const Q& o) const { return mpq_equal(q, o.q) != 0; }
  Z num() const {
    Z r;
    mpz_set(r.z, mpq_numref(q));
    return r;
  }
  Z den() const {
    Z r;
    mpz_set(r.z, mpq_denref(q));
    return r;
  }
};

inline std::string Str(const Q& x) {
  char* s = mpq_get_str(nullptr, 16, x.q);
  std::string r(s);
  free(s);
  return r;
}

// Writes a canonical rational: an integer when the denominator is 1.
inline void FromQ(ValueRef v, const Q& x) {
  if (mpz_cmp_ui(mpq_denref(x.q), 1) == 0) return FromZ(v, x.num());
  ValueRef num(v.data());
  FromZ(num, x.num());
  FromZ(num.next(), x.den());
  v.setHeader(uint16_t(kTypeRational | (num.sizeWords() + num.next().sizeWords())));
}

// Reads an integer or rational, failing the test unless it is in normal form
// (no zero top words, rational parts coprime with a denominator of at least 2).
inline Q ToQ(ValueRef v) {
  if (v.type() == kTypeInteger) {
    EXPECT_TRUE(v.isZero() || v.word(v.len()) != 0) << "integer not normalised";
    return Q(ToZ(v), Z(1));
  }
  EXPECT_EQ(v.type(), kTypeRational);
  EXPECT_FALSE(v.negative()) << "rational with an outer sign";
  ValueRef n(v.data()), d = n.next();
  EXPECT_EQ(v.len(), n.sizeWords() + d.sizeWords());
  EXPECT_EQ(n.type(), kTypeInteger);
  EXPECT_EQ(d.type(), kTypeInteger);
  EXPECT_FALSE(d.negative());
  EXPECT_NE(n.len(), 0);
  EXPECT_NE(n.word(n.len()), 0);
  EXPECT_NE(d.word(d.len()), 0);
  Z num = ToZ(n), den = ToZ(d), g;
  mpz_gcd(g.z, num.z, den.z);
  EXPECT_EQ(mpz_cmp_ui(g.z, 1), 0) << "not in lowest terms";
  EXPECT_GT(mpz_cmp_ui(den.z, 1), 0) << "denominator below 2";
  Q r;
  mpz_set(mpq_numref(r.q), num.z);
  mpz_set(mpq_denref(r.q), den.z);
  return r;
}

// A plain number: the integer m, or the real m / 65536^P.
struct Plain {
  Z m;
  bool real = false;
};

inline void FromPlain(ValueRef v, const Plain& x) { FromZ(v, x.m, x.real ? kRealBit : 0); }

inline Plain ToPlain(ValueRef v) {
  EXPECT_TRUE(v.isPlain());
  EXPECT_TRUE(v.isZero() || v.word(v.len()) != 0) << "not normalised";
  return {ToZ(v), v.isReal()};
}

inline bool operator==(const Plain& x, const Plain& y) {
  // Zero is typeless: a real zero and the integer zero are the same value.
  if (mpz_sgn(x.m.z) == 0 && mpz_sgn(y.m.z) == 0) return true;
  return x.real == y.real && x.m == y.m;
}

inline std::string Str(const Plain& x) { return (x.real ? "real " : "int ") + Str(x.m); }

// x / 2^(16 k), truncated toward zero.
inline Z TruncShift(const Z& x, size_t k) {
  Z r;
  mpz_tdiv_q_2exp(r.z, x.z, 16 * k);
  return r;
}
inline Z Shift(const Z& x, size_t k) {
  Z r;
  mpz_mul_2exp(r.z, x.z, 16 * k);
  return r;
}

// The documented real operations, exactly with GMP; nullopt stands for
// "Overflow" at the documented check. A zero result is the typeless zero,
// which a later sum treats as an integer.
struct RealModel {
  size_t P;

  static Plain Result(const Z& m, bool real) { return {m, real && mpz_sgn(m.z) != 0}; }

  static bool Fits(const Z& m) { return m.words() <= kMaxWords; }

  std::optional<Plain> Add(Plain a, Plain b, bool subtract = false) const {
    if (subtract) mpz_neg(b.m.z, b.m.z);
    if (!a.real && !b.real) {
      Z s;
      mpz_add(s.z, a.m.z, b.m.z);
      if (!Fits(s)) return std::nullopt;
      return Plain{s, false};
    }
    for (Plain* x : {&a, &b}) {
      if (!x->real && mpz_sgn(x->m.z) != 0) {
        x->real = true;
        if (x->m.words() + P > kMaxWords) return std::nullopt;
        x->m = Shift(x->m, P);
      }
    }
    Z s;
    mpz_add(s.z, a.m.z, b.m.z);
    if (!Fits(s)) return std::nullopt;
    return Result(s, true);
  }

  std::optional<Plain> Mul(const Plain& a, const Plain& b) const {
    if (mpz_sgn(a.m.z) == 0 || mpz_sgn(b.m.z) == 0) return Plain{Z(), false};
    size_t la = a.m.words(), lb = b.m.words();
    if ((la > 4 || lb > 4) && la + lb > kMaxWords + 1) return std::nullopt;
    Z p;
    mpz_mul(p.z, a.m.z, b.m.z);
    if (a.real && b.real) p = TruncShift(p, P);
    if (!Fits(p)) return std::nullopt;
    return Result(p, a.real || b.real);
  }

  std::optional<Plain> Div(const Plain& a, const Plain& b) const {
    size_t s = (a.real ? 0 : P) + (b.real ? P : 0);
    if (mpz_sgn(a.m.z) == 0) return Plain{Z(), true};
    if (a.m.words() + s > kMaxWords) return std::nullopt;
    Z q;
    mpz_tdiv_q(q.z, Shift(a.m, s).z, b.m.z);
    return Result(q, true);
  }
};

// Random plain numbers: integers or reals with magnitudes of 1..maxWords words.
inline Plain RandomPlain(std::mt19937_64& rng, size_t maxWords, bool real) {
  size_t n = 1 + rng() % maxWords;
  return {MakeSigned(rng, n, PickShape(rng), rng() & 1), real};
}

}  // namespace kalmir::test
