// The digit ring. A residue x R mod m, R = 2^(w N), is N digits (N a
// multiple of four, w N >= bits(m) + 2 so that 4m < R); every residue is
// below 2m, which REDC keeps: for inputs below 2m, (x y + q m) / R < 2m.
//
// Bounds. Digits of inputs are below 2^w. A product's column receives at
// most N digit products, the reduction at most N more, and a carry below
// 2^(64-w); with 2N (2^w - 1)^2 + 2^(64-w) < 2^64 no lane can overflow:
// w = 28 allows N up to 124 (3472 bits), w = 27 covers 270 words.
//
// Layout. The left factor is kept in four copies shifted up by 0..3 digits
// (zeros below and above), so that for a block of four multiplier digits
// y[4b..4b+3] the column vector u gets sum_k y[4b+k] * copy_k[u - b], four
// aligned loads and products per vector. The modulus is kept the same way.
#include "funcs/montgomery.h"
#include "funcs/montgomery_digits.h"
#include "funcs/montgomery_window.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KALMIR_DIGIT_RING 1
#endif

namespace kalmir {

#ifdef KALMIR_DIGIT_RING

namespace {

using u64 = uint64_t;

constexpr size_t kMaxDigits = 164;  // 4322 bits in 27-bit digits, rounded up to a multiple of 4
constexpr size_t kCopyLength = kMaxDigits + 8;

struct Layout {
  size_t n;  // digits, a multiple of 4
  unsigned w;
};

Layout ChooseLayout(size_t bits) {
  size_t n28 = ((bits + 2 + 27) / 28 + 3) / 4 * 4;
  if (n28 <= 124) return {n28, 28};
  return {((bits + 2 + 26) / 27 + 3) / 4 * 4, 27};
}

// Digits of x (any limbs beyond x.n taken as zero).
void ToDigits(u64* d, const Nat& x, const Layout& L) {
  u64 mask = (u64(1) << L.w) - 1;
  for (size_t j = 0; j < L.n; ++j) {
    size_t bit = j * L.w, limb = bit / 64;
    unsigned off = unsigned(bit % 64);
    u64 v = limb < x.n ? x.d[limb] >> off : 0;
    if (off + L.w > 64 && limb + 1 < x.n) v |= x.d[limb + 1] << (64 - off);
    d[j] = v & mask;
  }
}

// The number of normalised digits d.
void FromDigits(Nat& x, const u64* d, const Layout& L) {
  size_t limbs = (L.n * L.w + 63) / 64 + 1;
  MpnZero(x.d, limbs);
  for (size_t j = 0; j < L.n; ++j) {
    size_t bit = j * L.w, limb = bit / 64;
    unsigned off = unsigned(bit % 64);
    x.d[limb] |= d[j] << off;
    if (off + L.w > 64) x.d[limb + 1] |= d[j] >> (64 - off);
  }
  x.n = MpnNormSize(x.d, limbs);
}

// Everything from here to the matching pop is compiled for AVX2; it runs
// only where HaveAvx2() says the processor has it.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

using V = __m256i;

inline V Ld(const u64* p) { return _mm256_load_si256(reinterpret_cast<const V*>(p)); }
inline void St(u64* p, V x) { _mm256_store_si256(reinterpret_cast<V*>(p), x); }
inline V Mul(V a, V b) { return _mm256_mul_epu32(a, b); }
inline V Add(V a, V b) { return _mm256_add_epi64(a, b); }
inline V Splat(u64 x) { return _mm256_set1_epi64x(static_cast<long long>(x)); }

class DigitRing {
 public:
  struct Power {
    alignas(32) u64 d[kMaxDigits];
  };
  struct Current {
    alignas(32) u64 copy[4][kCopyLength];  // copy[k][j] = x[j - k]
  };

  DigitRing(const Nat& m) : m_(m), L_(ChooseLayout(NatBitLength(m))) {
    n_ = L_.n;
    blocks_ = n_ / 4;
    w_ = L_.w;
    mask_ = (u64(1) << w_) - 1;
    Power digits;
    ToDigits(digits.d, m, L_);
    Spread(m_copies_, digits.d);
    m0_ = digits.d[0];
    m1_ = digits.d[1];
    m2_ = digits.d[2];
    m3_ = digits.d[3];
    u64 inverse = m0_;  // odd: its own inverse modulo 8; each step doubles the bits
    for (int i = 0; i < 6; ++i) inverse *= 2 - m0_ * inverse;
    mprime_ = (u64(0) - inverse) & mask_;
  }

  void Enter(Current& x, const Nat& a) {
    Nat shifted, rem;
    NatShiftLeft(shifted, a, n_ * w_);
    NatDivMod(nullptr, &rem, shifted, m_);
    Power digits;
    ToDigits(digits.d, rem, L_);
    Spread(x, digits.d);
  }
  void Store(Power& p, const Current& x) {
    for (size_t j = 0; j < n_; j += 4) St(p.d + j, Ld(x.copy[0] + j));
  }
  void Load(Current& x, const Power& p) { Spread(x, p.d); }

  void Square(Current& x) {
    SquareColumns(x);
    Reduce(x);
  }
  void Multiply(Current& x, const Power& y) {
    ProductColumns(x, y.d);
    Reduce(x);
  }

  void Leave(Nat& r, Current& x) {
    ZeroColumns();
    for (size_t j = 0; j < n_; j += 4) St(acc_ + j, Ld(x.copy[0] + j));
    Reduce(x);
    FromDigits(r, x.copy[0], L_);
    if (NatCompare(r, m_) >= 0) NatSub(r, r, m_);
  }

 private:
  // The four shifted copies of n digits, zeros elsewhere.
  void Spread(Current& x, const u64* d) {
    V zero = _mm256_setzero_si256();
    for (int k = 0; k < 4; ++k)
      for (size_t j = 0; j < kCopyLength; j += 4) St(x.copy[k] + j, zero);
    for (size_t j = 0; j < n_; ++j) {
      x.copy[0][j] = d[j];
      x.copy[1][j + 1] = d[j];
      x.copy[2][j + 2] = d[j];
      x.copy[3][j + 3] = d[j];
    }
  }

  void ZeroColumns() {
    V zero = _mm256_setzero_si256();
    for (size_t j = 0; j < 2 * n_; j += 4) St(acc_ + j, zero);
  }

  // Column vectors b + v, v in [from, to), += sum_k y_k * copy_k[v].
  static void AddRows(u64* acc, const Current& x, size_t b, size_t from, size_t to, V y0, V y1,
                      V y2, V y3) {
    const u64 *c0 = x.copy[0], *c1 = x.copy[1], *c2 = x.copy[2], *c3 = x.copy[3];
    u64* a = acc + 4 * b;
    for (size_t v = from; v < to; ++v) {
      V s = Add(Add(Mul(Ld(c0 + 4 * v), y0), Mul(Ld(c1 + 4 * v), y1)),
                Add(Mul(Ld(c2 + 4 * v), y2), Mul(Ld(c3 + 4 * v), y3)));
      St(a + 4 * v, Add(Ld(a + 4 * v), s));
    }
  }

  // The columns of x y.
  void ProductColumns(const Current& x, const u64* y) {
    ZeroColumns();
    for (size_t b = 0; b < blocks_; ++b)
      AddRows(acc_, x, b, 0, blocks_ + 1, Splat(y[4 * b]), Splat(y[4 * b + 1]),
              Splat(y[4 * b + 2]), Splat(y[4 * b + 3]));
  }

  // The columns of x^2: twice the products x_i x_j, i < j, plus the squares.
  // Row i = 4b + k meets copy_k[v] lane l, digit j = 4v + l - k, at column
  // 4(b + v) + l; j > i holds for all lanes from v = b + 2 on, and in the two
  // vectors before for the lanes the blends keep.
  void SquareColumns(const Current& x) {
    ZeroColumns();
    const u64* d = x.copy[0];
    V zero = _mm256_setzero_si256();
    for (size_t b = 0; b < blocks_; ++b) {
      V y0 = Splat(d[4 * b]), y1 = Splat(d[4 * b + 1]), y2 = Splat(d[4 * b + 2]),
        y3 = Splat(d[4 * b + 3]);
      u64* a = acc_ + 8 * b;
      // v = b: row 0 lanes 1..3, row 1 lane 3.
      const u64* p0 = x.copy[0] + 4 * b;
      const u64* p1 = x.copy[1] + 4 * b;
      V s = Add(Mul(_mm256_blend_epi32(Ld(p0), zero, 0x03), y0),
                Mul(_mm256_blend_epi32(Ld(p1), zero, 0x3F), y1));
      St(a, Add(Ld(a), s));
      // v = b + 1: rows 0 and 1 whole, row 2 lanes 1..3, row 3 lane 3.
      s = Add(Add(Mul(Ld(p0 + 4), y0), Mul(Ld(p1 + 4), y1)),
              Add(Mul(_mm256_blend_epi32(Ld(x.copy[2] + 4 * b + 4), zero, 0x03), y2),
                  Mul(_mm256_blend_epi32(Ld(x.copy[3] + 4 * b + 4), zero, 0x3F), y3)));
      St(a + 4, Add(Ld(a + 4), s));
      AddRows(acc_, x, b, b + 2, blocks_ + 1, y0, y1, y2, y3);
    }
    // Doubled, plus x_i^2 at column 2i: the digit pair x[2u], x[2u + 1] as
    // four 32-bit halves (the upper halves are zero) widens to lanes 0 and 2.
    for (size_t u = 0; u < 2 * blocks_; ++u) {
      V pair = _mm256_cvtepu32_epi64(_mm_load_si128(reinterpret_cast<const __m128i*>(d + 2 * u)));
      V s = Ld(acc_ + 4 * u);
      St(acc_ + 4 * u, Add(Add(s, s), Mul(pair, pair)));
    }
  }

  // The multipliers q of four columns t0..t3 (their totals so far) that
  // clear them, and the carry out of the last: each q makes its column a
  // multiple of 2^w and the next column takes the carry and its share of
  // the q m products below column 4.
  void Multipliers(u64 t0, u64 t1, u64 t2, u64 t3, u64& q0, u64& q1, u64& q2, u64& q3,
                   u64& carry) const {
    const u64 mp = mprime_, mask = mask_, m0 = m0_, m1 = m1_, m2 = m2_, m3 = m3_;
    const unsigned w = w_;
    q0 = (t0 * mp) & mask;
    u64 c = (t0 + q0 * m0) >> w;
    t1 += q0 * m1 + c;
    q1 = (t1 * mp) & mask;
    c = (t1 + q1 * m0) >> w;
    t2 += q0 * m2 + q1 * m1 + c;
    q2 = (t2 * mp) & mask;
    c = (t2 + q2 * m0) >> w;
    t3 += q0 * m3 + q1 * m2 + q2 * m1 + c;
    q3 = (t3 * mp) & mask;
    carry = (t3 + q3 * m0) >> w;
  }

  // REDC of the 2n columns into x: block b adds q m at column 4b, with the
  // q of its four columns; those columns are then done with (their products
  // with m0..m3 are in the multipliers' carry), so the vector for them is
  // skipped and the next block's multipliers come from the vector after.
  // The upper n columns, carried into digits, are x R^-1 mod m (below 2m).
  void Reduce(Current& x) {
    u64 q0, q1, q2, q3, carry;
    Multipliers(acc_[0], acc_[1], acc_[2], acc_[3], q0, q1, q2, q3, carry);
    const Current& mc = m_copies_;
    for (size_t b = 0; b < blocks_; ++b) {
      V y0 = Splat(q0), y1 = Splat(q1), y2 = Splat(q2), y3 = Splat(q3);
      u64* a = acc_ + 4 * b;
      V next = Add(Ld(a + 4), Add(Add(Mul(Ld(mc.copy[0] + 4), y0), Mul(Ld(mc.copy[1] + 4), y1)),
                                  Add(Mul(Ld(mc.copy[2] + 4), y2), Mul(Ld(mc.copy[3] + 4), y3))));
      u64 in = carry;
      if (b + 1 < blocks_) {
        u64 t0 = u64(_mm256_extract_epi64(next, 0)) + in;
        u64 t1 = u64(_mm256_extract_epi64(next, 1));
        u64 t2 = u64(_mm256_extract_epi64(next, 2));
        u64 t3 = u64(_mm256_extract_epi64(next, 3));
        AddRows(acc_, mc, b, 2, blocks_ + 1, y0, y1, y2, y3);
        Multipliers(t0, t1, t2, t3, q0, q1, q2, q3, carry);
      } else {
        St(a + 4, next);
        a[4] += in;
        AddRows(acc_, mc, b, 2, blocks_ + 1, y0, y1, y2, y3);
      }
    }
    const size_t n = n_;
    const unsigned w = w_;
    const u64 mask = mask_;
    const u64* top = acc_ + n;
    u64* d = x.copy[0];
    u64 c = 0;
    for (size_t j = 0; j < n; ++j) {
      u64 t = top[j] + c;
      d[j] = t & mask;
      c = t >> w;
    }
    for (size_t j = 0; j < n; j += 4) {
      V v = Ld(d + j);
      _mm256_storeu_si256(reinterpret_cast<V*>(x.copy[1] + j + 1), v);
      _mm256_storeu_si256(reinterpret_cast<V*>(x.copy[2] + j + 2), v);
      _mm256_storeu_si256(reinterpret_cast<V*>(x.copy[3] + j + 3), v);
    }
  }

  const Nat& m_;
  Layout L_;
  size_t n_, blocks_;
  unsigned w_;
  u64 mask_, mprime_, m0_, m1_, m2_, m3_;
  Current m_copies_;
  alignas(32) u64 acc_[2 * kMaxDigits + 8];
};

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

bool HaveAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

}  // namespace

bool MontgomeryPowerDigits(Nat& r, const Nat& a, const Nat& e, const Nat& m) {
  if (!HaveAvx2()) return false;
  DigitRing ring(m);
  montgomery::WindowPower(ring, r, a, e);
  return true;
}

#else

bool MontgomeryPowerDigits(Nat&, const Nat&, const Nat&, const Nat&) { return false; }

#endif

}  // namespace kalmir
