// The scaled arithmetic of the real cores against GMP: products shifted
// down P words (computed from the partial products that reach the kept
// words, with the full product where the dropped ones could carry in),
// scaled quotients and reciprocals.
#include <random>

#include "arith/fixed_point.h"
#include "arith_test_util.h"

namespace kalmir {
namespace {

using test::Z;

void ToNat(const Z& z, Nat& x) {
  size_t count = 0;
  MpnZero(x.d, kNatCapacity);
  mpz_export(x.d, &count, -1, sizeof(Limb), 0, 0, z.z);
  x.n = count;
}

Z FromNat(const Nat& x) {
  Z z;
  mpz_import(z.z, x.n, -1, sizeof(Limb), 0, 0, x.d);
  return z;
}

Z FloorShift(const Z& a, const Z& b, size_t p) {
  Z r;
  mpz_mul(r.z, a.z, b.z);
  mpz_fdiv_q_2exp(r.z, r.z, 16 * p);
  return r;
}

TEST(FixedPoint, ScaledProductsAgainstGmp) {
  std::mt19937_64 rng(539);
  for (int i = 0; i < 4000; ++i) {
    size_t p = i < 1500 ? 2 + rng() % 7 : 2 + rng() % 538;  // small P: products in registers
    size_t la = 1 + rng() % (p + 2), lb = 1 + rng() % (p + 2);
    Z a = test::MakeMagnitude(rng, la, test::PickShape(rng));
    Z b = test::MakeMagnitude(rng, lb, test::PickShape(rng));
    Nat x, y, r;
    ToNat(a, x);
    ToNat(b, y);
    MulScaled(r, x, y, p);
    ASSERT_TRUE(FromNat(r) == FloorShift(a, b, p)) << "p " << p << " " << la << "x" << lb;
    MulScaled(x, x, x, p);  // the result may be an operand
    ASSERT_TRUE(FromNat(x) == FloorShift(a, a, p)) << "square, p " << p;
  }
}

// Products just above a multiple of 2^(16P): the partial products left out
// of the short product carry into the kept words.
TEST(FixedPoint, ScaledProductsAtAMultiple) {
  std::mt19937_64 rng(65536);
  for (int i = 0; i < 3000; ++i) {
    size_t p = 24 + rng() % 516;
    Z a = test::MakeMagnitude(rng, 1 + rng() % p, test::PickShape(rng));
    Z k = test::MakeMagnitude(rng, 1 + rng() % 4, test::Shape::Random), target, b;
    mpz_mul_2exp(target.z, k.z, 16 * p);
    mpz_cdiv_q(b.z, target.z, a.z);  // a b >= k 2^(16P), by less than a
    mpz_add_ui(b.z, b.z, rng() % 3);
    if (b.words() > 541) continue;
    Nat x, y, r;
    ToNat(a, x);
    ToNat(b, y);
    MulScaled(r, x, y, p);
    ASSERT_TRUE(FromNat(r) == FloorShift(a, b, p)) << "p " << p;
    mpz_sub_ui(b.z, b.z, 1 + rng() % 2);  // and just below
    ToNat(b, y);
    MulScaled(r, x, y, p);
    ASSERT_TRUE(FromNat(r) == FloorShift(a, b, p)) << "p " << p;
  }
}

TEST(FixedPoint, QuotientsAndReciprocals) {
  std::mt19937_64 rng(4);
  for (int i = 0; i < 1000; ++i) {
    size_t p = 2 + rng() % 538;
    Z a = test::MakeMagnitude(rng, 1 + rng() % (p + 1), test::PickShape(rng));
    Z b = test::MakeMagnitude(rng, 1 + rng() % (p + 1), test::PickShape(rng));
    Nat x, y, r;
    ToNat(a, x);
    ToNat(b, y);
    Z want;
    mpz_mul_2exp(want.z, a.z, 16 * p);
    mpz_fdiv_q(want.z, want.z, b.z);
    DivScaled(r, x, y, p);
    ASSERT_TRUE(FromNat(r) == want);
    DivScaled(y, x, y, p);  // into the divisor
    ASSERT_TRUE(FromNat(y) == want);
    mpz_set_ui(want.z, 1);
    mpz_mul_2exp(want.z, want.z, 32 * p);
    mpz_fdiv_q(want.z, want.z, a.z);
    Reciprocal(x, x, p);
    ASSERT_TRUE(FromNat(x) == want);
  }
}

}  // namespace
}  // namespace kalmir
