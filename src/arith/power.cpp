// Square and multiply for real and complex bases. A complex power may turn
// plain on the way (i^2 = -1), so each step multiplies by whatever kinds the
// two factors have. Real and complex exponents go through exp and log.
#include "arith/power.h"

#include <bit>

#include "arith/complex.h"
#include "arith/integer.h"
#include "arith/numeric.h"
#include "arith/numeric_local.h"
#include "arith/real.h"
#include "arith/transcendental.h"

namespace kalmir {

using numeric::CopyValue;
using numeric::LocalValue;

namespace {

void Multiply(Arith& ar, ValueRef a, ValueRef b) {
  if (a.isPlain() && b.isPlain()) return IntMul(ar, a, b);
  CplxMul(ar, a, b);
}

void Square(Arith& ar, ValueRef a) {
  if (a.isPlain()) return IntSquare(ar, a);
  CplxMul(ar, a, a);
}

}  // namespace

void RealOrComplexPower(Arith& ar, ValueRef a, ValueRef e) {
  bool complex = a.type() == kTypeComplex;
  ar.calc.RequireFree(complex ? 4 : 2);
  numeric::CheckLength(e);
  if (e.isZero()) return SetSmallInt(a, 1);
  LocalValue base;
  if (e.negative()) {
    // The reciprocal 1 / A, real or complex.
    SetSmallInt(base.v(), 1);
    if (complex) {
      CplxDiv(ar, base.v(), a);
    } else {
      RealDiv(ar, base.v(), a);
    }
    CopyValue(a, base.v());
  } else {
    CopyValue(base.v(), a);
  }
  // Left to right over the bits of |e| below its highest one; a power that
  // has become 0 stays 0.
  size_t len = e.len();
  int bit = 14 - std::countl_zero(e.word(len));
  for (size_t i = len; i >= 1 && !a.isZero(); --i, bit = 15) {
    uint16_t w = e.word(i);
    for (; bit >= 0 && !a.isZero(); --bit) {
      Square(ar, a);
      if ((w >> bit) & 1) Multiply(ar, a, base.v());
    }
  }
}

void RealExponentPower(Arith& ar, ValueRef a, ValueRef y) {
  ar.calc.RequireFree(4);
  // As for an integer exponent, a zero base is tested first: 0 ^ y = 0.
  if (a.isZero()) return;
  LocalValue log, f;
  if (y.type() == kTypeComplex || y.len() <= ar.prec.point) {  // e^(y ln A)
    CopyValue(log.v(), a);
    LogValue(ar, log.v());
    CopyValue(f.v(), y);
    NumMul(ar, f.v(), log.v());
    ExpValue(ar, f.v());
    return CopyValue(a, f.v());
  }
  // y = k + f: A^k, then times e^(f ln A) or divided by e^(|f| ln A).
  LocalValue k;
  CopyValue(k.v(), y);
  RealToInteger(k.v(), ar.prec.point);
  CopyValue(f.v(), y);
  NumSub(ar, f.v(), k.v());
  CopyValue(log.v(), a);
  IntPower(ar, a, k.v());
  LogValue(ar, log.v());
  bool negative = y.negative();
  if (negative) NegateValue(f.v());
  NumMul(ar, f.v(), log.v());
  ExpValue(ar, f.v());
  if (negative) return NumDiv(ar, a, f.v());
  NumMul(ar, a, f.v());
}

}  // namespace kalmir
