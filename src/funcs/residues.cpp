#include "funcs/residues.h"

#include <bit>

#include "arith/poly.h"
#include "funcs/arguments.h"
#include "funcs/montgomery.h"
#include "funcs/word_arith.h"
#include "host/error.h"

namespace kalmir {

// ---- Modular arithmetic on limbs ---------------------------------------------------

void ModRing::Square(Nat& x) {
  size_t w = x.words();
  if (w > 4 && 2 * w > kMaxWords) Raise(ErrorCode::Overflow);
  NatSqr(product_, x);
  NatDivMod(nullptr, &x, product_, m_);
}

void ModRing::Multiply(Nat& x, const Nat& y) {
  size_t wx = x.words(), wy = y.words();
  if (wx > 1 && wy > 1 && wx + wy > kMaxWords + 1u) Raise(ErrorCode::Overflow);
  NatMul(product_, x, y);
  if (product_.words() > kMaxWords) Raise(ErrorCode::Overflow);
  NatDivMod(nullptr, &x, product_, m_);
}

void ModPower(ModRing& ring, Nat& r, const Nat& a, const Nat& e) {
  size_t bits = NatBitLength(e);
  size_t topWordStart = 16 * ((bits - 1) / 16);  // lowest bit of e's top 16-bit word
  NatCopy(r, a);
  for (size_t pos = bits - 1; pos-- > topWordStart;) {
    ring.Square(r);
    if (NatBit(e, pos)) ring.Multiply(r, a);
  }
  if (topWordStart == 0) return;
  Nat a3;
  NatCopy(a3, a);
  ring.Square(a3);
  ring.Multiply(a3, a);
  // The further words: a 0 bit is a square; 1 1 is r^4 a^3, 1 0 is (r^2 a)^2,
  // and a lone 1 at the end is r^2 a.
  for (size_t left = topWordStart; left > 0;) {
    size_t pos = left - 1;
    ring.Square(r);
    if (!NatBit(e, pos)) {
      left -= 1;
    } else if (pos == 0) {
      ring.Multiply(r, a);
      left -= 1;
    } else if (NatBit(e, pos - 1)) {
      ring.Square(r);
      ring.Multiply(r, a3);
      left -= 2;
    } else {
      ring.Multiply(r, a);
      ring.Square(r);
      left -= 2;
    }
  }
}

namespace {

// a^e mod m, the fastest way that gives the same result and the same
// errors: Montgomery products wherever no product can reach a limit.
void PowerMod(ModRing& ring, Nat& r, const Nat& a, const Nat& e) {
  if (MontgomeryFits(ring.modulus())) MontgomeryPower(r, a, e, ring.modulus());
  else ModPower(ring, r, a, e);
}

// a^e mod m for a limb-sized m >= 2, a reduced, any exponent.
uint64_t PowModLimb(uint64_t a, const Nat& e, uint64_t m) {
  uint64_t r = 1;
  for (size_t pos = NatBitLength(e); pos-- > 0;) {
    r = MulMod64(r, r, m);
    if (NatBit(e, pos)) r = MulMod64(r, a, m);
  }
  return r;
}

// x mod m for a nonzero m (x is taken as its magnitude).
void ReduceInto(Nat& r, const Nat& x, const Nat& m) { NatDivMod(nullptr, &r, x, m); }

// The least non-negative residue of a signed integer value modulo m.
void SignedResidue(Nat& r, ValueRef v, const Nat& m) {
  Nat x;
  LoadMagnitude(v, x);
  ReduceInto(r, x, m);
  if (v.negative() && !r.isZero()) NatSub(r, m, r);
}

}  // namespace

int JacobiSymbol(const Nat& a0, const Nat& b0) {
  Nat a, b;
  NatCopy(b, b0);
  ReduceInto(a, a0, b);
  int s = 1;
  for (;;) {
    if (b.fitsLimb()) return s * Jacobi64(a.low(), b.low());
    if (a.isZero()) return 0;
    size_t z = NatTrailingZeros(a);
    NatShiftRight(a, a, z);
    Limb b8 = b.d[0] & 7;
    if ((z & 1) && (b8 == 3 || b8 == 5)) s = -s;
    if ((a.d[0] & 3) == 3 && (b.d[0] & 3) == 3) s = -s;
    // (a/b) -> (b mod a / a)
    Nat t;
    ReduceInto(t, b, a);
    NatCopy(b, a);
    NatCopy(a, t);
  }
}

// ---- kro( ---------------------------------------------------------------------------

namespace {

int Kronecker(ValueRef av, ValueRef bv) {
  if (av.isZero() || bv.isZero()) return 0;
  bool aEven = (av.word(1) & 1) == 0, bEven = (bv.word(1) & 1) == 0;
  if (aEven && bEven) return 0;
  Nat a, b;
  LoadMagnitude(av, a);
  LoadMagnitude(bv, b);
  int s = 1;
  unsigned a8 = unsigned(a.d[0] & 7);   // |a| mod 8
  size_t twos = NatTrailingZeros(b);
  if (av.negative()) {
    if (bv.negative()) s = -s;  // (a/-1) = -1 for a < 0
    // (a/2) for a = 1 (mod 4) only: |a| = 7 (mod 8) keeps the sign, 3 flips.
    if (twos > 0) {
      if (a8 == 1 || a8 == 5) Raise(ErrorCode::IllegalParameter);
      if (a8 == 3 && (twos & 1)) s = -s;
      NatShiftRight(b, b, twos);
      twos = 0;
    }
    if ((b.d[0] & 3) == 3) s = -s;  // (-1/b)
  }
  if (twos > 0) {
    if (aEven) return 0;
    if (a8 == 3 || a8 == 7) Raise(ErrorCode::IllegalParameter);
    if (a8 == 5 && (twos & 1)) s = -s;
    NatShiftRight(b, b, twos);
  }
  return s * JacobiSymbol(a, b);
}

}  // namespace

void KroFunction(Interp& I) {
  EvalArgument(I);
  ExpectComma(I);
  EvalLastArgument(I);
  ValueRef a = SecondValue(I), b = TopValue(I);
  RequireInteger(a);
  RequireInteger(b);
  int k = Kronecker(a, b);
  SetSmallInt(a, uint16_t(k != 0), k < 0);
  DropArguments(I, 2);
}

// ---- modpow( ------------------------------------------------------------------------

void ModpowFunction(Interp& I) {
  auto [a, b, m] = ReadThreeArguments(I);
  if (!IsIntegerValue(b) || b.negative()) Raise(ErrorCode::IllegalParameter);
  if (IsPolynomialValue(m)) {
    PolyArith pa{I.arith, I.polyModulus};
    PolyPowMod(pa, a, b, m);
    return DropArguments(I, 3);
  }
  if (!IsIntegerValue(m) || m.isZero() || m.negative()) Raise(ErrorCode::IllegalParameter);
  RequireInteger(a);

  Nat mod, base, e, r;
  LoadMagnitude(m, mod);
  LoadMagnitude(b, e);
  LoadMagnitude(a, base);
  bool negate = a.negative() && !b.isZero() && (b.word(1) & 1);
  ReduceInto(base, base, mod);  // |a| mod m
  if (e.isZero()) {
    r.Set(NatIsOne(mod) ? 0 : 1);  // a^0 = 1, which is 0 modulo 1
    StoreInteger(I.res(), base);
  } else if (base.isZero()) {
    r.n = 0;
  } else if (mod.fitsLimb()) {
    r.Set(PowModLimb(base.low(), e, mod.low()));
  } else {
    ModRing ring(mod);
    PowerMod(ring, r, base, e);
  }
  if (!e.isZero()) StoreInteger(I.res(), r);  // the last reduction's remainder
  if (negate && !r.isZero()) NatSub(r, mod, r);
  StoreInteger(a, r);
  DropArguments(I, 3);
}

// ---- modinv( ------------------------------------------------------------------------

namespace {

// The inverse of a (reduced) modulo m by the extended Euclidean algorithm,
// 0 when gcd(a, m) != 1. The cofactors alternate in sign, so only their
// magnitudes are kept: |s(k+1)| = |s(k-1)| + q(k) |s(k)|, s(k) > 0 for odd k.
uint64_t InverseLimb(uint64_t a, uint64_t m) {
  uint64_t r0 = m, r1 = a, s0 = 0, s1 = 1;
  unsigned k = 0;
  while (r1 != 0) {
    uint64_t q = r0 / r1, r2 = r0 % r1;
    uint64_t s2 = s0 + q * s1;
    r0 = r1, r1 = r2, s0 = s1, s1 = s2;
    ++k;
  }
  if (r0 != 1) return 0;
  s0 %= m;
  return (k & 1) || s0 == 0 ? s0 : m - s0;
}

void InverseNat(Nat& result, const Nat& a, const Nat& m) {
  Nat r0, r1, s0, s1, q, rem, t;
  NatCopy(r0, m);
  NatCopy(r1, a);
  s0.n = 0;
  s1.Set(1);
  unsigned k = 0;
  while (!r1.isZero()) {
    if (r0.fitsLimb()) break;  // finish in word arithmetic below
    NatDivMod(&q, &rem, r0, r1);
    NatMul(t, q, s1);
    NatAdd(t, t, s0);
    NatCopy(r0, r1);
    NatCopy(r1, rem);
    NatCopy(s0, s1);
    NatCopy(s1, t);
    ++k;
  }
  while (!r1.isZero()) {
    Limb q1 = r0.low() / r1.low(), r2 = r0.low() % r1.low();
    NatMulLimb(t, s1, q1);
    NatAdd(t, t, s0);
    r0.Set(r1.low());
    r1.Set(r2);
    NatCopy(s0, s1);
    NatCopy(s1, t);
    ++k;
  }
  if (!NatIsOne(r0)) {
    result.n = 0;
    return;
  }
  ReduceInto(result, s0, m);
  if (!(k & 1) && !result.isZero()) NatSub(result, m, result);
}

}  // namespace

void ModinvFunction(Interp& I) {
  EvalArgument(I);
  ExpectComma(I);
  EvalLastArgument(I);
  ValueRef a = SecondValue(I), m = TopValue(I);
  RequireInteger(a);
  if (!IsIntegerValue(m) || m.isZero() || m.negative()) Raise(ErrorCode::IllegalParameter);
  Nat mod, x, r;
  LoadMagnitude(m, mod);
  SignedResidue(x, a, mod);
  if (mod.fitsLimb()) r.Set(InverseLimb(x.low(), mod.low()));
  else InverseNat(r, x, mod);
  SetZero(I.res());  // the remainder that ended the Euclidean chain
  StoreInteger(a, r);
  DropArguments(I, 2);
}

// ---- modsqrt( -----------------------------------------------------------------------

namespace {

// After this many candidates for the non-residue, a perfect square p (for
// which none exists) is recognised and refused.
constexpr uint32_t kSquareCheckAt = 64;

bool IsPerfectSquare(const Nat& p) {
  if (p.fitsLimb()) {
    uint64_t r = Isqrt64(p.low());
    return r * r == p.low();
  }
  Nat x, y;
  NatSqrt(x, p);
  NatSqr(y, x);
  return NatCompare(y, p) == 0;
}

// The least n >= 2 with (n/p) = -1.
uint64_t LeastNonResidue(const Nat& p) {
  Nat n;
  for (uint64_t c = 2;; ++c) {
    if (c == kSquareCheckAt && IsPerfectSquare(p)) Raise(ErrorCode::IllegalParameter);
    n.Set(c);
    if (JacobiSymbol(n, p) == -1) return c;
  }
}

uint64_t SquareRootLimb(uint64_t a, uint64_t p, const Nat& pNat) {
  if ((p & 3) == 3) return PowMod64(a, (p >> 2) + 1, p);  // (p + 1) / 4 without a carry
  uint64_t n = LeastNonResidue(pNat);
  int s = std::countr_zero(p - 1);
  uint64_t q = (p - 1) >> s;
  uint64_t r = PowMod64(a, (q + 1) / 2, p), t = PowMod64(a, q, p), c = PowMod64(n, q, p);
  for (int k = s - 2; k >= 0; --k) {
    uint64_t tk = t;
    for (int i = 0; i < k; ++i) tk = MulMod64(tk, tk, p);
    uint64_t c2 = MulMod64(c, c, p);
    if (tk != 1) {
      r = MulMod64(r, c, p);
      t = MulMod64(t, c2, p);
    }
    c = c2;
  }
  return r;
}

void SquareRootNat(Nat& r, const Nat& a, const Nat& p) {
  ModRing ring(p);
  Nat e;
  if ((p.d[0] & 3) == 3) {
    NatAddLimb(e, p, 1);
    NatShiftRight(e, e, 2);
    PowerMod(ring, r, a, e);
    return;
  }
  Nat n, q, t, c, tk, c2;
  n.Set(LeastNonResidue(p));
  NatSubLimb(q, p, 1);
  size_t s = NatTrailingZeros(q);
  NatShiftRight(q, q, s);
  NatAddLimb(e, q, 1);
  NatShiftRight(e, e, 1);
  PowerMod(ring, r, a, e);
  PowerMod(ring, t, a, q);
  PowerMod(ring, c, n, q);
  for (size_t k = s - 1; k-- > 0;) {
    NatCopy(tk, t);
    for (size_t i = 0; i < k; ++i) ring.Square(tk);
    NatCopy(c2, c);
    ring.Square(c2);
    if (!NatIsOne(tk)) {
      ring.Multiply(r, c);
      ring.Multiply(t, c2);
    }
    NatCopy(c, c2);
  }
}

}  // namespace

void ModsqrtFunction(Interp& I) {
  EvalArgument(I);
  ExpectComma(I);
  EvalLastArgument(I);
  ValueRef a = SecondValue(I), p = TopValue(I);
  RequireInteger(a);
  if (!IsIntegerValue(p) || p.isZero() || p.negative() || !(p.word(1) & 1) ||
      (p.len() == 1 && p.word(1) == 1))
    Raise(ErrorCode::IllegalParameter);
  Nat mod, x, r, check;
  LoadMagnitude(p, mod);
  if (!mod.fitsLimb()) I.calc.RequireFree(4);
  SignedResidue(x, a, mod);
  if (x.isZero()) {
    SetZero(a);
    DropArguments(I, 2);
    return;
  }
  if (mod.fitsLimb()) r.Set(SquareRootLimb(x.low(), mod.low(), mod));
  else SquareRootNat(r, x, mod);
  // A wrong p or a non-residue a shows here.
  NatSqr(check, r);
  ReduceInto(check, check, mod);
  if (NatCompare(check, x) != 0) Raise(ErrorCode::IllegalParameter);
  StoreInteger(I.res(), check);
  StoreInteger(a, r);
  DropArguments(I, 2);
}

}  // namespace kalmir
