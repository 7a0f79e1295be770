// The register integers of the decoded evaluator against GMP: random signed
// operands of zero to sixteen words in several shapes, every operation the
// registers take, and the Values written back. Where a routine reports that
// the operands are beyond the registers, that must be for the stated reason
// (more than four limbs of result, a divisor of more than two limbs).
#include <gtest/gtest.h>

#include "arith_test_util.h"
#include "value/reg_int.h"

namespace kalmir {
namespace {

using test::FromZ;
using test::MakeSigned;
using test::PickShape;
using test::ToZ;
using test::Z;

struct RegIntTest : testing::Test {
  Memory mem;
  ValueRef Slot(int k) { return ValueRef(mem.ds(uint16_t(0x4000 + 0x440 * k))); }

  RegInt Load(const Z& x) {
    FromZ(Slot(0), x);
    RegInt r;
    EXPECT_TRUE(LoadRegInt(Slot(0).bytes(), r)) << test::Str(x);
    return r;
  }
  Z Back(const RegInt& r, bool wholeLimbs) {
    std::memset(Slot(1).bytes(), 0xEE, 80);
    StoreRegInt(Slot(1).bytes(), r, wholeLimbs);
    return ToZ(Slot(1));
  }
};

TEST_F(RegIntTest, LoadRefusesWhatTheRegistersDoNotHold) {
  ValueRef v = Slot(0);
  RegInt r;
  test::SetWords(v, {0x4001, 5});        // a real
  EXPECT_FALSE(LoadRegInt(v.bytes(), r));
  test::SetWords(v, {0x0802, 0x6261});   // a string
  EXPECT_FALSE(LoadRegInt(v.bytes(), r));
  test::SetWords(v, {0x0002, 7, 0});     // a zero top word
  EXPECT_FALSE(LoadRegInt(v.bytes(), r));
  test::SetWords(v, {0x8000});           // a zero with a sign
  EXPECT_FALSE(LoadRegInt(v.bytes(), r));
  test::SetWords(v, {0x0011});           // seventeen words
  for (int i = 1; i <= 17; ++i) v.setWord(i, 1);
  EXPECT_FALSE(LoadRegInt(v.bytes(), r));
  test::SetWords(v, {0x0000});
  EXPECT_TRUE(LoadRegInt(v.bytes(), r));
  EXPECT_EQ(r.n, 0u);
}

// The executor writes a result over its left operand: a sum, a product or a
// remainder into the same RegInt gives the same value, and one that does not
// fit leaves the operand as it was (the general routine then reads it).
TEST_F(RegIntTest, AResultOverItsLeftOperand) {
  std::mt19937_64 rng(5123);
  for (int round = 0; round < 4000; ++round) {
    Z a = MakeSigned(rng, 1 + rng() % 16, PickShape(rng), rng() & 1);
    Z b = MakeSigned(rng, rng() % 9, PickShape(rng), rng() & 1);
    RegInt y = Load(b);
    for (int op = 0; op < 3; ++op) {
      RegInt x = Load(a), separate;
      bool ok = op == 0 ? RegAdd(x, y, false, separate) : op == 1 ? RegMul(x, y, separate)
                        : y.n != 0 && RegDivMod(x, y, nullptr, separate);
      bool inPlace = op == 0 ? RegAdd(x, y, false, x) : op == 1 ? RegMul(x, y, x)
                             : y.n != 0 && RegDivMod(x, y, nullptr, x);
      ASSERT_EQ(inPlace, ok) << test::Str(a) << " op " << op << " " << test::Str(b);
      EXPECT_TRUE(Back(x, true) == (ok ? Back(separate, true) : a))
          << test::Str(a) << " op " << op << " " << test::Str(b);
    }
  }
}

TEST_F(RegIntTest, OperationsAgreeWithGmp) {
  std::mt19937_64 rng(77031);
  for (int round = 0; round < 20000; ++round) {
    size_t na = rng() % 17, nb = rng() % 17;
    if (rng() % 3 == 0) na = rng() % 5;
    if (rng() % 3 == 0) nb = rng() % 9;
    Z a = MakeSigned(rng, na, PickShape(rng), rng() & 1);
    Z b = MakeSigned(rng, nb, PickShape(rng), rng() & 1);
    RegInt x = Load(a), y = Load(b), r;
    ASSERT_TRUE(Back(x, rng() & 1) == a);

    for (bool sub : {false, true}) {
      Z expected;
      if (sub) mpz_sub(expected.z, a.z, b.z); else mpz_add(expected.z, a.z, b.z);
      bool ok = RegAdd(x, y, sub, r);
      EXPECT_EQ(ok, mpz_sizeinbase(expected.z, 2) <= 256 || mpz_sgn(expected.z) == 0)
          << test::Str(a) << (sub ? " - " : " + ") << test::Str(b);
      if (ok) {
        EXPECT_TRUE(Back(r, true) == expected) << test::Str(a) << " +- " << test::Str(b);
      }
    }

    Z product;
    mpz_mul(product.z, a.z, b.z);
    bool ok = RegMul(x, y, r);
    EXPECT_EQ(ok, x.n == 0 || y.n == 0 || x.n + y.n <= 4);
    if (ok) {
      EXPECT_TRUE(Back(r, false) == product) << test::Str(a) << " * " << test::Str(b);
    }

    EXPECT_EQ(RegCompare(x, y), mpz_cmp(a.z, b.z) == 0 ? 1 : mpz_cmp(a.z, b.z) > 0 ? 2 : 4);

    if (y.n == 0) continue;
    // Euclidean: 0 <= m < |b|, a = b q + m.
    Z m, q, babs;
    mpz_abs(babs.z, b.z);
    mpz_mod(m.z, a.z, babs.z);
    mpz_sub(q.z, a.z, m.z);
    mpz_divexact(q.z, q.z, b.z);
    RegInt rq, rm;
    ok = RegDivMod(x, y, &rq, rm);
    EXPECT_EQ(ok, y.n <= 2);
    if (!ok) continue;
    EXPECT_TRUE(Back(rq, true) == q) << test::Str(a) << " \\ " << test::Str(b);
    EXPECT_TRUE(Back(rm, false) == m) << test::Str(a) << " @ " << test::Str(b);
    RegInt alone;
    ASSERT_TRUE(RegDivMod(x, y, nullptr, alone));
    EXPECT_TRUE(Back(alone, true) == m);
  }
}

}  // namespace
}  // namespace kalmir
