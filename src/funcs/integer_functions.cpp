#include "funcs/integer_functions.h"

#include "funcs/arguments.h"
#include "funcs/conversions.h"
#include "arith/natural.h"
#include "funcs/word_arith.h"
#include "host/error.h"

namespace kalmir {

namespace {

inline constexpr uint16_t kMaxFactorial = 1014;

// r = lo (lo + 1) ... hi, multiplying by as many consecutive factors at a
// time as fit a limb. Raises "Overflow" as soon as r passes maxWords words
// (the product only grows).
void RisingProduct(Nat& r, uint32_t lo, uint32_t hi, size_t maxWords) {
  r.Set(1);
  for (uint32_t k = lo; k <= hi;) {
    Limb m = 1;
    while (k <= hi && m <= ~Limb(0) / k) m *= k++;
    NatMulLimb(r, r, m);
    if (r.words() > maxWords) Raise(ErrorCode::Overflow);
  }
}

}  // namespace

void IsqrtFunction(Interp& I) {
  EvalLastArgument(I);
  ValueRef v = TopValue(I);
  NonNegativeIntegerPart(I, v, RationalRule::IntegerQuotient);
  Nat n, r, rem;
  LoadMagnitude(v, n);
  if (n.fitsLimb()) {
    uint64_t x = n.low(), s = Isqrt64(x);
    r.Set(s);
    rem.Set(x - s * s);
  } else {
    NatSqrt(r, n);
    NatSqr(rem, r);
    NatSub(rem, n, rem);
  }
  StoreInteger(I.res(), rem);
  StoreInteger(v, r);
}

void FactorialFunction(Interp& I) {
  WordResult w = LastWordArgument(I);
  if (!w.ok || w.value > kMaxFactorial) Raise(ErrorCode::IllegalParameter);
  // 1012! to 1014! have 541 and 542 words: above the calculation limit, but
  // within the slot, and no length check is made.
  Nat r;
  RisingProduct(r, 2, w.value, kSlotWords);
  StoreInteger(TopValue(I), r, false, kSlotWords);
}

void CombiFunction(Interp& I) {
  // The first argument is read and popped, so the second takes its slot,
  // which receives the result.
  WordResult wn = WordArgument(I);
  ExpectComma(I);
  WordResult wr = LastWordArgument(I);
  ValueRef v = TopValue(I);
  if (!wn.ok || !wr.ok || wr.value > wn.value) Raise(ErrorCode::IllegalParameter);
  uint32_t n = wn.value, r = wr.value;
  if (r == 0 || r == n) return SetSmallInt(v, 1);
  uint32_t k = r < n - r ? r : n - r;
  if (k > kMaxFactorial) Raise(ErrorCode::Overflow);
  Nat num, den, q;
  RisingProduct(num, n - k + 1, n, kMaxWords);
  I.calc.RequireFree(1);  // k! is built in a slot of its own
  RisingProduct(den, 2, k, kSlotWords);
  NatDivMod(&q, nullptr, num, den);
  SetZero(I.res());  // the division is exact
  StoreInteger(v, q);
}

void OddFunction(Interp& I) {
  EvalLastArgument(I);
  ValueRef v = TopValue(I);
  RequireInteger(v);
  SetSmallInt(v, !v.isZero() && (v.word(1) & 1));
}

void EvenFunction(Interp& I) {
  EvalLastArgument(I);
  ValueRef v = TopValue(I);
  RequireInteger(v);
  SetSmallInt(v, v.isZero() || !(v.word(1) & 1));
}

void AlenFunction(Interp& I) {
  EvalLastArgument(I);
  ValueRef v = TopValue(I);
  if (v.isReal()) RealToInteger(v, I.prec.point);
  RequireInteger(v);
  Nat n;
  LoadMagnitude(v, n);
  // Four digits per division by 10000 while more than one word is left;
  // 10^16 at a time while far from the end, which the single steps reach.
  uint32_t digits = 0;
  bool divided = false;
  Limb lastRemainder = 0;
  while (n.words() > 5) {
    NatDivLimb(n, n, 10000000000000000u);
    digits += 16;
  }
  while (n.words() > 1) {
    lastRemainder = NatDivLimb(n, n, 10000);
    digits += 4;
    divided = true;
  }
  uint16_t w = uint16_t(n.low());
  digits += w >= 10000 ? 5 : w >= 1000 ? 4 : w >= 100 ? 3 : w >= 10 ? 2 : 1;
  if (divided) SetSmallInt(I.res(), uint16_t(lastRemainder));
  SetSmallInt(v, uint16_t(digits));
}

}  // namespace kalmir
