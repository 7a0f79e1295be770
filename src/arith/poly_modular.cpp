#include "arith/poly_modular.h"

#include <algorithm>
#include <bit>

#include "arith/limb.h"
#include "arith/residue_kernels.h"
#include "host/error.h"

namespace kalmir::poly {

namespace {

// Reduction of 64-bit words modulo a one-word p by one multiplication with
// floor(2^64 / p): the estimated quotient is short by at most one.
struct Reducer {
  explicit Reducer(uint32_t p) : p(p), m(~uint64_t(0) / p) {}
  uint32_t operator()(uint64_t x) const {
    uint64_t q = uint64_t((DLimb(x) * m) >> 64);
    uint64_t r = x - q * p;
    return uint32_t(r >= p ? r - p : r);
  }
  uint64_t p, m;
};

// Products of up to 539 by 539 residues: 1,078 accumulator words.
constexpr size_t kAccWords = 2 * kMaxCoefficients;

void SetConstant(Residues& out, uint32_t p, uint32_t c) {
  out.p = uint16_t(p);
  out.n = c != 0 ? 1 : 0;
  out.c[0] = c;
}

void Copy(const Residues& a, Residues& out) {
  out.p = a.p;
  out.n = a.n;
  std::copy(a.c, a.c + a.n, out.c);
}

// acc = a * b (a.n + b.n - 1 words, not reduced), row by row; a squaring
// adds each cross product once, doubled. Every word stays below
// 539 * 2 (p - 1)^2 < 2^43.
size_t MulInto(const Residues& a, const Residues& b, uint64_t* acc) {
  size_t n = size_t(a.n) + b.n - 1;
  std::fill(acc, acc + n, 0);
  if (&a == &b) {
    for (size_t i = 0; i < a.n; ++i) {
      uint64_t ai = a.c[i];
      acc[2 * i] += ai * ai;
      AddScaled(acc + 2 * i + 1, a.c + i + 1, a.n - i - 1, uint32_t(2 * ai));
    }
    return n;
  }
  for (size_t i = 0; i < a.n; ++i)
    if (a.c[i] != 0) AddScaled(acc + i, b.c, b.n, a.c[i]);
  return n;
}

// Long division of r (rn words below 2^63, rn >= dn) by the reduced d (dn
// words, top nonzero), from the top: each step reduces the top word, takes
// q_k = top / lead mod p and adds (p - q_k) d x^k, which leaves the top word
// a multiple of p. Afterwards r holds the remainder in its low dn - 1 words,
// not reduced. Each word receives at most 539 terms below 2^32 on top of a
// product sum below 2^43, so nothing overflows.
void DivideLazy(uint64_t* r, size_t rn, const uint32_t* d, size_t dn, const Reducer& red,
                uint32_t* q) {
  uint32_t p = uint32_t(red.p);
  uint32_t inv = InverseMod(d[dn - 1], p);
  for (size_t k = rn - dn + 1; k-- > 0;) {
    uint32_t qk = MulMod(red(r[k + dn - 1]), inv, p);
    if (q) q[k] = qk;
    if (qk != 0) AddScaled(r + k, d, dn - 1, p - qk);
  }
}

void ReduceInto(const uint64_t* acc, size_t n, const Reducer& red, Residues& out) {
  out.p = uint16_t(red.p);
  out.n = uint16_t(n);
  ReduceResidues(acc, n, out.p, out.c);
  out.Trim();
}

// acc (n words) modulo m, reduced, into out.
void RemainderInto(uint64_t* acc, size_t n, const Residues& m, const Reducer& red,
                   Residues& out) {
  if (n >= m.n) {
    DivideLazy(acc, n, m.c, m.n, red, nullptr);
    n = m.n - 1;
  }
  ReduceInto(acc, n, red, out);
}

bool IsX(const Residues& a) { return a.n == 2 && a.c[0] == 0 && a.c[1] == 1; }

}  // namespace

void ModAdd(const Residues& a, const Residues& b, Residues& out) {
  uint32_t p = std::max(a.p, b.p);
  out.p = uint16_t(p);
  out.n = std::max(a.n, b.n);
  for (size_t i = 0; i < out.n; ++i) {
    uint32_t s = (i < a.n ? a.c[i] : 0) + (i < b.n ? b.c[i] : 0);
    out.c[i] = s >= p ? s - p : s;
  }
  out.Trim();
}

void ModSub(const Residues& a, const Residues& b, Residues& out) {
  uint32_t p = std::max(a.p, b.p);
  out.p = uint16_t(p);
  out.n = std::max(a.n, b.n);
  for (size_t i = 0; i < out.n; ++i) {
    uint32_t x = i < a.n ? a.c[i] : 0, y = i < b.n ? b.c[i] : 0;
    out.c[i] = x >= y ? x - y : x + p - y;
  }
  out.Trim();
}

void ModScale(Residues& a, uint32_t f) {
  for (size_t i = 0; i < a.n; ++i) a.c[i] = MulMod(a.c[i], f, a.p);
  a.Trim();
}

void ModMul(const Residues& a, const Residues& b, Residues& out, size_t limit) {
  uint32_t p = std::max(a.p, b.p);
  if (a.n == 0 || b.n == 0) return SetConstant(out, p, 0);
  if (size_t(a.n) + b.n - 1 > limit) Raise(ErrorCode::Overflow);
  uint64_t acc[kAccWords];
  size_t n = MulInto(a, b, acc);
  ReduceInto(acc, n, Reducer(p), out);
}

void ModDivRem(const Residues& a, const Residues& d, Residues* q, Residues& r) {
  if (a.n < d.n) {
    if (q) SetConstant(*q, d.p, 0);
    return Copy(a, r);
  }
  Reducer red(d.p);
  uint64_t w[kMaxCoefficients];
  std::copy(a.c, a.c + a.n, w);
  DivideLazy(w, a.n, d.c, d.n, red, q ? q->c : nullptr);
  if (q) {
    q->p = d.p;
    q->n = uint16_t(a.n - d.n + 1);
    q->Trim();
  }
  ReduceInto(w, d.n - 1, red, r);
}

void ModGcd(const Residues& a, const Residues& b, Residues& out) {
  const Residues& big = a.n >= b.n ? a : b;
  const Residues& small = a.n >= b.n ? b : a;
  Reducer red(big.p);
  uint64_t w[kMaxCoefficients];
  size_t wn = big.n;
  std::copy(big.c, big.c + wn, w);
  Residues divisor;
  Copy(small, divisor);
  for (;;) {
    if (divisor.n == 1) return SetConstant(out, red.p, 1);  // a constant divides all
    DivideLazy(w, wn, divisor.c, divisor.n, red, nullptr);
    Residues rem;
    ReduceInto(w, divisor.n - 1, red, rem);
    if (rem.n == 0) break;
    wn = divisor.n;
    std::copy(divisor.c, divisor.c + wn, w);
    Copy(rem, divisor);
  }
  Copy(divisor, out);
  ModScale(out, InverseMod(out.c[out.n - 1], out.p));
}

void ModPow(const Residues& a, uint32_t e, Residues& out) {
  uint32_t p = a.p;
  if (e == 0) return SetConstant(out, p, 1);
  if (a.n == 1) return SetConstant(out, p, PowMod(a.c[0], e, p));
  if (IsX(a)) {
    if (size_t(e) + 1 > kMaxPowerCoefficients) Raise(ErrorCode::Overflow);
    out.p = uint16_t(p);
    out.n = uint16_t(e + 1);
    std::fill(out.c, out.c + e, 0);
    out.c[e] = 1;
    return;
  }
  if (uint64_t(e) * (a.n - 1) + 1 > kMaxPowerCoefficients) Raise(ErrorCode::Overflow);
  Copy(a, out);
  Residues t;
  for (int bit = 31 - std::countl_zero(e); bit-- > 0;) {
    ModMul(out, out, t, kMaxPowerCoefficients);
    if ((e >> bit) & 1) ModMul(t, a, out, kMaxPowerCoefficients);
    else Copy(t, out);
  }
}

void ModPowMod(const Residues& a, const uint8_t* eWords, size_t eLen, const Residues& m,
               Residues& out) {
  Reducer red(m.p);
  uint64_t acc[kAccWords];
  Copy(a, out);
  auto word = [&](size_t i) { return uint16_t(eWords[2 * i] | (eWords[2 * i + 1] << 8)); };
  uint16_t top = word(eLen - 1);
  int topBit = 15 - std::countl_zero(top);
  for (size_t w = eLen; w-- > 0;) {
    uint16_t bits = word(w);
    for (int bit = (w == eLen - 1 ? topBit : 16); bit-- > 0;) {
      if (out.n == 0) return;
      RemainderInto(acc, MulInto(out, out, acc), m, red, out);
      if (((bits >> bit) & 1) && out.n != 0) RemainderInto(acc, MulInto(out, a, acc), m, red, out);
    }
  }
}

}  // namespace kalmir::poly
