// kro(, modpow(, modinv( and modsqrt( against GMP, over random operands of
// one word up to several hundred.
#include <random>

#include "funcs_test_util.h"

namespace kalmir::testing {
namespace {

using test::Z;

// Checks four residue functions by writing operands out as expression text, evaluating it and
// comparing the value or error code with GMP or with results worked by hand. Random draws operands
// and Call spells the call; ExpectedKro and ProcedureRoot are models that say which value, or
// which refusal, is due. The draws of a test share one generator, so adding or dropping a draw
// changes the operands after it. GoogleTest builds a new fixture for each test, so each starts
// again from the fixed seed.
class ResiduesTest : public FuncsTest {
 protected:
  std::mt19937_64 rng{2024};

  Z Random(size_t maxWords, bool allowNegative = true) {
    size_t n = 1 + rng() % maxWords;
    // With allowNegative false the && stops before a sign is drawn, so such operands take one draw
    // fewer.
    return test::MakeSigned(rng, n, test::PickShape(rng), allowNegative && (rng() & 1));
  }
  // f already ends in its opening parenthesis: "kro(" with {a, b} gives kro(a,b), both operands
  // written as literals.
  std::string Call(const char* f, std::initializer_list<Z> args) {
    std::string s = f;
    bool first = true;
    for (const Z& a : args) {
      if (!first) s += ",";
      s += Lit(a);
      first = false;
    }
    return s + ")";
  }
};

// The symbol as defined: Kronecker's wherever b is odd, or b is even and a
// is even or a = 1 (mod 4); 0 whenever a or b is 0.
int ExpectedKro(const Z& a, const Z& b, bool* illegal) {
  *illegal = false;
  // Must come before the GMP call, which gives 1 for (0/1) where 0 is wanted here.
  if (mpz_sgn(a.z) == 0 || mpz_sgn(b.z) == 0) return 0;
  // mpz_fdiv_ui rounds down, so a negative a also gets a residue in 0..3: -5 gives 3 and is
  // refused, -3 gives 1 and is allowed.
  if (mpz_even_p(b.z) && mpz_odd_p(a.z) && mpz_fdiv_ui(a.z, 4) == 3) {
    *illegal = true;
    return 0;
  }
  return mpz_kronecker(a.z, b.z);
}

TEST_F(ResiduesTest, KroEdgeCases) {
  EXPECT_EQ(EvalLong("kro(2,7)"), 1);
  EXPECT_EQ(EvalLong("kro(-1,7)"), -1);
  EXPECT_EQ(EvalLong("kro(3,0)"), 0);
  EXPECT_EQ(EvalLong("kro(0,1)"), 0);
  EXPECT_EQ(EvalLong("kro(5,2)"), -1);
  EXPECT_EQ(EvalLong("kro(-3,4)"), 1);
  EXPECT_EQ(EvalLong("kro(4,6)"), 0);
  EXPECT_EQ(EvalLong("kro(-5,-1)"), -1);
  EXPECT_EQ(EvalLong("kro(5,-1)"), 1);
  for (const char* bad : {"kro(3,2)", "kro(7,8)", "kro(-1,2)", "kro(-5,4)", "kro(2.5,3)",
                          "kro(3,\"a\")"})
    EXPECT_EQ(EvalError(bad), Err(ErrorCode::IllegalParameter)) << bad;
  EXPECT_EQ(EvalError("kro(3)"), Err(ErrorCode::SyntaxError));
  EXPECT_EQ(EvalError("kro(3,5,7)"), Err(ErrorCode::SyntaxError));
}

TEST_F(ResiduesTest, KroAgainstGmp) {
  for (int i = 0; i < 6000; ++i) {
    size_t words = i < 3000 ? 4 : 40;
    Z a = Random(words), b = Random(words);
    if (i % 5 == 0) mpz_mul_2exp(b.z, b.z, 1 + rng() % 5);  // even b
    // Values from -20 to 20 bring in a = 0 and small operands against long b.
    if (i % 7 == 0) mpz_set_si(a.z, long(rng() % 41) - 20);
    bool illegal;
    int expect = ExpectedKro(a, b, &illegal);
    std::string e = Call("kro(", {a, b});
    if (illegal) ASSERT_EQ(EvalError(e), Err(ErrorCode::IllegalParameter)) << e;
    else ASSERT_EQ(EvalLong(e), expect) << e;
  }
}

TEST_F(ResiduesTest, ModpowEdgeCases) {
  EXPECT_EQ(EvalLong("modpow(2,10,1000)"), 24);
  EXPECT_EQ(EvalLong("modpow(-2,3,5)"), 2);
  EXPECT_EQ(EvalLong("modpow(-2,2,5)"), 4);
  EXPECT_EQ(EvalLong("modpow(5,0,7)"), 1);
  EXPECT_EQ(EvalLong("modpow(0,0,7)"), 1);
  EXPECT_EQ(EvalLong("modpow(5,0,1)"), 0);   // a^0 mod 1
  EXPECT_EQ(EvalLong("modpow(10,3,5)"), 0);
  EXPECT_EQ(EvalLong("modpow(-5,3,5)"), 0);
  // An exponent of -1 is refused even though 3 has an inverse modulo 7.
  for (const char* bad : {"modpow(3,5,0)", "modpow(3,5,-7)", "modpow(3,-1,7)", "modpow(3,2.5,7)",
                          "modpow(3,5,7.5)", "modpow(2.5,5,7)", "modpow(\"a\",5,7)"})
    EXPECT_EQ(EvalError(bad), Err(ErrorCode::IllegalParameter)) << bad;
  EXPECT_EQ(EvalError("modpow(3,5)"), Err(ErrorCode::SyntaxError));
}

TEST_F(ResiduesTest, ModpowAgainstGmp) {
  for (int i = 0; i < 2500; ++i) {
    size_t words = i < 1000 ? 4 : i < 2400 ? 40 : 270;
    // Every third exponent has at most 3 words, so short exponents also meet long moduli.
    Z a = Random(words), b = Random(i % 3 ? words : 3, false), m = Random(words, false);
    if (i % 4 == 0) mpz_setbit(m.z, 0);  // odd moduli as well as any
    Z expect;
    mpz_powm(expect.z, a.z, b.z, m.z);
    std::string e = Call("modpow(", {a, b, m});
    ASSERT_TRUE(EvalZ(e) == expect) << e;
    // res holds the last remainder: |a|^b mod m before a negative a's correction.
    Z absA, r;
    mpz_abs(absA.z, a.z);
    mpz_powm(r.z, absA.z, b.z, m.z);
    // For modpow(-2,3,5), res holds 8 mod 5 = 3 while the result is 5 - 3 = 2. Res() must follow
    // the EvalZ of the same expression.
    if (mpz_sgn(b.z) != 0) ASSERT_TRUE(Res() == r) << e;
  }
}

TEST_F(ResiduesTest, ModpowMeetsTheProductLimitAboveHalfTheCalculationLimit) {
  // A modulus of 300 words: squaring a residue of 300 words passes 540 words.
  Z m, a;
  // 2^4789 + 1 has 4790 bits, so 300 words of 16 bits. With a = m - 2 the square has about 9578
  // bits, or 599 words.
  mpz_ui_pow_ui(m.z, 2, 16 * 299 + 5);
  mpz_add_ui(m.z, m.z, 1);
  mpz_sub_ui(a.z, m.z, 2);
  EXPECT_EQ(EvalError("modpow(" + Lit(a) + ",2," + Lit(m) + ")"), Err(ErrorCode::Overflow));
  // Small residues never come near it.
  EXPECT_EQ(EvalLong("modpow(2,5," + Lit(m) + ")"), 32);
  // 270 words always fit.
  Z m270, a270, expect;
  // 2^4319 - 1 fills 270 words, and a product of two such residues needs at most 540.
  mpz_ui_pow_ui(m270.z, 2, 16 * 270 - 1);
  mpz_sub_ui(m270.z, m270.z, 1);
  mpz_sub_ui(a270.z, m270.z, 5);
  mpz_powm_ui(expect.z, a270.z, 65537, m270.z);
  EXPECT_TRUE(EvalZ("modpow(" + Lit(a270) + ",65537," + Lit(m270) + ")") == expect);
}

TEST_F(ResiduesTest, ModinvAgainstGmp) {
  EXPECT_EQ(EvalLong("modinv(3,7)"), 5);
  EXPECT_EQ(EvalLong("modinv(2,4)"), 0);
  EXPECT_EQ(EvalLong("modinv(-3,7)"), 2);
  EXPECT_EQ(EvalLong("modinv(0,7)"), 0);
  EXPECT_EQ(EvalLong("modinv(5,1)"), 0);
  EXPECT_EQ(EvalLong("modinv(1,2)"), 1);
  for (const char* bad : {"modinv(3,0)", "modinv(3,-7)", "modinv(2.5,7)", "modinv(3,7.5)"})
    EXPECT_EQ(EvalError(bad), Err(ErrorCode::IllegalParameter)) << bad;
  for (int i = 0; i < 4000; ++i) {
    size_t words = i < 2000 ? 4 : i < 3900 ? 40 : 200;
    Z a = Random(words), m = Random(words, false);
    if (i % 3 == 0 && words <= 40) mpz_nextprime(m.z, m.z);
    Z expect, g;
    mpz_gcd(g.z, a.z, m.z);
    // mpz_invert leaves its result undefined when there is no inverse, so a common factor is
    // handled first. Modulus 1 is set to 0 as well, although its gcd is 1.
    if (mpz_cmp_ui(g.z, 1) != 0 || mpz_cmp_ui(m.z, 1) == 0) mpz_set_ui(expect.z, 0);
    else mpz_invert(expect.z, a.z, m.z);
    std::string e = Call("modinv(", {a, m});
    ASSERT_TRUE(EvalZ(e) == expect) << e;
  }
}

// The square root the procedure gives: for p = 3 (mod 4) a^((p+1)/4); else
// Tonelli and Shanks with the least non-residue n >= 2.
bool ProcedureRoot(const Z& aIn, const Z& p, Z& r) {
  // p must be an odd prime, or the search for n below may never end. False means that a has no
  // root modulo p.
  Z a, e, q, t, c, n, tk, c2;
  mpz_fdiv_r(a.z, aIn.z, p.z);
  if (mpz_sgn(a.z) == 0) {
    mpz_set_ui(r.z, 0);
    return true;
  }
  // For a = 2, p = 7 the exponent is 2 and r = 4; 4 * 4 = 16 = 2 (mod 7).
  if (mpz_fdiv_ui(p.z, 4) == 3) {
    mpz_add_ui(e.z, p.z, 1);
    mpz_fdiv_q_2exp(e.z, e.z, 2);
    mpz_powm(r.z, a.z, e.z, p.z);
  } else {
    mpz_set_ui(n.z, 2);
    while (mpz_jacobi(n.z, p.z) != -1) mpz_add_ui(n.z, n.z, 1);
    // Splits p - 1 = q 2^s with q odd; for p = 13 that is 3 * 2^2.
    mpz_sub_ui(q.z, p.z, 1);
    unsigned long s = mpz_scan1(q.z, 0);
    mpz_fdiv_q_2exp(q.z, q.z, s);
    mpz_add_ui(e.z, q.z, 1);
    mpz_fdiv_q_2exp(e.z, e.z, 1);
    mpz_powm(r.z, a.z, e.z, p.z);
    mpz_powm(t.z, a.z, q.z, p.z);
    mpz_powm(c.z, n.z, q.z, p.z);
    // r^2 = a t (mod p) holds throughout, since r takes a factor c whenever t takes c^2. For a
    // residue, each step halves the order that t may have, until t = 1. With a = 12, p = 13: r =
    // 1, t = 12, c = 8; at k = 0 t is not 1, so r = 8, t = 1, and 64 = 12 (mod 13).
    for (long k = long(s) - 2; k >= 0; --k) {
      Z two;
      mpz_ui_pow_ui(two.z, 2, k);
      mpz_powm(tk.z, t.z, two.z, p.z);
      mpz_mul(c2.z, c.z, c.z);
      mpz_mod(c2.z, c2.z, p.z);
      if (mpz_cmp_ui(tk.z, 1) != 0) {
        mpz_mul(r.z, r.z, c.z);
        mpz_mod(r.z, r.z, p.z);
        mpz_mul(t.z, t.z, c2.z);
        mpz_mod(t.z, t.z, p.z);
      }
      mpz_set(c.z, c2.z);
    }
  }
  Z check;
  // A non-residue also yields some r, so only squaring it settles the answer: a = 3, p = 7 gives r
  // = 2, and 4 is not 3.
  mpz_mul(check.z, r.z, r.z);
  mpz_mod(check.z, check.z, p.z);
  return mpz_cmp(check.z, a.z) == 0;
}

TEST_F(ResiduesTest, ModsqrtEdgeCases) {
  Z r;
  long r27 = EvalLong("modsqrt(2,7)");
  // Squaring accepts either root, 3 or 4.
  EXPECT_EQ(r27 * r27 % 7, 2);
  EXPECT_EQ(EvalLong("modsqrt(0,13)"), 0);
  EXPECT_EQ(EvalLong("modsqrt(26,13)"), 0);
  EXPECT_EQ(EvalLong("modsqrt(-1,13)") * EvalLong("modsqrt(-1,13)") % 13, 12);
  for (const char* bad : {"modsqrt(3,7)", "modsqrt(3,2)", "modsqrt(4,2)", "modsqrt(2,1)",
                          "modsqrt(2,0)", "modsqrt(2,-7)", "modsqrt(2.5,7)", "modsqrt(2,7.5)",
                          "modsqrt(2,9)", "modsqrt(7,25)", "modsqrt(3,15)"})
    EXPECT_EQ(EvalError(bad), Err(ErrorCode::IllegalParameter)) << bad;
  // A perfect square modulus has no non-residue; it is refused, not searched for ever.
  Z sq;
  // The Jacobi symbol over a square is 0 or 1, never -1, so a search for a non-residue would not
  // stop by itself.
  mpz_ui_pow_ui(sq.z, 1000003, 2);
  EXPECT_EQ(EvalError("modsqrt(2," + Lit(sq) + ")"), Err(ErrorCode::IllegalParameter));
  mpz_ui_pow_ui(sq.z, 4294967311ul, 4);
  EXPECT_EQ(EvalError("modsqrt(2," + Lit(sq) + ")"), Err(ErrorCode::IllegalParameter));
}

TEST_F(ResiduesTest, ModsqrtFollowsTheProcedure) {
  std::vector<Z> primes;
  for (uint32_t p : {3u, 5u, 13u, 17u, 257u, 65537u, 40961u, 786433u}) primes.push_back(Z(long(p)));
  for (int i = 0; i < 60; ++i) {
    Z p = Random(i < 30 ? 4 : 30, false);
    mpz_nextprime(p.z, p.z);
    primes.push_back(p);
  }
  // Primes p = k 2^s + 1 with a long chain of square roots of unity.
  for (unsigned s : {20u, 40u, 64u, 100u}) {
    Z p;
    // k stays odd, so s is the exact power of two in p - 1 and sets the number of steps.
    for (unsigned long k = 1;; k += 2) {
      mpz_set_ui(p.z, k);
      mpz_mul_2exp(p.z, p.z, s);
      mpz_add_ui(p.z, p.z, 1);
      if (mpz_probab_prime_p(p.z, 30)) break;
    }
    primes.push_back(p);
  }
  for (const Z& p : primes) {
    for (int j = 0; j < 12; ++j) {
      Z a = Random(p.words() + 1), root;
      if (j % 2 == 0) {  // a residue for certain
        mpz_mul(a.z, a.z, a.z);
        if (j % 4 == 0) mpz_neg(a.z, a.z), mpz_mul(a.z, a.z, a.z);
      }
      std::string e = Call("modsqrt(", {a, p});
      if (ProcedureRoot(a, p, root)) {
        Z got = EvalZ(e), sq, am;
        // The root must be the very one the procedure gives; p - root would fail here although its
        // square is right.
        ASSERT_TRUE(got == root) << e;
        mpz_mul(sq.z, got.z, got.z);
        mpz_fdiv_r(sq.z, sq.z, p.z);
        mpz_fdiv_r(am.z, a.z, p.z);
        ASSERT_TRUE(sq == am) << e;
      } else {
        ASSERT_EQ(EvalError(e), Err(ErrorCode::IllegalParameter)) << e;
      }
    }
  }
}

}  // namespace
}  // namespace kalmir::testing
