// The prime functions against independent oracles: a sieve and trial
// division of the test's own, and GMP's mpz_nextprime.
#include <random>

#include "funcs/word_arith.h"
#include "funcs_test_util.h"

namespace kalmir::testing {
namespace {

using test::Z;

// The fixture's helpers compute expected values in plain 64-bit C++ without calling the
// interpreter, so a mistake in the functions under test can't also hide in the expectation.
class PrimesTest : public FuncsTest {
 protected:
  // Sieved once on the first call and then shared by the tests through the static. Indexing is
  // from zero, so prm(n) corresponds to p[n - 1].
  static const std::vector<uint32_t>& Primes() {
    static const std::vector<uint32_t> p = SievePrimes(1u << 20);
    return p;
  }
  // The least prime divisor by trial division with odd numbers.
  static uint64_t LeastFactor(uint64_t n) {
    // 0 and 1 have no prime divisor and come back unchanged, which is also what prmdiv( is
    // expected to give for them.
    if (n < 2) return n;
    if (n % 2 == 0) return 2;
    // The first divisor met is the least one and therefore prime, so composite values of d need no
    // skipping. If none is found up to the square root, n itself is prime.
    for (uint64_t d = 3; d * d <= n; d += 2)
      if (n % d == 0) return d;
    return n;
  }
  // Each distinct prime p takes phi to phi - phi/p, and the division is exact because phi still
  // contains p. For 12: p = 2 leaves n = 3 and phi = 6, the loop ends as 9 > 3, and the leftover
  // prime 3 gives 6 - 2 = 4.
  static uint64_t Totient(uint64_t n) {
    uint64_t phi = n;
    for (uint64_t p = 2; p * p <= n; ++p) {
      if (n % p) continue;
      while (n % p == 0) n /= p;
      phi -= phi / p;
    }
    // Whatever is left above 1 is a single prime larger than those divided out.
    if (n > 1) phi -= phi / n;
    return phi;
  }
  static int Moebius(uint64_t n) {
    int mu = 1;
    for (uint64_t p = 2; p * p <= n; ++p) {
      if (n % p) continue;
      n /= p;
      // p has been divided out once already, so dividing again means that its square divides the
      // argument.
      if (n % p == 0) return 0;
      mu = -mu;
    }
    // A remainder above 1 is one more prime and flips the sign. For 30: 2 and 3 bring mu back to
    // 1, 5 remains, and the result is -1.
    return n > 1 ? -mu : mu;
  }
};

TEST(PrimeTest32, StrongProbablePrimeTestIsExactBelowTwoWords) {
  auto prime = [](uint32_t n) { Z z{long(n)}; return mpz_probab_prime_p(z.z, 40) != 0; };
  for (uint32_t n = 3; n < 3000000; n += 2) ASSERT_EQ(IsPrime32(n), prime(n)) << n;
  // Strong pseudoprimes to the smaller sets of bases, and Carmichael numbers.
  for (uint32_t n : {2047u, 1373653u, 25326001u, 3215031751u, 3825123056u | 1u, 561u, 41041u,
                     825265u, 321197185u, 4294967295u, 4294967291u, 4294967279u})
    EXPECT_EQ(IsPrime32(n), prime(n)) << n;
  std::mt19937_64 rng(15);
  for (int i = 0; i < 300000; ++i) {
    uint32_t n = uint32_t(rng()) | 1;
    // Setting the low bit can produce 1, which lies below the range compared here.
    if (n < 3) continue;
    ASSERT_EQ(IsPrime32(n), prime(n)) << n;
  }
}

TEST_F(PrimesTest, PrmReadsBothTables) {
  EXPECT_EQ(EvalLong("prm(0)"), 1);
  const auto& p = Primes();
  // There are 12251 primes below 2^17, so this covers every valid index from 1 on, including the
  // step from 65521 to 65537 between the two tables.
  for (int n = 1; n <= 12251; ++n) ASSERT_EQ(EvalLong("prm(" + Lit(n) + ")"), long(p[n - 1])) << n;
  EXPECT_EQ(EvalLong("prm(6542)"), 65521);
  EXPECT_EQ(EvalLong("prm(6543)"), 65537);
  EXPECT_EQ(EvalLong("prm(12251)"), 131071);
  for (const char* bad : {"prm(12252)", "prm(65535)", "prm(65536)", "prm(-1)", "prm(2.5)",
                          "prm(\"a\")"})
    EXPECT_EQ(EvalError(bad), Err(ErrorCode::IllegalParameter)) << bad;
}

TEST_F(PrimesTest, NxtprmEdgeCases) {
  EXPECT_EQ(EvalLong("nxtprm(0)"), 2);
  EXPECT_EQ(EvalLong("nxtprm(1)"), 2);
  EXPECT_EQ(EvalLong("nxtprm(2)"), 3);
  EXPECT_EQ(EvalLong("nxtprm(65520)"), 65521);
  EXPECT_EQ(EvalLong("nxtprm(65521)"), 65537);
  EXPECT_EQ(EvalLong("nxtprm(65535)"), 65537);
  EXPECT_EQ(EvalLong("nxtprm(65536)"), 65537);
  EXPECT_EQ(EvalLong("nxtprm(2.9)"), 3);
  EXPECT_EQ(EvalLong("nxtprm(4294967290)"), 4294967291);
  EXPECT_EQ(EvalLong("nxtprm(4294967291)"), 0);  // the next prime needs a third word
  EXPECT_EQ(EvalLong("nxtprm(4294967295)"), 0);
  EXPECT_EQ(EvalLong("nxtprm(4294967296)"), 0);
  EXPECT_EQ(EvalLong("nxtprm(2^100)"), 0);
  for (const char* bad : {"nxtprm(-1)", "nxtprm(-2.5)", "nxtprm(\"7\")", "nxtprm(#i)"})
    EXPECT_EQ(EvalError(bad), Err(ErrorCode::IllegalParameter)) << bad;
}

// The 256-flag sieve of odd candidates 2(h + i) + 1 as the procedure gives
// it, sieving with the table primes until p (p - 1)/2 passes h div p.
uint64_t FlagSieveNextPrime(const std::vector<uint32_t>& primes, uint32_t x) {
  // The sum is formed in 64 bits: for x = 0xFFFFFFFF it is 2^32 and returns 0, where 32 bits would
  // wrap to 0 and restart the search.
  uint64_t c = uint64_t(x) + 1;
  if (c > 0xFFFFFFFFu) return 0;
  uint64_t h = c >> 1;
  for (;;) {
    bool flags[256] = {};
    // Index 0, the prime 2, is skipped because the candidates are all odd.
    for (size_t k = 1; k < primes.size() && primes[k] < 65536; ++k) {
      uint64_t p = primes[k], q = h / p;
      // Stopping here means p (p - 1) > 2h, so the square of p already lies beyond the first
      // candidate 2h + 1.
      if (q < 65536 && (p - 1) / 2 > q) break;
      // p divides 2(h + i) + 1 when h + i leaves the remainder (p - 1)/2. Adding p first keeps the
      // unsigned difference from going below zero. With p = 7 and h = 11, i starts at (3 + 7 - 4)
      // % 7 = 6, and the candidate is 35.
      for (uint64_t i = ((p - 1) / 2 + p - h % p) % p; i < 256; i += p) flags[i] = true;
    }
    for (int i = 0; i < 256; ++i)
      if (!flags[i]) return 2 * (h + i) + 1 > 0xFFFFFFFFu ? 0 : 2 * (h + i) + 1;
    h += 256;
  }
}

TEST_F(PrimesTest, NxtprmIsTheNextPrimeBelowTwoWords) {
  // An ASSERT inside the lambda leaves only the lambda, so the loops below go on after a failure.
  auto check = [&](uint64_t x) {
    Z n{long(x)}, next;
    mpz_nextprime(next.z, n.z);
    long expect = mpz_cmp_ui(next.z, 0xFFFFFFFFu) > 0 ? 0 : mpz_get_si(next.z);
    // The flag sieve sees odd candidates only and would answer 3 for x = 1, so it is compared just
    // for arguments that need two words.
    if (x >= 65536) ASSERT_EQ(long(FlagSieveNextPrime(Primes(), uint32_t(x))), expect) << x;
    ASSERT_EQ(EvalLong("nxtprm(" + Lit(long(x)) + ")"), expect) << x;
  };
  for (uint64_t x = 0; x < 70000; ++x) check(x);  // the table, its end and the first windows
  // x has to be wider than 32 bits, or the condition would hold forever once x wrapped past
  // 0xFFFFFFFF.
  for (uint64_t x = 0xFFFFFFFFu - 3000; x <= 0xFFFFFFFFu; ++x) check(x);
  std::mt19937_64 rng(11);
  for (int i = 0; i < 20000; ++i) check(65536 + rng() % (0xFFFFFFFFu - 65536));
  for (int i = 0; i < 2000; ++i) check(rng() % 2000000);
}

TEST_F(PrimesTest, PrmdivSmallArguments) {
  EXPECT_EQ(EvalLong("prmdiv(0)"), 0);
  EXPECT_EQ(EvalLong("prmdiv(1)"), 1);
  EXPECT_EQ(EvalLong("prmdiv(2)"), 2);
  EXPECT_EQ(EvalLong("prmdiv(3)"), 3);
  EXPECT_EQ(EvalLong("prmdiv(91)"), 7);
  EXPECT_EQ(EvalLong("prmdiv(97)"), 97);
  EXPECT_EQ(EvalLong("prmdiv(-91)"), 7);
  EXPECT_EQ(EvalLong("prmdiv(-97)"), 97);
  EXPECT_EQ(EvalLong("prmdiv(-1)"), 1);
  // The range runs past 131071, the last prime of the second table, so primes that neither table
  // holds are covered as well.
  for (uint64_t n = 2; n < 140000; ++n)
    ASSERT_EQ(EvalLong("prmdiv(" + Lit(long(n)) + ")"), long(LeastFactor(n))) << n;
  EXPECT_EQ(EvalError("prmdiv(2.5)"), Err(ErrorCode::IllegalParameter));
  EXPECT_EQ(EvalError("prmdiv(\"a\")"), Err(ErrorCode::IllegalParameter));
}

TEST_F(PrimesTest, PrmdivTwoWords) {
  std::mt19937_64 rng(12);
  auto check = [&](uint64_t n) {
    ASSERT_EQ(EvalLong("prmdiv(" + Lit(long(n)) + ")"), long(LeastFactor(n))) << n;
  };
  for (int i = 0; i < 3000; ++i) check(65536 + rng() % (0xFFFFFFFFu - 65536));
  for (uint64_t n = 0xFFFFFFFFu - 2000; n <= 0xFFFFFFFFu; ++n) check(n);
  check(65521ull * 65521);   // the largest prime of the table, squared
  check(65521ull * 65537);   // a factor only the first table holds
  check(4294967291ull);      // a prime above the square of the table's end
}

TEST_F(PrimesTest, PrmdivLongArgumentsAndTheTwoTo34Rule) {
  EXPECT_EQ(EvalLong("prmdiv(8589934609)"), 8589934609);         // prime, below 2^34
  EXPECT_EQ(EvalLong("prmdiv(-8589934609)"), 8589934609);
  // 0 means undecided: the product is 17188783211, above 2^34 = 17179869184, so the absence of a
  // factor below 2^17 no longer proves it prime.
  EXPECT_EQ(EvalLong("prmdiv(131101*131111)"), 0);               // above 2^34, no small factor
  EXPECT_EQ(EvalLong("prmdiv(131071*131101)"), 131071);          // the last prime of table 2
  EXPECT_EQ(EvalLong("prmdiv(65537*131101)"), 65537);            // the first prime of table 2
  EXPECT_EQ(EvalLong("prmdiv(4294967291*3)"), 3);
  EXPECT_EQ(EvalLong("prmdiv(2^100)"), 2);
  EXPECT_EQ(EvalLong("prmdiv(65521*131101^5)"), 65521);
  // Below 2^34 a number without a factor below 2^17 is prime: every one of them.
  const auto& p = Primes();
  std::mt19937_64 rng(13);
  for (int i = 0; i < 300; ++i) {
    // p[12251] is 131101, the first prime above 2^17, so a is never in the tables and only b can
    // supply a factor that prmdiv( finds.
    uint64_t a = p[12251 + rng() % 30000], b = p[rng() % p.size()];
    uint64_t n = a * b;
    long expect = std::min(a, b) < 131072 ? long(std::min(a, b)) : 0;
    if (n < (1ull << 34) && expect == 0) expect = long(LeastFactor(n)) == long(n) ? long(n) : 0;
    ASSERT_EQ(EvalLong("prmdiv(" + Lit(long(a)) + "*" + Lit(long(b)) + ")"), expect)
        << a << "*" << b;
  }
}

TEST_F(PrimesTest, PrmdivOfLongNumbersWithoutSmallFactors) {
  // 131071^k has 540 words at k = 508: refused once the first table is
  // exhausted; one factor less, the second table finds it.
  Z base(131071), big, smaller;
  mpz_pow_ui(big.z, base.z, 508);
  mpz_pow_ui(smaller.z, base.z, 507);
  ASSERT_EQ(big.words(), 540u);
  ASSERT_EQ(smaller.words(), 539u);
  EXPECT_EQ(EvalError("prmdiv(" + Lit(big) + ")"), Err(ErrorCode::IllegalParameter));
  EXPECT_EQ(EvalLong("prmdiv(" + Lit(smaller) + ")"), 131071);
  // This number has 540 words like the refused one, which shows that length alone does not cause
  // the error.
  mpz_mul_ui(big.z, smaller.z, 65521);
  ASSERT_EQ(big.words(), 540u);
  EXPECT_EQ(EvalLong("prmdiv(" + Lit(big) + ")"), 65521);  // found in the first table
}

TEST_F(PrimesTest, EulAndMoebUpTo100000) {
  std::vector<uint32_t> phi(100001), mu(100001);
  for (uint32_t i = 0; i <= 100000; ++i) phi[i] = i;
  std::vector<int> m(100001, 1);
  for (uint32_t p : SievePrimes(100001)) {
    for (uint32_t k = p; k <= 100000; k += p) {
      phi[k] -= phi[k] / p;
      m[k] = -m[k];
    }
    // Multiples of p^2 become 0 and stay 0, since later primes only negate them. The square is
    // formed in 64 bits because p near 100000 gives about 10^10. For 12, m goes 1, -1, 0, 0.
    for (uint64_t k = uint64_t(p) * p; k <= 100000; k += uint64_t(p) * p) m[k] = 0;
  }
  for (uint32_t n = 1; n <= 100000; ++n) {
    ASSERT_EQ(EvalLong("eul(" + Lit(n) + ")"), long(phi[n])) << n;
    ASSERT_EQ(EvalLong("moeb(" + Lit(n) + ")"), m[n]) << n;
  }
}

TEST_F(PrimesTest, EulAndMoebOfRandom32BitNumbers) {
  EXPECT_EQ(EvalLong("eul(1)"), 1);
  EXPECT_EQ(EvalLong("eul(12)"), 4);
  EXPECT_EQ(EvalLong("eul(4294967291)"), 4294967290);
  EXPECT_EQ(EvalLong("moeb(1)"), 1);
  EXPECT_EQ(EvalLong("moeb(6)"), 1);
  EXPECT_EQ(EvalLong("moeb(30)"), -1);
  EXPECT_EQ(EvalLong("moeb(12)"), 0);
  EXPECT_EQ(EvalLong("mob(4294967295)"), -1);   // 3 5 17 257 65537
  // The product 2 * 4 * 16 * 256 * 65536 is 2^31.
  EXPECT_EQ(EvalLong("eul(4294967295)"), 2147483648);
  std::mt19937_64 rng(14);
  for (int i = 0; i < 3000; ++i) {
    uint64_t n = 1 + rng() % 0xFFFFFFFFu;
    // The largest value, 65535^2 + 1 = 4294836226, still fits in 32 bits, and the added 1 keeps n
    // from being 0, which both functions refuse.
    if (i % 3 == 0) n = (rng() % 65536) * (rng() % 65536) + 1;
    ASSERT_EQ(EvalLong("eul(" + Lit(long(n)) + ")"), long(Totient(n))) << n;
    ASSERT_EQ(EvalLong("moeb(" + Lit(long(n)) + ")"), Moebius(n)) << n;
  }
  for (const char* bad : {"eul(0)", "eul(-5)", "eul(4294967296)", "moeb(0)", "moeb(-1)",
                          "moeb(2^40)", "eul(2.5)", "moeb(\"a\")"})
    EXPECT_EQ(EvalError(bad), Err(ErrorCode::IllegalParameter)) << bad;
}

}  // namespace
}  // namespace kalmir::testing
