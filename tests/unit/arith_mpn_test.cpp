// The word-array layer against GMP, including lengths beyond the 540-word
// cap of values (the constants generator works at 551 words and more).
// Scratch areas are vectors of exactly the documented size, so the sanitizer
// build catches any overrun.
#include "arith/mpn.h"

#include "arith_test_util.h"

namespace kalmir {
namespace {

using test::Str;
using test::Z;

using Limbs = std::vector<Limb>;

Z LimbsToZ(const Limb* x, size_t n) {
  Z r;
  mpz_import(r.z, n, -1, sizeof(Limb), 0, 0, x);
  return r;
}

Limbs RandomLimbs(std::mt19937_64& rng, size_t n, int shape) {
  Limbs x(n);
  for (size_t i = 0; i < n; ++i) {
    switch (shape % 4) {
      case 0: x[i] = rng(); break;
      case 1: x[i] = ~Limb(0); break;
      case 2: x[i] = (rng() % 6 == 0) ? rng() : 0; break;
      case 3: x[i] = i + 1 == n ? Limb(1) << 63 : ~Limb(0); break;
    }
  }
  if (n > 0 && x[n - 1] == 0) x[n - 1] = 1 + (rng() >> 1);
  return x;
}

// Every test runs once per kernel variant (portable, and mulx/adx where the
// processor has it) on the same operands.
struct Mpn : ::testing::TestWithParam<KernelVariant> {
  test::KernelVariantScope variant{GetParam()};
  std::mt19937_64 rng{77};
};

TEST_P(Mpn, KaratsubaEqualsSchoolbook) {
  for (size_t n = 2; n <= 200; n += (n < 100 ? 1 : 7)) {
    for (int shape = 0; shape < 4; ++shape) {
      Limbs a = RandomLimbs(rng, n, shape), b = RandomLimbs(rng, n, shape + 1);
      Limbs r1(2 * n), r2(2 * n), s(MpnMulScratch(n));
      MpnMulBasecase(r1.data(), a.data(), n, b.data(), n);
      MpnMulKaratsuba(r2.data(), a.data(), b.data(), n, s.data());
      ASSERT_EQ(r1, r2) << "mul " << n << " shape " << shape;
      MpnSqrBasecase(r1.data(), a.data(), n);
      MpnSqrKaratsuba(r2.data(), a.data(), n, s.data());
      ASSERT_EQ(r1, r2) << "sqr " << n << " shape " << shape;
      Z za = LimbsToZ(a.data(), n), want;
      mpz_mul(want.z, za.z, za.z);
      ASSERT_EQ(LimbsToZ(r1.data(), 2 * n), want) << "sqr vs gmp " << n;
    }
  }
}

TEST_P(Mpn, UnbalancedProductsAgainstGmp) {
  for (int t = 0; t < 300; ++t) {
    size_t bn = 1 + rng() % 120, an = bn + rng() % 300;
    if (t % 10 == 0) an = bn * (2 + rng() % 3) + rng() % 3;  // whole blocks and a short tail
    Limbs a = RandomLimbs(rng, an, t), b = RandomLimbs(rng, bn, t + 1);
    Limbs r(an + bn), s(MpnMulScratch(an));
    MpnMul(r.data(), a.data(), an, b.data(), bn, s.data());
    Z want;
    mpz_mul(want.z, LimbsToZ(a.data(), an).z, LimbsToZ(b.data(), bn).z);
    ASSERT_EQ(LimbsToZ(r.data(), an + bn), want) << an << " x " << bn;
  }
}

TEST_P(Mpn, DivisionAgainstGmp) {
  for (int t = 0; t < 600; ++t) {
    size_t dn = 1 + rng() % (t < 300 ? 8 : 160), an = dn + rng() % 200;
    Limbs a = RandomLimbs(rng, an, t), d = RandomLimbs(rng, dn, t % 2 ? 3 : t / 2);
    Limbs q(an - dn + 1), r(dn), s(MpnDivScratch(an, dn));
    MpnDivQR(q.data(), r.data(), a.data(), an, d.data(), dn, s.data());
    Z zq, zr;
    mpz_tdiv_qr(zq.z, zr.z, LimbsToZ(a.data(), an).z, LimbsToZ(d.data(), dn).z);
    ASSERT_EQ(LimbsToZ(q.data(), q.size()), zq) << an << " / " << dn;
    ASSERT_EQ(LimbsToZ(r.data(), dn), zr) << an << " / " << dn;
    Limb d0 = d[0] | 1;
    Z dz = LimbsToZ(&d0, 1), rz;
    mpz_mod(rz.z, LimbsToZ(a.data(), an).z, dz.z);
    ASSERT_EQ(LimbsToZ(std::vector<Limb>{MpnMod1(a.data(), an, d0)}.data(), 1), rz);
  }
}

// Divide and conquer against GMP: divisors on both sides of the threshold
// and its multiples, quotients shorter than, equal to and longer than the
// divisor (whole blocks and a partial first block on either side of the
// threshold), and numerators just below a multiple of the divisor with
// divisors of all-ones limbs or a 0x8000... top limb, which drive the
// quotient corrections. The remainder-only form must give the same r.
TEST_P(Mpn, DivideAndConquerAgainstGmp) {
  const size_t t = kDivDcThreshold;
  for (size_t dn : {t - 1, t, t + 1, 2 * t - 1, 2 * t, 2 * t + 1, 4 * t + 3, size_t(135)}) {
    for (size_t qn : {size_t(1), t - 1, t, dn - 1, dn, dn + 1, dn + t - 1, dn + t, 2 * dn + 3}) {
      for (int shape = 0; shape < 6; ++shape) {
        Limbs d = RandomLimbs(rng, dn, shape < 4 ? shape : 3);
        Z zd = LimbsToZ(d.data(), dn), za;
        if (shape >= 4) {  // q d - small, q of all-ones or random limbs
          Limbs qq = RandomLimbs(rng, qn, shape == 4 ? 1 : 0);
          mpz_mul(za.z, LimbsToZ(qq.data(), qn).z, zd.z);
          mpz_sub_ui(za.z, za.z, 1 + rng() % 3);
        } else {
          Limbs av = RandomLimbs(rng, dn + qn - 1, shape + 1);
          za = LimbsToZ(av.data(), av.size());
        }
        size_t an = (mpz_sizeinbase(za.z, 2) + 63) / 64;
        if (an < dn) continue;
        Limbs a(an);
        mpz_export(a.data(), nullptr, -1, sizeof(Limb), 0, 0, za.z);
        Limbs q(an - dn + 1), r(dn), r2(dn), s(MpnDivScratch(an, dn));
        MpnDivQR(q.data(), r.data(), a.data(), an, d.data(), dn, s.data());
        Z zq, zr;
        mpz_tdiv_qr(zq.z, zr.z, za.z, zd.z);
        ASSERT_EQ(LimbsToZ(q.data(), q.size()), zq) << an << " / " << dn << " shape " << shape;
        ASSERT_EQ(LimbsToZ(r.data(), dn), zr) << an << " / " << dn << " shape " << shape;
        MpnDivQR(nullptr, r2.data(), a.data(), an, d.data(), dn, s.data());
        ASSERT_EQ(r2, r) << "remainder only " << an << " / " << dn;
      }
    }
  }
}

// One-limb remainders on both paths (four limbs a step below 2^61, limb by
// limb above) and exact one-limb quotients, at the divisors where the paths
// and the bound of the four-limb sums change; all-ones limbs make the sums
// largest.
TEST_P(Mpn, OneLimbRemaindersAndExactQuotientsAgainstGmp) {
  const Limb b61 = Limb(1) << 61;
  std::vector<Limb> divisors = {1, 2, 3, 7, 10, 2500, 65536, b61 - 1, b61, b61 + 1, ~Limb(0),
                                Limb(1) << 63, 3 * (Limb(1) << 40), 0x123456789ABCDEFull};
  for (int k = 0; k < 20; ++k) divisors.push_back(rng() >> (rng() % 64));
  for (Limb d : divisors) {
    if (d == 0) continue;
    Z zd = LimbsToZ(&d, 1);
    for (size_t n = 1; n <= 70; n += (n < 12 ? 1 : 7)) {
      for (int shape : {0, 1}) {
        Limbs a = RandomLimbs(rng, n, shape);
        Z za = LimbsToZ(a.data(), n), want;
        mpz_mod(want.z, za.z, zd.z);
        Limb r = MpnMod1(a.data(), n, d);
        ASSERT_EQ(LimbsToZ(&r, 1), want) << n << " mod " << d;
        // a d divided by d: in a separate area and in place.
        Limbs prod(n + 1), q(n + 1);
        prod[n] = MpnMul1(prod.data(), a.data(), n, d);
        size_t pn = prod[n] ? n + 1 : n;
        MpnDivExact1(q.data(), prod.data(), pn, d);
        ASSERT_EQ(LimbsToZ(q.data(), pn), za) << n << " exact " << d;
        MpnDivExact1(prod.data(), prod.data(), pn, d);
        ASSERT_EQ(LimbsToZ(prod.data(), pn), za) << n << " exact in place " << d;
      }
    }
  }
}

// The three-by-two estimate may still be one too large: a divisor of
// 0x8000... followed by all ones and a numerator just below a multiple.
TEST_P(Mpn, DivisionAddBackCase) {
  for (size_t dn : {2, 3, 5, 40}) {
    Limbs d = RandomLimbs(rng, dn, 3);
    for (int t = 0; t < 50; ++t) {
      size_t qn = 1 + rng() % 30;
      Limbs qq = RandomLimbs(rng, qn, t);
      Z a;
      mpz_mul(a.z, LimbsToZ(qq.data(), qn).z, LimbsToZ(d.data(), dn).z);
      mpz_sub_ui(a.z, a.z, t % 7);
      size_t an = (mpz_sizeinbase(a.z, 2) + 63) / 64;
      if (an < dn) continue;
      Limbs av(an);
      mpz_export(av.data(), nullptr, -1, sizeof(Limb), 0, 0, a.z);
      Limbs q(an - dn + 1), r(dn), s(MpnDivScratch(an, dn));
      MpnDivQR(q.data(), r.data(), av.data(), an, d.data(), dn, s.data());
      Z zq, zr;
      mpz_tdiv_qr(zq.z, zr.z, a.z, LimbsToZ(d.data(), dn).z);
      ASSERT_EQ(LimbsToZ(q.data(), q.size()), zq);
      ASSERT_EQ(LimbsToZ(r.data(), dn), zr);
    }
  }
}

TEST_P(Mpn, GcdAgainstGmp) {
  for (int t = 0; t < 400; ++t) {
    size_t an = 1 + rng() % 200, bn = 1 + rng() % 200;
    if (t % 3 == 0) bn = an;
    Limbs a = RandomLimbs(rng, an, t), b = RandomLimbs(rng, bn, t / 3);
    Z za = LimbsToZ(a.data(), an), zb = LimbsToZ(b.data(), bn);
    if (t % 4 == 1) {  // a common factor
      Limbs f = RandomLimbs(rng, 1 + rng() % 60, 0);
      Z zf = LimbsToZ(f.data(), f.size());
      mpz_mul(za.z, za.z, zf.z);
      mpz_mul(zb.z, zb.z, zf.z);
      an = (mpz_sizeinbase(za.z, 2) + 63) / 64;
      bn = (mpz_sizeinbase(zb.z, 2) + 63) / 64;
      a.assign(an, 0);
      b.assign(bn, 0);
      mpz_export(a.data(), nullptr, -1, sizeof(Limb), 0, 0, za.z);
      mpz_export(b.data(), nullptr, -1, sizeof(Limb), 0, 0, zb.z);
    }
    Limbs g(std::min(an, bn)), s(MpnGcdScratch(an, bn));
    size_t gn = MpnGcd(g.data(), a.data(), an, b.data(), bn, s.data());
    Z want;
    mpz_gcd(want.z, za.z, zb.z);
    ASSERT_EQ(LimbsToZ(g.data(), gn), want) << an << " " << bn;
  }
  EXPECT_EQ(GcdLimb(0, 0), 0u);
  EXPECT_EQ(GcdLimb(0, 12), 12u);
  EXPECT_EQ(GcdLimb(~Limb(0), ~Limb(0) - 2), 1u);
  EXPECT_EQ(GcdLimb(Limb(1) << 63, Limb(3) << 40), Limb(1) << 40);
}

// Operands of one to three limbs, where the binary steps take over: random,
// with shared and unshared powers of two (more than 64 of them), equal low
// limbs, equal numbers, and Fibonacci neighbours (every quotient 1).
TEST_P(Mpn, SmallGcdAgainstGmp) {
  std::vector<std::pair<Z, Z>> cases;
  auto add = [&](const Z& x, const Z& y) { cases.emplace_back(x, y); };
  for (int t = 0; t < 3000; ++t) {
    size_t an = 1 + rng() % 3, bn = 1 + rng() % 3;
    Limbs a = RandomLimbs(rng, an, t % 5 == 0 ? 1 : 0), b = RandomLimbs(rng, bn, 0);
    Z x = LimbsToZ(a.data(), an), y = LimbsToZ(b.data(), bn);
    switch (t % 6) {
      case 1: mpz_mul_2exp(x.z, x.z, rng() % 70); break;
      case 2: mpz_mul_2exp(x.z, x.z, rng() % 70), mpz_mul_2exp(y.z, y.z, rng() % 70); break;
      case 3: mpz_setbit(x.z, 0), mpz_setbit(y.z, 0); break;  // both odd
      default: break;
    }
    add(x, y);
  }
  for (int t = 0; t < 200; ++t) {  // equal low limbs, different high ones
    Limb lo = rng() | 1, h1 = rng() % 5 + 1, h2 = rng();
    Limb a[2] = {lo, h1}, b[2] = {lo, t % 3 ? h2 : h1};
    add(LimbsToZ(a, 2), LimbsToZ(b, 2));
  }
  Z f0(1), f1(1);
  while (mpz_sizeinbase(f1.z, 2) <= 192) {
    add(f1, f0);
    Z t;
    mpz_add(t.z, f0.z, f1.z);
    f0 = f1;
    f1 = t;
  }
  for (auto& [x, y] : cases) {
    if (mpz_sgn(x.z) == 0 || mpz_sgn(y.z) == 0) continue;
    size_t an = (mpz_sizeinbase(x.z, 2) + 63) / 64, bn = (mpz_sizeinbase(y.z, 2) + 63) / 64;
    Limbs a(an), b(bn), g(std::min(an, bn)), s(MpnGcdScratch(an, bn));
    mpz_export(a.data(), nullptr, -1, sizeof(Limb), 0, 0, x.z);
    mpz_export(b.data(), nullptr, -1, sizeof(Limb), 0, 0, y.z);
    size_t gn = MpnGcd(g.data(), a.data(), an, b.data(), bn, s.data());
    Z want;
    mpz_gcd(want.z, x.z, y.z);
    ASSERT_EQ(LimbsToZ(g.data(), gn), want) << Str(x) << " " << Str(y);
    ASSERT_TRUE(gn == 0 || g[gn - 1] != 0) << "gcd not normalised";
  }
}

TEST_P(Mpn, ShiftsAndLinearOps) {
  for (int t = 0; t < 200; ++t) {
    size_t n = 1 + rng() % 150, m = 1 + rng() % n;
    int bits = 1 + int(rng() % 63);
    Limbs a = RandomLimbs(rng, n, t), b = RandomLimbs(rng, m, t + 1), r(n + 1);
    Z za = LimbsToZ(a.data(), n), zb = LimbsToZ(b.data(), m), want;
    r[n] = MpnLshift(r.data(), a.data(), n, bits);
    mpz_mul_2exp(want.z, za.z, bits);
    ASSERT_EQ(LimbsToZ(r.data(), n + 1), want);
    MpnRshift(r.data(), a.data(), n, bits);
    mpz_tdiv_q_2exp(want.z, za.z, bits);
    ASSERT_EQ(LimbsToZ(r.data(), n), want);
    r[n] = MpnAdd(r.data(), a.data(), n, b.data(), m);
    mpz_add(want.z, za.z, zb.z);
    ASSERT_EQ(LimbsToZ(r.data(), n + 1), want);
    if (mpz_cmp(za.z, zb.z) >= 0) {
      ASSERT_EQ(MpnSub(r.data(), a.data(), n, b.data(), m), 0u);
      mpz_sub(want.z, za.z, zb.z);
      ASSERT_EQ(LimbsToZ(r.data(), n), want);
    }
    Limb w = rng();
    r = a;
    r.push_back(MpnAddMul1(r.data(), b.data(), m, w) );
    // r[0..m) += b*w with the carry at r[m]: compare the low m + 1 limbs.
    Z low, add;
    mpz_tdiv_r_2exp(low.z, za.z, 64 * m);
    mpz_mul_ui(add.z, zb.z, w);
    mpz_add(want.z, low.z, add.z);
    Limbs got(r.begin(), r.begin() + m);
    got.push_back(r.back());
    ASSERT_EQ(LimbsToZ(got.data(), m + 1), want);
  }
}

// The innermost kernels of the selected variant against GMP's mpn on random
// and all-ones limbs, every length up to 40 (each entry step of the rounds),
// in separate areas and in place.
TEST_P(Mpn, LinearKernelsAgainstGmp) {
  auto gmp = [](Limbs& v) { return reinterpret_cast<mp_limb_t*>(v.data()); };
  for (int t = 0; t < 600; ++t) {
    size_t n = t % 41;
    Limbs a = RandomLimbs(rng, n, t % 3 == 1 ? 1 : 0), r0 = RandomLimbs(rng, n, t % 5 == 1 ? 1 : 0);
    if (t % 7 == 3) r0.assign(n, 0);
    Limb b = t % 4 == 1 ? ~Limb(0) : rng();
    Limbs x = r0, y = r0;
    if (n == 0) {
      EXPECT_EQ(MpnAddMul1(x.data(), a.data(), 0, b), 0u);
      EXPECT_EQ(MpnSubMul1(x.data(), a.data(), 0, b), 0u);
      EXPECT_EQ(MpnMul1(x.data(), a.data(), 0, b), 0u);
      EXPECT_EQ(MpnAddN(x.data(), a.data(), r0.data(), 0), 0u);
      continue;
    }
    ASSERT_EQ(MpnAddMul1(x.data(), a.data(), n, b), mpn_addmul_1(gmp(y), gmp(a), mp_size_t(n), b));
    ASSERT_EQ(x, y) << "addmul " << n;
    x = y = r0;
    ASSERT_EQ(MpnSubMul1(x.data(), a.data(), n, b), mpn_submul_1(gmp(y), gmp(a), mp_size_t(n), b));
    ASSERT_EQ(x, y) << "submul " << n;
    ASSERT_EQ(MpnMul1(x.data(), a.data(), n, b), mpn_mul_1(gmp(y), gmp(a), mp_size_t(n), b));
    ASSERT_EQ(x, y) << "mul1 " << n;
    x = a;
    ASSERT_EQ(MpnMul1(x.data(), x.data(), n, b), mpn_mul_1(gmp(y), gmp(a), mp_size_t(n), b));
    ASSERT_EQ(x, y) << "mul1 in place " << n;
    ASSERT_EQ(MpnAddN(x.data(), a.data(), r0.data(), n), mpn_add_n(gmp(y), gmp(a), gmp(r0), mp_size_t(n)));
    ASSERT_EQ(x, y) << "add_n " << n;
    ASSERT_EQ(MpnSubN(x.data(), a.data(), r0.data(), n), mpn_sub_n(gmp(y), gmp(a), gmp(r0), mp_size_t(n)));
    ASSERT_EQ(x, y) << "sub_n " << n;
    x = a;
    ASSERT_EQ(MpnSubN(x.data(), x.data(), r0.data(), n), mpn_sub_n(gmp(y), gmp(a), gmp(r0), mp_size_t(n)));
    ASSERT_EQ(x, y) << "sub_n in place " << n;
  }
}

// The schoolbook kernels and the full products against GMP at every size up
// to 80 limbs and a few longer (every pair of sizes up to three limbs), with
// the shapes that make every carry chain run full length.
TEST_P(Mpn, BasecasesAgainstGmp) {
  auto gmp = [](const Limbs& v) { return reinterpret_cast<const mp_limb_t*>(v.data()); };
  for (size_t an = 1; an <= 150; an += (an < 80 ? 1 : 23)) {
    for (int shape = 0; shape < 4; ++shape) {
      size_t bn = shape == 0 ? an : an <= 3 ? 1 + size_t(shape) % an : 1 + rng() % an;
      Limbs a = RandomLimbs(rng, an, shape), b = RandomLimbs(rng, bn, shape + 1);
      Limbs r(an + bn), want(an + bn);
      MpnMulBasecase(r.data(), a.data(), an, b.data(), bn);
      mpn_mul(reinterpret_cast<mp_limb_t*>(want.data()), gmp(a), mp_size_t(an), gmp(b), mp_size_t(bn));
      ASSERT_EQ(r, want) << "mul " << an << " x " << bn << " shape " << shape;
      Limbs sq(2 * an), sqWant(2 * an), s(MpnMulScratch(an));
      MpnSqrBasecase(sq.data(), a.data(), an);
      mpn_sqr(reinterpret_cast<mp_limb_t*>(sqWant.data()), gmp(a), mp_size_t(an));
      ASSERT_EQ(sq, sqWant) << "sqr " << an << " shape " << shape;
      // The full routines, with their special forms for the smallest sizes.
      MpnSqr(sq.data(), a.data(), an, s.data());
      ASSERT_EQ(sq, sqWant) << "full sqr " << an << " shape " << shape;
      MpnMul(r.data(), a.data(), an, b.data(), bn, s.data());
      ASSERT_EQ(r, want) << "full mul " << an << " x " << bn << " shape " << shape;
    }
  }
}

// Full products and squares against GMP on both sides of every threshold and
// at the sizes where the recursion changes method one level down.
TEST_P(Mpn, ProductsAcrossThresholdsAgainstGmp) {
  auto gmp = [](const Limbs& v) { return reinterpret_cast<const mp_limb_t*>(v.data()); };
  std::vector<size_t> sizes;
  for (size_t t : {kKaratsubaThreshold, kKaratsubaSqrThreshold}) {
    for (size_t k : {1, 2, 4}) {
      for (size_t d = 0; d < 3; ++d) sizes.push_back(k * t - 1 + d);
    }
  }
  for (size_t n : {135, 136, 137, 200, 270, 271}) sizes.push_back(n);
  for (size_t n : sizes) {
    for (int shape = 0; shape < 4; ++shape) {
      Limbs a = RandomLimbs(rng, n, shape), b = RandomLimbs(rng, n, shape + 1);
      Limbs r(2 * n), want(2 * n), s(MpnMulScratch(n));
      MpnMul(r.data(), a.data(), n, b.data(), n, s.data());
      mpn_mul_n(reinterpret_cast<mp_limb_t*>(want.data()), gmp(a), gmp(b), mp_size_t(n));
      ASSERT_EQ(r, want) << "mul " << n << " shape " << shape;
      MpnSqr(r.data(), a.data(), n, s.data());
      mpn_sqr(reinterpret_cast<mp_limb_t*>(want.data()), gmp(a), mp_size_t(n));
      ASSERT_EQ(r, want) << "sqr " << n << " shape " << shape;
    }
  }
}

// Words at odd byte addresses, lengths not a multiple of four.
TEST_P(Mpn, WordConversion) {
  for (size_t n = 0; n <= 33; ++n) {
    std::vector<uint8_t> bytes(2 * n + 3);
    for (auto& x : bytes) x = uint8_t(rng());
    if (n > 0) bytes[1 + 2 * n - 1] = 0x80;  // nonzero top word
    Limbs l(LimbsForWords(n) + 1, 0xAAAA);
    size_t nl = LoadWords(bytes.data() + 1, n, l.data());
    ASSERT_EQ(nl, LimbsForWords(n));
    Z z;
    mpz_import(z.z, n, -1, 2, -1, 0, bytes.data() + 1);
    ASSERT_EQ(LimbsToZ(l.data(), nl), z);
    std::vector<uint8_t> back(2 * n + 2, 0x55);
    ASSERT_EQ(StoreWords(l.data(), nl, back.data() + 1), n);
    ASSERT_TRUE(std::equal(back.begin() + 1, back.begin() + 1 + 2 * n, bytes.begin() + 1));
    ASSERT_EQ(back[2 * n + 1], 0x55) << "wrote past the last word";
  }
}

INSTANTIATE_TEST_SUITE_P(Variants, Mpn, ::testing::ValuesIn(test::KernelVariants()),
                         test::KernelVariantName);

}  // namespace
}  // namespace kalmir
