// gcd(, lcm( and modpow( when a polynomial takes part.
#include <bit>

#include "arith/numeric.h"
#include "arith/numeric_local.h"
#include "arith/poly.h"
#include "arith/poly_modular.h"
#include "arith/poly_number.h"

namespace kalmir {

using namespace poly;
using numeric::CopyValue;
using numeric::LocalValue;

namespace {

void ModularGcd(PolyArith& pa, ValueRef a, ValueRef b) {
  for (ValueRef v : {a, b}) {
    if (v.type() != kTypeModPoly && v.type() != kTypeInteger) Raise(ErrorCode::IllegalParameter);
    CheckModulus(pa.modulus, v);
  }
  Residues x, y, g;
  ModularOperand(pa.modulus, a, x);
  ModularOperand(pa.modulus, b, y);
  if (x.n == 0) return StoreResidues(y, a);
  if (y.n == 0) return StoreResidues(x, a);
  // A nonzero constant divides everything modulo the prime p, so the gcd is 1 without running
  // Euclid's algorithm.
  if (x.n == 1 || y.n == 1) {
    g.p = x.p;
    g.n = 1;
    g.c[0] = 1;
  } else {
    ModGcd(x, y, g);
  }
  StoreResidues(g, a);
}

void NumberGcd(PolyArith& pa, ValueRef a, ValueRef b) {
  for (ValueRef v : {a, b})
    if (v.type() != kTypePoly && !IsNumber(v)) Raise(ErrorCode::IllegalParameter);
  // x and y point into a and b, so the gcd is built in g and a is overwritten only by the final
  // store. If both are empty, g stays empty and is stored as the integer 0.
  Coefficients x(a), y(b);
  PolyBuffer g;
  if (x.empty() || y.empty()) {
    g.AppendAll(x.empty() ? y : x);
  } else if (x.size() == 1 || y.size() == 1) {
    LocalValue one;
    SetSmallInt(one.v(), 1);
    g.Append(one.v());
  } else {
    NumPolyGcd(pa.ar, x, y, g);
  }
  g.StoreTo(a);
}

// Left-to-right binary powering of A (already reduced modulo M) over the
// bits of the integer e > 0, each product replaced by its remainder.
void NumberPowMod(PolyArith& pa, ValueRef a, ValueRef e, ValueRef m) {
  LocalValue base;
  CopyValue(base.v(), a);
  size_t len = e.len();
  // Index of the highest set bit of e. a already holds the base, which accounts for that bit, so
  // the loop starts just below it. For e = 5 (binary 101) topBit is 2: bit 1 squares to a^2, bit 0
  // squares to a^4 and multiplies by the base to a^5.
  int topBit = 15 - std::countl_zero(e.word(len));
  for (size_t w = len; w >= 1; --w) {
    uint16_t bits = e.word(w);
    for (int bit = (w == len ? topBit : 16); bit-- > 0;) {
      if (a.isZero()) return;
      PolyOperator(pa, PolyOp::Mul, a, a);
      PolyOperator(pa, PolyOp::Mod, a, m);
      if ((bits >> bit) & 1) {
        PolyOperator(pa, PolyOp::Mul, a, base.v());
        PolyOperator(pa, PolyOp::Mod, a, m);
      }
    }
  }
}

}  // namespace

void PolyGcd(PolyArith& pa, ValueRef a, ValueRef b) {
  if (a.type() == kTypeModPoly || b.type() == kTypeModPoly) {
    if (a.type() == kTypePoly || b.type() == kTypePoly) Raise(ErrorCode::IllegalParameter);
    return ModularGcd(pa, a, b);
  }
  NumberGcd(pa, a, b);
}

void PolyLcm(PolyArith& pa, ValueRef a, ValueRef b) {
  // PolyGcd writes over its first operand, so it gets a copy and a stays whole for the product
  // below.
  LocalValue g;
  CopyValue(g.v(), a);
  PolyGcd(pa, g.v(), b);
  PolyOperator(pa, PolyOp::Mul, a, b);
  PolyOperator(pa, PolyOp::Idiv, a, g.v());
}

void PolyPowMod(PolyArith& pa, ValueRef a, ValueRef e, ValueRef m) {
  if (!e.isInteger() || e.negative()) Raise(ErrorCode::IllegalParameter);
  if (!a.isZero() && a.type() != m.type()) Raise(ErrorCode::IllegalParameter);
  PolyOperator(pa, PolyOp::Mod, a, m);
  // The reduction above comes first, so an error it raises is raised for e = 0 too. Testing e
  // before a makes 0 to the power 0 give 1.
  if (e.isZero()) return SetPolyOne(a, m);
  if (a.isZero()) return;
  if (m.type() == kTypeModPoly) {
    Residues x, mm, r;
    LoadResidues(a, x);
    LoadResidues(m, mm);
    ModPowMod(x, e.data(), e.len(), mm, r);
    return StoreResidues(r, a);
  }
  NumberPowMod(pa, a, e, m);
}

}  // namespace kalmir
