// Integer powers A^e of an integer or rational base, e an integer of any
// length; a negative e takes the exact reciprocal first. Powers are formed
// left to right by squaring and multiplying in limb buffers; every partial
// power divides the final one, so a partial result above 540 words already
// means "Overflow".
#include "arith/int_value.h"
#include "arith/integer.h"
#include "arith/power.h"

namespace kalmir {

using namespace kernel;

namespace {

// A natural number in limbs with room for a product of two values.
struct Nat {
  Limb d[kProdLimbs];
  size_t n = 0;
};

void Assign(Nat& dst, const Nat& src) {
  MpnCopy(dst.d, src.d, src.n);
  dst.n = src.n;
}

void CheckFits(const Nat& x) {
  if (WordCount(x.d, x.n) > kMaxWords) Raise(ErrorCode::Overflow);
}

// x^k for a one-word k >= 1 and a normalised nonzero x; "Overflow" above 540 words.
void NatPower(Nat& out, const Nat& x, uint16_t k) {
  Limb scratch[MpnMulScratch(kMaxLimbs)];
  Nat t;
  Assign(out, x);
  for (int bit = 14 - std::countl_zero(k); bit >= 0; --bit) {
    MpnSqr(t.d, out.d, out.n, scratch);
    t.n = MpnNormSize(t.d, 2 * out.n);
    CheckFits(t);
    if ((k >> bit) & 1) {
      if (t.n >= x.n) {
        MpnMul(out.d, t.d, t.n, x.d, x.n, scratch);
      } else {
        MpnMul(out.d, x.d, x.n, t.d, t.n, scratch);
      }
      out.n = MpnNormSize(out.d, t.n + x.n);
      CheckFits(out);
    } else {
      Assign(out, t);
    }
  }
}

// The number held in a value's data words, as a natural number.
void LoadNat(Nat& x, ValueRef v) { x.n = LoadMag(v, x.d); }

bool IsOne(const Nat& x) { return x.n == 1 && x.d[0] == 1; }

// The exponent as a count: false when it has more than one word.
bool OneWord(ValueRef e) { return e.len() == 1; }

// Writes the integer sign * m into v.
void StoreInteger(ValueRef v, const Nat& m, bool negative) {
  StoreMag(v, m.d, m.n, negative ? kSignBit : 0);
}

// Writes the rational (sign * num) / den, den >= 2 and coprime to num, into v:
// "Overflow" when both parts with their headers exceed 540 words.
void StoreRational(ValueRef v, const Nat& num, bool negative, const Nat& den) {
  size_t ln = WordCount(num.d, num.n), ld = WordCount(den.d, den.n);
  if (2 + ln + ld > kMaxWords) Raise(ErrorCode::Overflow);
  ValueRef n(v.data());
  StoreInteger(n, num, negative);
  StoreInteger(n.next(), den, false);
  v.setHeader(uint16_t(kTypeRational | (2 + ln + ld)));
}

// (sign * num / den)^e for e > 0 given by the value e (its sign ignored),
// den >= 1; writes an integer when den is 1.
void RationalPower(ValueRef a, const Nat& num, bool negative, const Nat& den, ValueRef e) {
  bool odd = (e.word(1) & 1) != 0;
  bool resultNegative = negative && odd;
  if (IsOne(num) && IsOne(den)) {
    Nat one;
    one.d[0] = 1;
    one.n = 1;
    return StoreInteger(a, one, resultNegative);
  }
  if (!OneWord(e)) {
    // |base| != 1: the power is far beyond 540 words, or below 1 in magnitude.
    if (IsOne(den)) Raise(ErrorCode::Overflow);
    if (MpnCmp(num.d, num.n, den.d, den.n) > 0) Raise(ErrorCode::Overflow);
    return a.setHeader(0);
  }
  uint16_t k = e.word(1);
  Nat pn, pd;
  NatPower(pn, num, k);
  if (IsOne(den)) return StoreInteger(a, pn, resultNegative);
  NatPower(pd, den, k);
  StoreRational(a, pn, resultNegative, pd);
}

// Reads the rational a into sign, numerator and denominator.
void LoadRational(ValueRef a, Nat& num, bool& negative, Nat& den) {
  ValueRef n(a.data());
  negative = n.negative();
  LoadNat(num, n);
  LoadNat(den, n.next());
}

}  // namespace

void IntPower(Arith& ar, ValueRef a, ValueRef e) {
  uint16_t he = e.header(), ha = a.header();
  uint16_t ta = ha & kTypeMask;
  if ((he & kTypeMask) != kTypeInteger) Raise(ErrorCode::IllegalParameter);
  if (ta != kTypeInteger && ta != kTypeRational && ta != kTypeReal && ta != kTypeComplex)
    Raise(ErrorCode::IllegalParameter);
  if (he == 0) return SetSmallInt(a, 1);
  if (ha == 0) return;
  if (he == 1 && e.word(1) == 1) return;
  if (he == 1 && e.word(1) == 2 && a.isPlain()) return IntSquare(ar, a);
  if (ta == kTypeReal || ta == kTypeComplex) return RealOrComplexPower(ar, a, e);
  ar.calc.RequireFree(2);
  if (e.len() > kMaxWords) Raise(ErrorCode::Overflow);
  bool reciprocal = e.negative();
  Nat num, den;
  bool negative;
  if (ta == kTypeInteger) {
    LoadNat(num, a);
    negative = a.negative();
    den.d[0] = 1;
    den.n = 1;
  } else {
    LoadRational(a, num, negative, den);
  }
  if (reciprocal) std::swap(num, den);
  RationalPower(a, num, negative, den, e);
}

}  // namespace kalmir
