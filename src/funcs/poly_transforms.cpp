// diff(, monic(, polyconv( and modmul(.
#include "arith/numeric.h"
#include "arith/numeric_local.h"
#include "arith/poly.h"
#include "arith/poly_layout.h"
#include "arith/poly_modular.h"
#include "funcs/arguments.h"
#include "funcs/poly_functions.h"
#include "host/error.h"

namespace kalmir {

using numeric::CopyValue;
using numeric::LocalValue;
using poly::Coefficients;
using poly::PolyBuffer;
using poly::Residues;

namespace {

void RequireNotStringOrPacked(ValueRef v) {
  if (v.type() == kTypeString || v.type() == kTypePacked) Raise(ErrorCode::IllegalParameter);
}

// The coefficients of the polynomial v from degree `from` up, each changed
// in place by f(coefficient, degree), become v (trailing zeros dropped).
template <class F>
void MapCoefficients(ValueRef v, size_t from, F f) {
  Coefficients c(v);
  PolyBuffer out;
  // Starting at `from` shifts the degrees down: the result of degree i is stored as coefficient i
  // - from. v is overwritten only by StoreTo, after its last coefficient has been read.
  for (size_t i = from; i < c.size(); ++i) {
    ValueRef t = out.Next();
    CopyValue(t, c[i]);
    // The coefficient is changed before Commit, so the buffer takes it at its final size.
    f(t, i);
    out.Commit();
  }
  out.StoreTo(v);
}

// A modular polynomial's coefficients back as integers; "Overflow" above 540 words.
void ResiduesToPolynomial(ValueRef v) {
  Residues r;
  poly::LoadResidues(v, r);
  PolyBuffer out;
  for (size_t i = 0; i < r.n; ++i) {
    ValueRef c = out.Next();
    SetSmallInt(c, uint16_t(r.c[i]));
    out.Commit();
  }
  out.StoreTo(v);
}

// Integer coefficients to their least non-negative residues mod p.
void PolynomialToResidues(ValueRef v, uint16_t p) {
  Coefficients c(v);
  Residues r;
  r.p = p;
  r.n = uint16_t(c.size());
  for (size_t i = 0; i < c.size(); ++i) {
    Residues one;
    poly::IntegerResidues(c[i], p, one);  // an integer, else "Illegal parameter"
    // A residue of 0 comes back with n = 0, so c[0] is read only when n is not 0.
    r.c[i] = one.n != 0 ? one.c[0] : 0;
  }
  poly::StoreResidues(r, v);
}

}  // namespace

void DiffFunction(Interp& I) {
  I.calc.RequireFree(3);
  EvalLastArgument(I);
  ValueRef v = TopValue(I);
  RequireNotStringOrPacked(v);
  if (v.type() == kTypeModPoly) {
    Residues r, d;
    poly::LoadResidues(v, r);
    d.p = r.p;
    // With no coefficients, r.n - 1 would wrap to 65535 as a word.
    d.n = r.n > 0 ? uint16_t(r.n - 1) : 0;
    // The factor i is reduced first, as a degree may exceed p. For p = 7 the term 3x^9 gives 9 % 7
    // = 2 and 2 * 3 = 6, so 6x^8; a degree divisible by p gives 0.
    for (size_t i = 1; i < r.n; ++i) d.c[i - 1] = poly::MulMod(uint32_t(i % r.p), r.c[i], r.p);
    return poly::StoreResidues(d, v);
  }
  if (v.type() != kTypePoly) {
    if (!IsNumber(v)) Raise(ErrorCode::IllegalParameter);
    return SetZero(v);
  }
  LocalValue degree;
  // Degree 0 is left out, since a constant has derivative 0; 4x^3 becomes 12x^2.
  MapCoefficients(v, 1, [&](ValueRef t, size_t i) {
    SetSmallInt(degree.v(), uint16_t(i));
    NumMul(I.arith, t, degree.v());
  });
}

void MonicFunction(Interp& I) {
  EvalLastArgument(I);
  ValueRef v = TopValue(I);
  RequireNotStringOrPacked(v);
  if (v.isZero()) return;
  if (v.type() == kTypeModPoly) {
    Residues r;
    poly::LoadResidues(v, r);
    // Multiplying by the inverse of the top residue makes that residue 1: for p = 7 and a top of 3
    // the inverse is 5, and 15 % 7 = 1.
    if (r.n != 0) poly::ModScale(r, poly::InverseMod(r.c[r.n - 1], r.p));
    return poly::StoreResidues(r, v);
  }
  if (v.type() != kTypePoly) {
    if (!IsNumber(v)) Raise(ErrorCode::IllegalParameter);
    return SetSmallInt(v, 1);
  }
  Coefficients c(v);
  // A lone coefficient divided by itself is 1, so no division is needed.
  if (c.size() == 1) return SetPolyOne(v, v);
  LocalValue lead;
  CopyValue(lead.v(), c.top());
  MapCoefficients(v, 0, [&](ValueRef t, size_t) { NumRdiv(I.arith, t, lead.v()); });
}

void PolyconvFunction(Interp& I) {
  EvalLastArgument(I);
  ValueRef v = TopValue(I);
  if (v.isZero()) return;
  if (v.type() == kTypePoly) {
    // The current modulus fixes the direction: a plain polynomial needs a nonzero one to reduce
    // by, a modular one converts back only while it is 0.
    if (I.polyModulus == 0) Raise(ErrorCode::IllegalParameter);
    return PolynomialToResidues(v, I.polyModulus);
  }
  if (v.type() == kTypeModPoly) {
    if (I.polyModulus != 0) Raise(ErrorCode::IllegalParameter);
    return ResiduesToPolynomial(v);
  }
  Raise(ErrorCode::IllegalParameter);
}

// c_k = (sum over i of a_i b_(k-i) @ m) @ m, each product reduced first.
void ModmulFunction(Interp& I) {
  I.calc.RequireFree(6);
  auto [a, b, m] = ReadThreeArguments(I);
  for (ValueRef v : {a, b})
    if (v.type() != kTypePoly && !v.isZero()) Raise(ErrorCode::IllegalParameter);
  if (!m.isInteger() || m.negative()) Raise(ErrorCode::IllegalParameter);
  Coefficients x(a), y(b);
  PolyBuffer out;
  if (!x.empty() && !y.empty()) {
    LocalValue t;
    for (size_t k = 0; k + 1 < x.size() + y.size(); ++k) {
      ValueRef acc = out.Next();
      SetZero(acc);
      // The lower bound keeps k - i inside y. With 3 and 2 coefficients, k = 3 starts at i = 4 - 2
      // = 2 and uses y[1].
      for (size_t i = k + 1 > y.size() ? k + 1 - y.size() : 0; i <= k && i < x.size(); ++i) {
        CopyValue(t.v(), x[i]);
        NumMul(I.arith, t.v(), y[k - i]);
        NumMod(I.arith, t.v(), m);
        NumAdd(I.arith, acc, t.v());
      }
      // The sum of reduced products can still reach m or more, hence this second reduction.
      NumMod(I.arith, acc, m);
      out.Commit();
    }
  }
  // The product replaces the first argument, which remains as the result once the arguments are
  // dropped.
  out.StoreTo(a);
  DropArguments(I, 3);
}

}  // namespace kalmir
