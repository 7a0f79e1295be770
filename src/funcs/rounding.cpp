#include "funcs/rounding.h"

#include "arith/integer.h"
#include "arith/natural.h"
#include "funcs/arguments.h"
#include "funcs/conversions.h"
#include "host/error.h"

namespace kalmir {

namespace {

enum class Rounding { kNearest, kFloor, kCeiling, kTowardZero };

// One more in magnitude, keeping the sign (0 becomes +-1).
void AwayFromZero(ValueRef v, bool negative) {
  if (negative) {
    SubWord(v, 1);
  } else {
    AddWord(v, 1);
  }
}

// A real: its integer part, then one more in magnitude where the mode asks
// for it. Nearest takes the top bit of the top fraction word (the half bit);
// a real below 65536^-1 in magnitude rounds to 0.
void RoundReal(ValueRef v, uint16_t p, Rounding mode) {
  bool negative = v.negative();
  size_t len = v.len();
  bool half = len >= p && (v.word(p) & 0x8000);
  bool fraction = false;
  for (size_t i = 1; i <= len && i <= p && !fraction; ++i) fraction = v.word(i) != 0;
  if (mode == Rounding::kNearest && len < p) return SetZero(v);
  RealToInteger(v, p);
  bool up = (mode == Rounding::kNearest && half) ||
            (mode == Rounding::kFloor && negative && fraction) ||
            (mode == Rounding::kCeiling && !negative && fraction);
  if (up) AwayFromZero(v, negative);
}

// A rational p/q by integer division (the remainder goes to `res`): floor
// p \ q; ceiling the floor plus 1 when the remainder is nonzero; toward
// zero |p| \ q with the sign of p; nearest (2|p| \ q + 1) / 2 with the sign
// of p.
void RoundRational(Interp& I, ValueRef v, Rounding mode) {
  ValueRef num = Numerator(v), den = Denominator(v);
  bool negative = num.negative();
  Nat n, d, q, r;
  LoadMagnitude(num, n);
  LoadMagnitude(den, d);
  if (mode == Rounding::kNearest) NatAdd(n, n, n);
  NatDivMod(&q, &r, n, d);
  bool exact = r.isZero();
  switch (mode) {
    case Rounding::kNearest:
      NatAddLimb(q, q, 1);
      NatShiftRight(q, q, 1);
      break;
    case Rounding::kFloor:
    case Rounding::kCeiling:
      // Euclidean: a negative p with a remainder gives -(q + 1) and q - r.
      if (negative && !exact) {
        NatAddLimb(q, q, 1);
        NatSub(r, d, r);
      }
      if (mode == Rounding::kCeiling && !exact) {
        if (negative) {
          NatSubLimb(q, q, 1);
        } else {
          NatAddLimb(q, q, 1);
        }
      }
      break;
    case Rounding::kTowardZero:
      break;
  }
  StoreInteger(I.res(), r);
  StoreInteger(v, q, negative);
}

void RoundFunctionWith(Interp& I, Rounding mode) {
  EvalLastArgument(I);
  ValueRef v = TopValue(I);
  switch (v.type()) {
    case kTypeInteger: return;
    case kTypeReal: return RoundReal(v, I.prec.point, mode);
    case kTypeRational: return RoundRational(I, v, mode);
    default: Raise(ErrorCode::IllegalParameter);
  }
}

}  // namespace

void RoundFunction(Interp& I) { RoundFunctionWith(I, Rounding::kNearest); }
void IntFunction(Interp& I) { RoundFunctionWith(I, Rounding::kFloor); }
void CeilFunction(Interp& I) { RoundFunctionWith(I, Rounding::kCeiling); }
void FixFunction(Interp& I) { RoundFunctionWith(I, Rounding::kTowardZero); }

}  // namespace kalmir
