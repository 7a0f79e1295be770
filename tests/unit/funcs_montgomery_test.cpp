// The two Montgomery rings of modpow( (64-bit limbs, and vector digits of 27
// or 28 bits) against GMP's mpz_powm, at the sizes where their layouts
// change: digit counts, the switch from 28- to 27-bit digits, window widths,
// results that are 0 or need the last subtraction.
#include <gmp.h>
#include <gtest/gtest.h>

#include <random>

#include "funcs/montgomery.h"

namespace kalmir {
namespace {

struct Z {
  mpz_t z;
  Z() { mpz_init(z); }
  ~Z() { mpz_clear(z); }
  Z(const Z&) = delete;
};

void ToNat(Nat& x, const mpz_t z) {
  size_t count = 0;
  mpz_export(x.d, &count, -1, sizeof(Limb), 0, 0, z);
  x.n = count;
}

bool Equal(const Nat& x, const mpz_t z) {
  Z t;
  mpz_import(t.z, x.n, -1, sizeof(Limb), 0, 0, x.d);
  return mpz_cmp(t.z, z) == 0 && (x.n == 0 || x.d[x.n - 1] != 0);
}

class MontgomeryTest : public ::testing::Test {
 protected:
  std::mt19937_64 rng{4711};
  gmp_randstate_t state;
  MontgomeryTest() {
    gmp_randinit_mt(state);
    gmp_randseed_ui(state, 99);
  }
  ~MontgomeryTest() override { gmp_randclear(state); }

  // A random odd modulus of exactly `bits` bits; every fifth one 2^bits - 1.
  void Modulus(mpz_t m, size_t bits, int t) {
    if (t % 5 == 0) {
      mpz_set_ui(m, 1);
      mpz_mul_2exp(m, m, bits);
      mpz_sub_ui(m, m, 1);
      return;
    }
    mpz_urandomb(m, state, bits);
    mpz_setbit(m, bits - 1);
    mpz_setbit(m, 0);
  }

  // Both rings (the digit ring where this processor has it) against mpz_powm;
  // MontgomeryPower only chooses between them.
  void Check(const mpz_t a, const mpz_t e, const mpz_t m) {
    Nat na, ne, nm, r;
    ToNat(na, a);
    ToNat(ne, e);
    ToNat(nm, m);
    ASSERT_TRUE(MontgomeryFits(nm));
    Z want;
    mpz_powm(want.z, a, e, m);
    MontgomeryPowerLimbs(r, na, ne, nm);
    ASSERT_TRUE(Equal(r, want.z)) << "limbs, m of " << mpz_sizeinbase(m, 2) << " bits";
    if (MontgomeryPowerDigits(r, na, ne, nm)) {
      ASSERT_TRUE(Equal(r, want.z)) << "digits, m of " << mpz_sizeinbase(m, 2) << " bits";
    }
  }
};

// Every modulus length from two limbs to 270 words in steps that visit both
// sides of each change of the digit count (bits + 2 at multiples of 4w).
TEST_F(MontgomeryTest, ModulusLengthsAgainstGmp) {
  std::vector<size_t> lengths;
  for (size_t bits = 65; bits <= 16 * kMontgomeryMaxWords; bits += 29) lengths.push_back(bits);
  for (size_t n = 4; n <= 124; n += 4)
    for (int d = -1; d <= 1; ++d) lengths.push_back(28 * n - 2 + d);
  for (size_t bits : {3469, 3470, 3471, 3472, 3473, 3474, 4318, 4319, 4320}) lengths.push_back(bits);
  int t = 0;
  Z m, a, e;
  for (size_t bits : lengths) {
    if (bits < 65 || bits > 16 * kMontgomeryMaxWords) continue;
    Modulus(m.z, bits, t);
    mpz_urandomm(a.z, state, m.z);
    if (t % 7 == 3) mpz_sub_ui(a.z, m.z, 1);
    if (t % 11 == 5) mpz_set_ui(a.z, 1);
    mpz_urandomb(e.z, state, 1 + rng() % 200);
    if (t % 6 == 0) mpz_urandomb(e.z, state, bits);
    if (mpz_sgn(e.z) == 0) mpz_set_ui(e.z, 1);
    Check(a.z, e.z, m.z);
    ++t;
  }
}

// The largest digits: m = 2^bits - 1 and a = m - 1 (a residue of all ones
// but one bit) at the longest modulus of each digit layout, where the
// column sums come nearest to 64 bits.
TEST_F(MontgomeryTest, LargestDigitsAgainstGmp) {
  Z m, a, e;
  for (size_t bits : {110, 3360, 3472, 3473, 4320}) {
    Modulus(m.z, bits, 0);
    for (unsigned long d : {1, 2}) {
      mpz_sub_ui(a.z, m.z, d);
      mpz_urandomb(e.z, state, bits);
      mpz_setbit(e.z, 0);
      Check(a.z, e.z, m.z);
    }
  }
}

// Exponents at the window widths' bounds, of all ones (every window full)
// and of one bit, on a 1000-digit and a 270-word modulus.
TEST_F(MontgomeryTest, ExponentShapesAgainstGmp) {
  Z m, a, e;
  for (size_t mbits : {3321, 4320, 130}) {
    Modulus(m.z, mbits, 1);
    mpz_urandomm(a.z, state, m.z);
    for (size_t ebits : {1, 2, 23, 24, 79, 80, 239, 240, 671, 672, 1791, 1792, 4400}) {
      mpz_set_ui(e.z, 1);
      mpz_mul_2exp(e.z, e.z, ebits);
      mpz_sub_ui(e.z, e.z, 1);
      Check(a.z, e.z, m.z);  // all ones
      mpz_set_ui(e.z, 1);
      mpz_mul_2exp(e.z, e.z, ebits - 1);
      Check(a.z, e.z, m.z);  // a single one
      mpz_urandomb(e.z, state, ebits);
      mpz_setbit(e.z, ebits - 1);
      Check(a.z, e.z, m.z);
    }
  }
}

// Residues that are not units: a power of a factor of m reaches 0 (m = p^2,
// a = p), and results equal to or above m before the last subtraction.
TEST_F(MontgomeryTest, NonUnitsAgainstGmp) {
  Z p, m, a, e;
  for (size_t bits : {40, 100, 700, 1650, 2160}) {
    mpz_urandomb(p.z, state, bits);
    mpz_setbit(p.z, bits - 1);
    mpz_setbit(p.z, 0);
    mpz_mul(m.z, p.z, p.z);
    mpz_set(a.z, p.z);
    for (unsigned long k : {1, 2, 3, 64}) {
      mpz_set_ui(e.z, k);
      Check(a.z, e.z, m.z);
    }
    mpz_mul_ui(a.z, p.z, 3);
    mpz_set_ui(e.z, 12345);
    Check(a.z, e.z, m.z);
  }
}

}  // namespace
}  // namespace kalmir
