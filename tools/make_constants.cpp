// Generates the constants file VEZUVOV7.DAT: the real constants of the
// numeric functions to 550 fraction words and the two tables of small primes,
// at the offsets the functions read them from (32,220 bytes; the end mark of
// the second prime table is written by start-up).
//
//   make_constants OUTPUT
//
// The constants are computed in fixed point with 560 fraction words (ten
// guard words) on the kernel's word-array routines and truncated to 550:
//   pi           16 atan(1/5) - 4 atan(1/239)   (Machin)
//   e            the sum of 1/n!
//   ln 2         2 atanh(1/3)
//   atan(1/2), atan(1/4)   their Taylor series
//   gamma        Brent and McMillan's algorithm B1 with n = 2^11: with
//                B_k = (n^k / k!)^2 and C_k = B_k H_k (H_k harmonic),
//                gamma = sum C_k / sum B_k - ln n, error below pi e^(-4n).
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "arith/mpn.h"

namespace {

using kalmir::Limb;

constexpr size_t kFracLimbs = 140;      // 560 fraction words
constexpr size_t kOutFracWords = 550;
constexpr size_t kConstantWords = kOutFracWords + 1;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "make_constants: %s\n", what);
  std::exit(1);
}

// A non-negative fixed-point number: kFracLimbs fraction limbs, then the
// integer limbs, least significant first.
struct Fixed {
  std::vector<Limb> d;
  explicit Fixed(size_t intLimbs) : d(kFracLimbs + intLimbs, 0) {}
  size_t size() const { return d.size(); }
  bool zero() const { return kalmir::MpnNormSize(d.data(), d.size()) == 0; }
  void SetInteger(Limb v) {
    for (Limb& x : d) x = 0;
    d[kFracLimbs] = v;
  }
  void Div(Limb v) { kalmir::MpnDivRem1(d.data(), d.data(), size(), v); }
  void Mul(Limb v) {
    if (kalmir::MpnMul1(d.data(), d.data(), size(), v) != 0) Fail("fixed-point overflow");
  }
  void Add(const Fixed& t) {
    if (kalmir::MpnAddN(d.data(), d.data(), t.d.data(), size()) != 0) Fail("fixed-point overflow");
  }
  void Sub(const Fixed& t) {
    if (kalmir::MpnSubN(d.data(), d.data(), t.d.data(), size()) != 0) Fail("negative result");
  }
};

// atan(1/k) or, with hyperbolic, atanh(1/k): sum of (+-)1 / ((2j+1) k^(2j+1)).
Fixed ArcTanInverse(Limb k, bool hyperbolic) {
  Fixed sum(1), power(1), term(1);
  power.SetInteger(1);
  power.Div(k);
  sum = power;
  for (Limb j = 1;; ++j) {
    power.Div(k * k);
    term = power;
    term.Div(2 * j + 1);
    if (term.zero()) break;
    if (!hyperbolic && (j & 1)) {
      sum.Sub(term);
    } else {
      sum.Add(term);
    }
  }
  return sum;
}

Fixed Pi() {
  Fixed pi = ArcTanInverse(5, false);
  pi.Mul(16);
  Fixed t = ArcTanInverse(239, false);
  t.Mul(4);
  pi.Sub(t);
  return pi;
}

Fixed E() {
  Fixed sum(1), term(1);
  sum.SetInteger(1);
  term.SetInteger(1);
  for (Limb n = 1;; ++n) {
    term.Div(n);
    if (term.zero()) break;
    sum.Add(term);
  }
  return sum;
}

Fixed Ln2() {
  Fixed t = ArcTanInverse(3, true);
  t.Mul(2);
  return t;
}

Fixed Gamma(const Fixed& ln2) {
  constexpr Limb kLogN = 11, kN = Limb(1) << kLogN;
  constexpr size_t kIntLimbs = 100;  // B_k and C_k stay below e^(2n) < 2^5910 (times H_k)
  Fixed b(kIntLimbs), c(kIntLimbs), sumB(kIntLimbs), sumC(kIntLimbs);
  b.SetInteger(1);
  sumB.SetInteger(1);
  for (Limb k = 1;; ++k) {
    b.Mul(kN * kN);
    b.Div(k * k);
    c.Mul(kN * kN);
    c.Div(k);
    c.Add(b);
    c.Div(k);
    if (b.zero() && c.zero()) break;
    sumB.Add(b);
    sumC.Add(c);
  }
  // q = sumC / sumB in fixed point: (sumC * 2^(64 kFracLimbs)) / sumB.
  size_t nb = kalmir::MpnNormSize(sumB.d.data(), sumB.size());
  std::vector<Limb> num(kFracLimbs + sumC.size(), 0);
  for (size_t i = 0; i < sumC.size(); ++i) num[kFracLimbs + i] = sumC.d[i];
  size_t nn = kalmir::MpnNormSize(num.data(), num.size());
  std::vector<Limb> q(nn - nb + 1), scratch(kalmir::MpnDivScratch(nn, nb));
  kalmir::MpnDivQR(q.data(), nullptr, num.data(), nn, sumB.d.data(), nb, scratch.data());
  Fixed gamma(1), logN(1);
  for (size_t i = 0; i < gamma.size() && i < q.size(); ++i) gamma.d[i] = q[i];
  for (size_t i = gamma.size(); i < q.size(); ++i)
    if (q[i] != 0) Fail("gamma quotient too large");
  logN = ln2;
  logN.Mul(kLogN);
  gamma.Sub(logN);
  return gamma;
}

// The constant truncated to 550 fraction words, then its integer word.
void PutConstant(std::vector<uint16_t>& out, const Fixed& x) {
  if (x.d[kFracLimbs] > 0xFFFF) Fail("integer part above one word");
  size_t first = 4 * kFracLimbs - kOutFracWords;
  for (size_t w = first; w < 4 * kFracLimbs; ++w)
    out.push_back(uint16_t(x.d[w / 4] >> (16 * (w % 4))));
  out.push_back(uint16_t(x.d[kFracLimbs]));
}

std::vector<bool> Sieve(size_t limit) {
  std::vector<bool> prime(limit, true);
  prime[0] = prime[1] = false;
  for (size_t p = 2; p * p < limit; ++p)
    if (prime[p])
      for (size_t m = p * p; m < limit; m += p) prime[m] = false;
  return prime;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_constants OUTPUT\n");
    return 2;
  }
  std::vector<uint16_t> words;
  Fixed ln2 = Ln2();
  PutConstant(words, Pi());                       // 0x0000
  PutConstant(words, E());                        // 0x044E
  words.resize(words.size() + kConstantWords, 0);  // 0x089C: read by no function
  PutConstant(words, ln2);                        // 0x0CEA
  PutConstant(words, ArcTanInverse(2, false));    // 0x1138
  PutConstant(words, ArcTanInverse(4, false));    // 0x1586
  PutConstant(words, Gamma(ln2));                 // 0x19D4
  if (words.size() * 2 != 0x1E22) Fail("constants layout");

  std::vector<bool> prime = Sieve(1u << 17);
  words.push_back(1);  // entry 0 of the small-prime table
  size_t count16 = 0, count17 = 0;
  for (size_t p = 2; p < 65536; ++p)
    if (prime[p]) {
      words.push_back(uint16_t(p));
      ++count16;
    }
  words.push_back(0);  // end mark of the table below 65536
  for (size_t p = 65537; p < (1u << 17); p += 2)
    if (prime[p]) {
      words.push_back(uint16_t(((p - 65536) >> 1) | 0x8000));  // p - 65536 rotated right
      ++count17;
    }
  if (count16 != 6542 || count17 != 5709 || words.size() * 2 != 0x7DDC) Fail("prime table layout");

  std::vector<uint8_t> bytes;
  for (uint16_t w : words) {
    bytes.push_back(uint8_t(w));
    bytes.push_back(uint8_t(w >> 8));
  }
  FILE* f = std::fopen(argv[1], "wb");
  if (!f) Fail("cannot create the output file");
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fclose(f) == 0 && ok;
  if (!ok) Fail("cannot write the output file");
  return 0;
}
