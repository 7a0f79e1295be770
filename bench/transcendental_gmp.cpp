// The series of kalmir's exp, log, sin and atan cores transcribed on GMP's
// mpz functions: the same reductions, the same truncations, the same
// constants (read from the constants file), so that the work is the same
// and only the integer kernel differs. bench/peer_transcendental.py times
// it beside kalmir.
//
//   transcendental_gmp CONSTANTS_FILE P FUNCTION CALLS
//
// FUNCTION is exp, log, sin or atan; the argument is 0.3 (3 65536^P / 10,
// truncated). Prints the low 64 bits of the last result.
#include <gmp.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Mpz {
  mpz_t z;
  Mpz() { mpz_init(z); }
  ~Mpz() { mpz_clear(z); }
  Mpz(const Mpz&) = delete;
  Mpz& operator=(const Mpz&) = delete;
};

std::vector<unsigned char> g_file;
unsigned long g_p;

// The constant at a byte offset truncated to p fraction words: its top p + 1 words.
void Constant(mpz_t out, size_t offset, unsigned long p) {
  mpz_import(out, p + 1, -1, 2, -1, 0, g_file.data() + offset + 2 * (550 - p));
}

void One(mpz_t out) {
  mpz_set_ui(out, 1);
  mpz_mul_2exp(out, out, 16 * g_p);
}

// r = r * s / 65536^P, truncated.
void MulShift(mpz_t r, const mpz_t s) {
  mpz_mul(r, r, s);
  mpz_tdiv_q_2exp(r, r, 16 * g_p);
}

// The top fraction word of a magnitude below 1.
unsigned long TopWord(const mpz_t a) {
  Mpz t;
  mpz_tdiv_q_2exp(t.z, a, 16 * (g_p - 1));
  return mpz_get_ui(t.z) & 0xFFFF;
}

// e^x for 0 < x < 1 (the reduction by ln 2 and the power of two included).
void Exp(mpz_t sum, const mpz_t x) {
  Mpz r, term, ln2, k;
  mpz_set(r.z, x);
  unsigned long shift = 0;
  bool reducedNegative = false;
  if (TopWord(x) > 0x58B9) {
    Constant(ln2.z, 0x0CEA, g_p);
    mpz_tdiv_qr(k.z, r.z, x, ln2.z);
    shift = mpz_get_ui(k.z);
    if (TopWord(r.z) > 0x58B9) {
      ++shift;
      mpz_sub(r.z, ln2.z, r.z);
      reducedNegative = true;
    }
  }
  One(sum);
  mpz_set(term.z, r.z);
  for (unsigned long n = 1;; ++n) {
    mpz_tdiv_q_ui(term.z, term.z, n);
    if (mpz_sgn(term.z) == 0) break;
    mpz_add(sum, sum, term.z);
    MulShift(term.z, r.z);
  }
  if (reducedNegative) {
    Mpz one;
    mpz_set_ui(one.z, 1);
    mpz_mul_2exp(one.z, one.z, 32 * g_p);
    mpz_tdiv_q(sum, one.z, sum);
  }
  mpz_mul_2exp(sum, sum, shift);
}

// ln x for x > 0: x = m 2^k, then 2 atanh((m - 1)/(m + 1)) + k ln 2.
void Log(mpz_t sum, const mpz_t x) {
  long k = long(mpz_sizeinbase(x, 2)) - long(16 * g_p + 1);
  Mpz m, one, num, den, t, s, power, term, ln2;
  if (k >= 0) {
    mpz_tdiv_q_2exp(m.z, x, k);
  } else {
    mpz_mul_2exp(m.z, x, -k);
  }
  One(one.z);
  mpz_sub(num.z, m.z, one.z);
  mpz_add(den.z, m.z, one.z);
  mpz_mul_2exp(num.z, num.z, 16 * g_p);
  mpz_tdiv_q(t.z, num.z, den.z);
  mpz_mul(s.z, t.z, t.z);
  mpz_tdiv_q_2exp(s.z, s.z, 16 * g_p);
  mpz_mul_2exp(power.z, t.z, 1);
  mpz_set(sum, power.z);
  for (unsigned long n = 3;; n += 2) {
    MulShift(power.z, s.z);
    mpz_tdiv_q_ui(term.z, power.z, n);
    if (mpz_sgn(term.z) == 0) break;
    mpz_add(sum, sum, term.z);
  }
  Constant(ln2.z, 0x0CEA, g_p);
  mpz_mul_si(ln2.z, ln2.z, k);
  mpz_add(sum, sum, ln2.z);
}

// sin r for 0 <= r < 1.
void Sin(mpz_t sum, const mpz_t r) {
  Mpz s, term;
  mpz_mul(s.z, r, r);
  mpz_tdiv_q_2exp(s.z, s.z, 16 * g_p);
  mpz_set(sum, r);
  mpz_mul(term.z, r, s.z);
  mpz_tdiv_q_2exp(term.z, term.z, 16 * g_p);
  for (unsigned long n = 1;;) {
    mpz_tdiv_q_ui(term.z, term.z, (n + 1) * (n + 2));
    n += 2;
    if (mpz_sgn(term.z) == 0) break;
    if (n & 2) {
      mpz_sub(sum, sum, term.z);
    } else {
      mpz_add(sum, sum, term.z);
    }
    MulShift(term.z, s.z);
  }
}

// y = (a y - 1)/(y + a), or (1 - a y)/(y + a).
void AtanStep(mpz_t y, unsigned long a, bool reverse) {
  Mpz one, num, den;
  One(one.z);
  mpz_mul_ui(num.z, y, a);
  if (reverse) {
    mpz_sub(num.z, one.z, num.z);
  } else {
    mpz_sub(num.z, num.z, one.z);
  }
  mpz_mul_ui(den.z, one.z, a);
  mpz_add(den.z, den.z, y);
  mpz_mul_2exp(num.z, num.z, 16 * g_p);
  mpz_tdiv_q(y, num.z, den.z);
}

// arctan x for 0 < x < 1.
void Atan(mpz_t acc, const mpz_t x) {
  Mpz y, t, s, power, sum, term;
  mpz_set(y.z, x);
  mpz_set_ui(acc, 0);
  bool subtract = false;
  if (TopWord(y.z) >= 0x8000) {
    Constant(acc, 0x1138, g_p);
    AtanStep(y.z, 2, false);
  }
  Constant(t.z, 0x1586, g_p);
  if (TopWord(y.z) >= 0x4000) {
    mpz_add(acc, acc, t.z);
    AtanStep(y.z, 4, false);
  }
  if (TopWord(y.z) >= 0x2000) {
    mpz_add(acc, acc, t.z);
    AtanStep(y.z, 4, true);
    subtract = true;
  }
  mpz_mul(s.z, y.z, y.z);
  mpz_tdiv_q_2exp(s.z, s.z, 16 * g_p);
  mpz_mul(power.z, y.z, s.z);
  mpz_tdiv_q_2exp(power.z, power.z, 16 * g_p);
  mpz_set(sum.z, y.z);
  for (unsigned long n = 3;; n += 2) {
    mpz_tdiv_q_ui(term.z, power.z, n);
    if (mpz_sgn(term.z) == 0) break;
    if (n & 2) {
      mpz_sub(sum.z, sum.z, term.z);
    } else {
      mpz_add(sum.z, sum.z, term.z);
    }
    MulShift(power.z, s.z);
  }
  if (subtract) {
    mpz_sub(acc, acc, sum.z);
  } else {
    mpz_add(acc, acc, sum.z);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s CONSTANTS_FILE P exp|log|sin|atan CALLS\n", argv[0]);
    return 2;
  }
  FILE* f = std::fopen(argv[1], "rb");
  if (!f) {
    std::perror(argv[1]);
    return 1;
  }
  g_file.resize(32768);
  g_file.resize(std::fread(g_file.data(), 1, g_file.size(), f));
  std::fclose(f);
  g_p = std::strtoul(argv[2], nullptr, 10);
  std::string fn = argv[3];
  long calls = std::atol(argv[4]);
  void (*core)(mpz_t, const mpz_t) = fn == "exp"   ? Exp
                                     : fn == "log" ? Log
                                     : fn == "sin" ? Sin
                                     : fn == "atan" ? Atan
                                                    : nullptr;
  if (!core || g_file.size() < 0x19D4 + 1102 || g_p < 2 || g_p > 539) {
    std::fprintf(stderr, "bad arguments\n");
    return 2;
  }
  Mpz x, r;
  One(x.z);
  mpz_mul_ui(x.z, x.z, 3);
  mpz_tdiv_q_ui(x.z, x.z, 10);
  for (long i = 0; i < calls; ++i) core(r.z, x.z);
  std::printf("%lx\n", mpz_get_ui(r.z));
  return 0;
}
