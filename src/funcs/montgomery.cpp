#include "funcs/montgomery.h"

#include "funcs/montgomery_digits.h"
#include "funcs/montgomery_window.h"

namespace kalmir {

namespace {

constexpr size_t kMaxLimbs = LimbsForWords(kMontgomeryMaxWords);  // 68

// -m0^-1 mod 2^64 by Newton's iteration: an odd m0 is its own inverse
// modulo 8, and every step doubles the correct low bits.
Limb NegativeInverse(Limb m0) {
  Limb x = m0;
  for (int i = 0; i < 5; ++i) x *= 2 - m0 * x;
  return Limb(0) - x;
}

// Residues are n-limb arrays x R mod m, R = 2^(64 n), each below m.
class LimbRing {
 public:
  struct Power {
    Limb d[kMaxLimbs];
  };
  using Current = Power;

  explicit LimbRing(const Nat& m) : m_(m.d), n_(m.n), minv_(NegativeInverse(m.d[0])) {}

  void Multiply(Current& x, const Power& y) {
    MpnMul(t_, x.d, n_, y.d, n_, scratch_);
    Reduce(x.d);
  }
  void Square(Current& x) {
    MpnSqr(t_, x.d, n_, scratch_);
    Reduce(x.d);
  }
  void Store(Power& p, const Current& x) { MpnCopy(p.d, x.d, n_); }
  void Load(Current& x, const Power& p) { MpnCopy(x.d, p.d, n_); }
  // x R mod m for a reduced x.
  void Enter(Current& r, const Nat& x) {
    Nat shifted, mod, rem;
    NatShiftLeft(shifted, x, n_ * kLimbBits);
    MpnCopy(mod.d, m_, n_);
    mod.n = n_;
    NatDivMod(nullptr, &rem, shifted, mod);
    MpnCopy(r.d, rem.d, rem.n);
    MpnZero(r.d + rem.n, n_ - rem.n);
  }
  // x R^-1 mod m: the plain residue of a Montgomery one.
  void Leave(Nat& r, const Current& x) {
    MpnCopy(t_, x.d, n_);
    MpnZero(t_ + n_, n_);
    Reduce(r.d);
    r.n = MpnNormSize(r.d, n_);
  }

 private:
  // t (2n limbs) R^-1 mod m into r: each step clears the lowest limb by
  // adding a multiple of m and keeps its carry in that limb; the carries are
  // added to the upper half at the end. The result is below 2m, and below m
  // after the subtraction.
  void Reduce(Limb* r) {
    Limb* up = t_;
    for (size_t i = 0; i < n_; ++i, ++up) {
      Limb q = up[0] * minv_;
      up[0] = MpnAddMul1(up, m_, n_, q);
    }
    Limb carry = MpnAddN(r, up, t_, n_);
    if (carry || MpnCmpN(r, m_, n_) >= 0) MpnSubN(r, r, m_, n_);
  }

  const Limb* m_;
  size_t n_;
  Limb minv_;
  Limb t_[2 * kMaxLimbs + 1];
  Limb scratch_[MpnMulScratch(kMaxLimbs)];
};

}  // namespace

void MontgomeryPowerLimbs(Nat& r, const Nat& a, const Nat& e, const Nat& m) {
  LimbRing ring(m);
  montgomery::WindowPower(ring, r, a, e);
}

void MontgomeryPower(Nat& r, const Nat& a, const Nat& e, const Nat& m) {
  if (m.n >= kDigitRingMinLimbs && MontgomeryPowerDigits(r, a, e, m)) return;
  MontgomeryPowerLimbs(r, a, e, m);
}

}  // namespace kalmir
