#include "funcs/montgomery.h"

namespace kalmir {

namespace {

constexpr size_t kMaxLimbs = LimbsForWords(kMontgomeryMaxWords);  // 68
constexpr int kMaxWindow = 6;

// -m0^-1 mod 2^64 by Newton's iteration: an odd m0 is its own inverse
// modulo 8, and every step doubles the correct low bits.
Limb NegativeInverse(Limb m0) {
  Limb x = m0;
  for (int i = 0; i < 5; ++i) x *= 2 - m0 * x;
  return Limb(0) - x;
}

// Residues are n-limb arrays x R mod m, R = 2^(64 n).
class Montgomery {
 public:
  explicit Montgomery(const Nat& m) : m_(m.d), n_(m.n), minv_(NegativeInverse(m.d[0])) {}
  size_t n() const { return n_; }

  void Multiply(Limb* r, const Limb* x, const Limb* y) {
    MpnMul(t_, x, n_, y, n_, scratch_);
    Reduce(r);
  }
  void Square(Limb* r, const Limb* x) {
    MpnSqr(t_, x, n_, scratch_);
    Reduce(r);
  }
  // x R mod m for a reduced x.
  void Enter(Limb* r, const Nat& x) {
    Nat shifted, mod, rem;
    NatShiftLeft(shifted, x, n_ * kLimbBits);
    NatDivMod(nullptr, &rem, shifted, Modulus(mod));
    Pad(r, rem);
  }
  // x R^-1 mod m: the plain residue of a Montgomery one.
  void Leave(Nat& r, const Limb* x) {
    MpnCopy(t_, x, n_);
    MpnZero(t_ + n_, n_);
    Reduce(r.d);
    r.n = MpnNormSize(r.d, n_);
  }

 private:
  // t (2n limbs) R^-1 mod m into r: each step clears the lowest limb by
  // adding a multiple of m and keeps its carry in that limb; the carries are
  // added to the upper half at the end. The result is below 2m.
  void Reduce(Limb* r) {
    Limb* up = t_;
    for (size_t i = 0; i < n_; ++i, ++up) {
      Limb q = up[0] * minv_;
      up[0] = MpnAddMul1(up, m_, n_, q);
    }
    Limb carry = MpnAddN(r, up, t_, n_);
    if (carry || MpnCmpN(r, m_, n_) >= 0) MpnSubN(r, r, m_, n_);
  }
  const Nat& Modulus(Nat& scratch) {
    MpnCopy(scratch.d, m_, n_);
    scratch.n = n_;
    return scratch;
  }
  void Pad(Limb* r, const Nat& x) {
    MpnCopy(r, x.d, x.n);
    MpnZero(r + x.n, n_ - x.n);
  }

  const Limb* m_;
  size_t n_;
  Limb minv_;
  Limb t_[2 * kMaxLimbs + 1];
  Limb scratch_[MpnMulScratch(kMaxLimbs)];
};

int WindowBits(size_t bits) {
  return bits > 1791 ? 6 : bits > 671 ? 5 : bits > 239 ? 4 : bits > 79 ? 3 : bits > 23 ? 2 : 1;
}

}  // namespace

void MontgomeryPower(Nat& r, const Nat& a, const Nat& e, const Nat& m) {
  Montgomery mont(m);
  size_t n = mont.n();
  size_t bits = NatBitLength(e);
  int k = WindowBits(bits);
  // The odd powers a, a^3, ..., a^(2^k - 1).
  Limb powers[1 << (kMaxWindow - 1)][kMaxLimbs];
  Limb square[kMaxLimbs], acc[kMaxLimbs];
  mont.Enter(powers[0], a);
  mont.Square(square, powers[0]);
  for (int i = 1; i < (1 << (k - 1)); ++i) mont.Multiply(powers[i], powers[i - 1], square);

  // Left to right: a 0 bit squares; a window of up to k bits ending in a 1
  // squares once per bit and multiplies by its odd power.
  bool started = false;
  for (size_t i = bits; i-- > 0;) {
    if (!NatBit(e, i)) {
      mont.Square(acc, acc);
      continue;
    }
    size_t j = i + 1 >= size_t(k) ? i + 1 - k : 0;
    while (!NatBit(e, j)) ++j;
    unsigned value = 0;
    for (size_t b = i + 1; b-- > j;) value = (value << 1) | unsigned(NatBit(e, b));
    if (started) {
      for (size_t s = j; s <= i; ++s) mont.Square(acc, acc);
      mont.Multiply(acc, acc, powers[value >> 1]);
    } else {
      MpnCopy(acc, powers[value >> 1], n);
      started = true;
    }
    i = j;
  }
  mont.Leave(r, acc);
}

}  // namespace kalmir
