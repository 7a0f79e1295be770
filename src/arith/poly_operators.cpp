// The operators on polynomials: which type pairs each operator takes, how a
// number operand becomes a constant polynomial of the other's kind, and
// where quotients, remainders and powers come from.
#include "arith/numeric.h"
#include "arith/numeric_local.h"
#include "arith/poly.h"
#include "arith/poly_modular.h"
#include "arith/poly_number.h"

namespace kalmir {

using namespace poly;

namespace {

// An exponent or a count: an integer 0..65535.
bool IsWord(ValueRef v) { return v.isZero() || v.header() == 1; }

// Working slots the division and the product may take.
constexpr int kDivisionSlots = 5;

void RequireModularOperand(ValueRef v) {
  if (v.type() != kTypeModPoly && v.type() != kTypeInteger) Raise(ErrorCode::IllegalParameter);
}

void ModularOperator(PolyArith& pa, PolyOp op, ValueRef a, ValueRef b) {
  RequireModularOperand(a);
  RequireModularOperand(b);
  CheckModulus(pa.modulus, a);
  CheckModulus(pa.modulus, b);
  bool polyA = a.type() == kTypeModPoly, polyB = b.type() == kTypeModPoly;
  Residues x, y, r;
  switch (op) {
    case PolyOp::Add:
    case PolyOp::Sub:
    case PolyOp::Mul:
      ModularOperand(pa.modulus, a, x);
      ModularOperand(pa.modulus, b, y);
      if (op == PolyOp::Add) ModAdd(x, y, r);
      else if (op == PolyOp::Sub) ModSub(x, y, r);
      else ModMul(x, y, r);
      return StoreResidues(r, a);
    case PolyOp::Div:
    case PolyOp::Rdiv:
      if (!polyA || polyB) Raise(ErrorCode::IllegalParameter);
      IntegerResidues(b, pa.modulus, y);
      if (y.n == 0) Raise(ErrorCode::DivisionByZero);
      LoadResidues(a, x);
      ModScale(x, InverseMod(y.c[0], x.p));
      return StoreResidues(x, a);
    case PolyOp::Idiv:
    case PolyOp::Mod: {
      if (!polyB) Raise(b.isZero() ? ErrorCode::DivisionByZero : ErrorCode::IllegalParameter);
      if (!polyA) {
        if (!a.isZero()) Raise(ErrorCode::IllegalParameter);
        return SetZero(pa.ar.res);
      }
      pa.ar.calc.RequireFree(kDivisionSlots);
      Residues q;
      LoadResidues(a, x);
      LoadResidues(b, y);
      if (y.n == 0) Raise(ErrorCode::DivisionByZero);  // only residues that are 0 mod p
      ModDivRem(x, y, &q, r);
      StoreResidues(r, pa.ar.res);
      return StoreResidues(op == PolyOp::Idiv ? q : r, a);
    }
    case PolyOp::Pow:
      if (!polyA || polyB || !IsWord(b)) Raise(ErrorCode::IllegalParameter);
      LoadResidues(a, x);
      ModPow(x, b.isZero() ? 0 : b.word(1), r);
      return StoreResidues(r, a);
  }
}

// `\` and `@` with a number polynomial on either side.
void NumberDivision(PolyArith& pa, PolyOp op, ValueRef a, ValueRef b) {
  Arith& ar = pa.ar;
  bool polyA = a.type() == kTypePoly, polyB = b.type() == kTypePoly;
  if (polyB && !polyA) {
    // A number divided by a polynomial: only 0, which gives 0.
    if (!a.isZero()) Raise(ErrorCode::IllegalParameter);
    return SetZero(ar.res);
  }
  Coefficients x(a);
  PolyBuffer q, r;
  if (polyB) {
    ar.calc.RequireFree(kDivisionSlots);
    Coefficients y(b);
    NumPolyDivRem(ar, x, y, op == PolyOp::Idiv ? &q : nullptr, r);
  } else {
    // Every coefficient by an integer; res gets the polynomial of the remainders.
    if (!b.isInteger()) Raise(ErrorCode::IllegalParameter);
    if (op == PolyOp::Idiv) NumPolyByNumber(ar, x, b, op, q, &r);
    else NumPolyByNumber(ar, x, b, op, r, nullptr);
  }
  r.StoreTo(ar.res);
  (op == PolyOp::Idiv ? q : r).StoreTo(a);
}

void NumberOperator(PolyArith& pa, PolyOp op, ValueRef a, ValueRef b) {
  Arith& ar = pa.ar;
  bool polyA = a.type() == kTypePoly, polyB = b.type() == kTypePoly;
  if ((!polyA && !IsNumber(a)) || (!polyB && !IsNumber(b))) Raise(ErrorCode::IllegalParameter);
  if (op == PolyOp::Idiv || op == PolyOp::Mod) return NumberDivision(pa, op, a, b);
  if (op == PolyOp::Pow) {
    if (!polyA || !IsWord(b)) Raise(ErrorCode::IllegalParameter);
    ar.calc.RequireFree(kDivisionSlots);
    return NumPolyPow(ar, a, b.isZero() ? 0 : b.word(1), a);
  }
  Coefficients x(a), y(b);
  PolyBuffer out;
  switch (op) {
    case PolyOp::Add:
    case PolyOp::Sub:
      NumPolyAdd(ar, x, y, op == PolyOp::Sub, out);
      break;
    case PolyOp::Mul:
      ar.calc.RequireFree(kDivisionSlots);
      NumPolyMul(ar, x, y, out);
      break;
    default:  // `/` and `//`: a polynomial by a number
      if (!polyA || polyB) Raise(ErrorCode::IllegalParameter);
      NumPolyByNumber(ar, x, b, op, out, nullptr);
      break;
  }
  out.StoreTo(a);
}

}  // namespace

void PolyOperator(PolyArith& pa, PolyOp op, ValueRef a, ValueRef b) {
  bool modA = a.type() == kTypeModPoly, modB = b.type() == kTypeModPoly;
  if (modA || modB) {
    if (a.type() == kTypePoly || b.type() == kTypePoly) Raise(ErrorCode::IllegalParameter);
    return ModularOperator(pa, op, a, b);
  }
  NumberOperator(pa, op, a, b);
}

void SetPolyOne(ValueRef out, ValueRef kind) {
  if (kind.type() == kTypeModPoly) {
    uint16_t p = kind.word(1);
    out.setWord(1, p);
    out.setWord(2, 1);
    return out.setHeader(kTypeModPoly | 2);
  }
  out.setWord(1, 1);
  out.setWord(2, 1);
  out.setWord(3, 1);
  out.setHeader(kTypePoly | 3);
}

}  // namespace kalmir
