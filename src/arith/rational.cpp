// Rational sums, products and quotients by the kernel's products, exact
// divisions and gcds. Each routine reads its operands as numerator and
// denominator (an integer has the implied denominator 1), works in values on
// the machine stack and writes the reduced result over A at the end.
#include "arith/rational.h"

#include "arith/int_value.h"
#include "arith/integer.h"
#include "arith/numeric_local.h"

namespace kalmir {

using numeric::CopyValue;
using numeric::IsOne;
using numeric::LocalValue;

namespace {

// An integer or rational operand seen as num / den; den is unset for an
// integer (whole).
struct Fraction {
  ValueRef num, den;
  bool whole = true;
};

Fraction View(ValueRef v) {
  if (v.type() != kTypeRational) return {v, ValueRef(), true};
  numeric::Parts p = numeric::PartsOf(v);
  return {p.first, p.second, false};
}

// A's parts copied out of its slot, which the result will overwrite.
Fraction CopyOut(ValueRef v, LocalValue& num, LocalValue& den) {
  Fraction f = View(v);
  CopyValue(num.v(), f.num);
  f.num = num.v();
  if (!f.whole) {
    CopyValue(den.v(), f.den);
    f.den = den.v();
  }
  return f;
}

// dst := x * y ("Overflow" above 540 words, as every kernel product).
void Product(Arith& ar, ValueRef dst, ValueRef x, ValueRef y) {
  CopyValue(dst, x);
  IntMul(ar, dst, y);
}

// dst := gcd(x, y), never negative.
void GcdOf(Arith& ar, ValueRef dst, ValueRef x, ValueRef y) {
  CopyValue(dst, x);
  Gcd(ar, dst, y);
}

// x := x / y for a y known to divide x.
void DivideExact(Arith& ar, ValueRef x, ValueRef y) {
  if (!IsOne(y)) IntDivMod(ar, x, y);
}

void Negate(ValueRef v) {
  if (!v.isZero()) v.setHeader(uint16_t(v.header() ^ kSignBit));
}

// num and den (den > 0) divided by their gcd, then written to out.
void ReduceInto(Arith& ar, ValueRef out, ValueRef num, ValueRef den) {
  LocalValue g;
  GcdOf(ar, g.v(), num, den);
  DivideExact(ar, num, g.v());
  DivideExact(ar, den, g.v());
  MakeRational(out, num, den);
}

// ---- Sums with a one-limb numerator and denominator on one side ---------------
//
// a/b + c/d with c and d below 2^64, the common case of loops (s + 1//k): the
// same steps as the general sum below, on limbs, with the operands loaded
// once and the result stored once. Every intermediate that the general sum
// forms as a kernel product or sum is checked against 540 words the same way.

using kernel::kBufLimbs;

struct Nat {
  Limb d[kBufLimbs + 1];
  size_t n = 0;
  void Norm() { n = MpnNormSize(d, n); }
};

void CheckWords(const Nat& x) {
  if (WordCount(x.d, x.n) > kMaxWords) Raise(ErrorCode::Overflow);
}

// r = x * m (m one limb, x normalised); r may be x.
void MulLimb(Nat& r, const Nat& x, Limb m) {
  size_t n = x.n;
  if (n == 0 || m == 0) {
    r.n = 0;
    return;
  }
  r.d[n] = MpnMul1(r.d, x.d, n, m);
  r.n = n + 1;
  r.Norm();
  CheckWords(r);
}

// x := x +- y as signed magnitudes (sign flags alongside).
void AddSigned(Nat& x, bool& xNeg, const Nat& y, bool yNeg) {
  if (y.n == 0) return;
  if (x.n == 0) {
    x = y;
    xNeg = yNeg;
    return;
  }
  if (xNeg == yNeg) {
    const Nat& big = x.n >= y.n ? x : y;
    const Nat& small = x.n >= y.n ? y : x;
    Limb carry = MpnAdd(x.d, big.d, big.n, small.d, small.n);
    x.n = big.n;
    x.d[x.n++] = carry;
    x.Norm();
    CheckWords(x);
    return;
  }
  int c = MpnCmp(x.d, x.n, y.d, y.n);
  if (c >= 0) {
    MpnSub(x.d, x.d, x.n, y.d, y.n);
  } else {
    Limb t[kBufLimbs + 1];
    MpnSub(t, y.d, y.n, x.d, x.n);
    MpnCopy(x.d, t, y.n);
    x.n = y.n;
    xNeg = yNeg;
  }
  x.Norm();
}

void StoreNat(ValueRef v, const Nat& x, bool negative) {
  kernel::StoreMag(v, x.d, x.n, negative ? kSignBit : 0);
}

// num / den (den > 0, coprime to num) into out, as MakeRational.
void StoreFraction(ValueRef out, const Nat& num, bool negative, const Nat& den) {
  if (num.n == 0) return out.setHeader(0);
  if (den.n == 1 && den.d[0] == 1) return StoreNat(out, num, negative);
  if (2 + WordCount(num.d, num.n) + WordCount(den.d, den.n) > kMaxWords)
    Raise(ErrorCode::Overflow);
  ValueRef n(out.data());
  StoreNat(n, num, negative);
  ValueRef d = n.next();
  StoreNat(d, den, false);
  out.setHeader(uint16_t(kTypeRational | (n.sizeWords() + d.sizeWords())));
}

bool IsOneLimb(ValueRef v) { return v.len() <= 4; }

void AddOneLimbSide(ValueRef out, Fraction big, Fraction small, bool negateSmall) {
  Nat a, b, t, u;
  a.n = kernel::LoadMag(big.num, a.d);
  b.n = kernel::LoadMag(big.den, b.d);
  Limb c = kernel::LoadSmall(small.num.data(), small.num.len());
  Limb d = kernel::LoadSmall(small.den.data(), small.den.len());
  bool aNeg = big.num.negative(), cNeg = small.num.negative() != negateSmall;
  Limb g = GcdLimb(MpnMod1(b.d, b.n, d), d);
  if (g > 1) {  // b' = b/g, d' = d/g
    MpnDivExact1(b.d, b.d, b.n, g);
    b.Norm();
    d /= g;
  }
  MulLimb(t, a, d);  // t = a d' + c b'
  MulLimb(u, b, c);
  AddSigned(t, aNeg, u, cNeg);
  MulLimb(u, b, d);  // den = b' d'
  if (g > 1) {
    // The common factor of t and the denominator can only be one of g.
    Limb g2 = GcdLimb(t.n == 0 ? 0 : MpnMod1(t.d, t.n, g), g);
    if (g2 > 1 && t.n > 0) {
      MpnDivExact1(t.d, t.d, t.n, g2);
      t.Norm();
    }
    if (g / g2 > 1) MulLimb(u, u, g / g2);
  }
  StoreFraction(out, t, aNeg, u);
}

void AddRational(Arith& ar, ValueRef a, ValueRef b, bool subtract) {
  ar.calc.RequireFree(3);
  Fraction y = View(b);
  if (a.type() == kTypeRational && !y.whole) {
    Fraction x = View(a);
    if (IsOneLimb(y.num) && IsOneLimb(y.den)) return AddOneLimbSide(a, x, y, subtract);
    if (IsOneLimb(x.num) && IsOneLimb(x.den) && !subtract) return AddOneLimbSide(a, y, x, false);
  }
  LocalValue an, ad, bNeg, t, u;
  Fraction x = CopyOut(a, an, ad);
  if (subtract) {
    CopyValue(bNeg.v(), y.num);
    Negate(bNeg.v());
    y.num = bNeg.v();
  }
  if (x.whole && y.whole) return IntAdd(ar, a, y.num);
  if (x.whole || y.whole) {
    // n + c/d = (n d + c) / d: already in lowest terms.
    Fraction& w = x.whole ? x : y;
    Fraction& f = x.whole ? y : x;
    Product(ar, t.v(), w.num, f.den);
    IntAdd(ar, t.v(), f.num);
    return MakeRational(a, t.v(), f.den);
  }
  LocalValue g;
  GcdOf(ar, g.v(), x.den, y.den);
  if (IsOne(g.v())) {
    // a/b + c/d = (a d + c b) / (b d)
    Product(ar, t.v(), x.num, y.den);
    Product(ar, u.v(), y.num, x.den);
    IntAdd(ar, t.v(), u.v());
    Product(ar, u.v(), x.den, y.den);
    return MakeRational(a, t.v(), u.v());
  }
  // b' = b/g, d' = d/g, t = a d' + c b', den = b' d'; then the common factor
  // of t can only be one of g: g2 = gcd(t, g), t / g2 over den (g / g2).
  LocalValue dq, g2;
  IntDivMod(ar, x.den, g.v());
  CopyValue(dq.v(), y.den);
  IntDivMod(ar, dq.v(), g.v());
  Product(ar, t.v(), x.num, dq.v());
  Product(ar, u.v(), y.num, x.den);
  IntAdd(ar, t.v(), u.v());
  Product(ar, u.v(), x.den, dq.v());
  GcdOf(ar, g2.v(), t.v(), g.v());
  DivideExact(ar, t.v(), g2.v());
  DivideExact(ar, g.v(), g2.v());
  IntMul(ar, u.v(), g.v());
  MakeRational(a, t.v(), u.v());
}

}  // namespace

void MakeRational(ValueRef out, ValueRef num, ValueRef den) {
  if (num.isZero()) return out.setHeader(0);
  if (IsOne(den)) return CopyValue(out, num);
  numeric::StorePair(out, kTypeRational, num, den);
}

void RatAdd(Arith& ar, ValueRef a, ValueRef b) { AddRational(ar, a, b, false); }
void RatSub(Arith& ar, ValueRef a, ValueRef b) { AddRational(ar, a, b, true); }

void RatMul(Arith& ar, ValueRef a, ValueRef b) {
  ar.calc.RequireFree(2);
  if (a.isZero() || b.isZero()) return a.setHeader(0);
  LocalValue an, ad, num, den, g;
  Fraction x = CopyOut(a, an, ad);
  Fraction y = View(b);
  if (x.whole && y.whole) {
    return IntMul(ar, a, b);
  }
  if (x.whole || y.whole) {
    // n (c/d): g = gcd(n, d); (n/g) c over d/g.
    Fraction& w = x.whole ? x : y;
    Fraction& f = x.whole ? y : x;
    GcdOf(ar, g.v(), w.num, f.den);
    CopyValue(num.v(), w.num);
    DivideExact(ar, num.v(), g.v());
    IntMul(ar, num.v(), f.num);
    CopyValue(den.v(), f.den);
    DivideExact(ar, den.v(), g.v());
    return MakeRational(a, num.v(), den.v());
  }
  Product(ar, num.v(), x.num, y.num);
  Product(ar, den.v(), x.den, y.den);
  ReduceInto(ar, a, num.v(), den.v());
}

void RatDiv(Arith& ar, ValueRef a, ValueRef b) {
  ar.calc.RequireFree(2);
  if (b.isZero()) Raise(ErrorCode::DivisionByZero);
  if (a.isZero()) return;
  LocalValue an, ad, num, den, g;
  Fraction x = CopyOut(a, an, ad);
  Fraction y = View(b);
  if (x.whole && y.whole) {
    // a // b: the signs of both moved so that b > 0, then reduced.
    CopyValue(den.v(), y.num);
    if (den.v().negative()) {
      Negate(x.num);
      Negate(den.v());
    }
    return ReduceInto(ar, a, x.num, den.v());
  }
  if (y.whole) {
    // (a/b) // n: g = gcd(a, n); (a/g) over b (n/g), n made positive.
    CopyValue(num.v(), y.num);
    if (num.v().negative()) {
      Negate(x.num);
      Negate(num.v());
    }
    GcdOf(ar, g.v(), x.num, num.v());
    DivideExact(ar, x.num, g.v());
    DivideExact(ar, num.v(), g.v());
    IntMul(ar, num.v(), x.den);
    return MakeRational(a, x.num, num.v());
  }
  if (x.whole) {
    // n // (a/b): g = gcd(n, a); (n/g) b over a/g, a made positive.
    CopyValue(den.v(), y.num);
    if (den.v().negative()) {
      Negate(x.num);
      Negate(den.v());
    }
    GcdOf(ar, g.v(), x.num, den.v());
    DivideExact(ar, x.num, g.v());
    DivideExact(ar, den.v(), g.v());
    IntMul(ar, x.num, y.den);
    return MakeRational(a, x.num, den.v());
  }
  // (a/b) // (c/d) = (a d) / (b c), the sign moved to the numerator.
  Product(ar, num.v(), x.num, y.den);
  Product(ar, den.v(), x.den, y.num);
  if (den.v().negative()) {
    Negate(num.v());
    Negate(den.v());
  }
  ReduceInto(ar, a, num.v(), den.v());
}

}  // namespace kalmir
