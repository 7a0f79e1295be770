// The statements of the polynomials: `modulus = p` and coeff(P, n) = v.
#include <algorithm>

#include "arith/numeric.h"
#include "arith/poly_layout.h"
#include "funcs/arguments.h"
#include "funcs/poly_functions.h"
#include "funcs/primes.h"
#include "host/error.h"
#include "value/variables.h"

namespace kalmir {

using poly::Coefficients;
using poly::PolyBuffer;
using poly::Residues;

namespace {

bool IsPrimeBelow65536(const Interp& I, uint16_t p) {
  return p >= 2 && p <= 65521 && NextTablePrime(PrimeTables(I.mem), uint16_t(p - 1)) == p;
}

// Residue n of the modular polynomial in `work` (or of 0 when it holds 0)
// set from the integer v; nothing changes when v = 0 (mod p) lies beyond the
// degree. Returns false then.
bool SetResidue(ValueRef work, uint16_t p, uint16_t n, ValueRef v) {
  Residues r, value;
  if (work.isZero()) {
    r.p = p;
    r.n = 0;
  } else {
    poly::LoadResidues(work, r);
  }
  poly::IntegerResidues(v, p, value);
  uint32_t c = value.n != 0 ? value.c[0] : 0;
  if (n >= r.n) {
    if (c == 0) return false;
    if (n >= poly::kMaxCoefficients) Raise(ErrorCode::Overflow);
    for (size_t i = r.n; i < n; ++i) r.c[i] = 0;
    r.n = uint16_t(n + 1);
  }
  r.c[n] = c;
  poly::StoreResidues(r, work);
  return true;
}

// Coefficient n of the polynomial in `work` (or of 0) replaced by the number v.
void SetCoefficient(ValueRef work, uint16_t n, ValueRef v) {
  Coefficients c(work);
  PolyBuffer out;
  size_t count = std::max<size_t>(c.size(), size_t(n) + 1);
  for (size_t i = 0; i < count; ++i) {
    if (i == n) out.Append(v);
    else if (i < c.size()) out.Append(c[i]);
    else out.AppendZero();
  }
  out.StoreTo(work);
}

}  // namespace

void ModulusStatement(Interp& I) {
  Expect(I, tok::kEq);
  uint16_t p = EvalWord(I);
  if (p != 0 && !IsPrimeBelow65536(I, p)) Raise(ErrorCode::IllegalParameter);
  I.polyModulus = p;
}

// The result must fit the variable's capacity ("Overflow"): W words for a
// long variable, 540 for an extra-long one, none for a short one, which can
// only keep 0.
void CoeffAssignment(Interp& I) {
  if (!tok::isVariable(PeekItem(I))) Raise(ErrorCode::SyntaxError);
  VarLocation loc;
  ResolveVariableInto(I, loc);
  ExpectComma(I);
  uint16_t n = RequireWord(LastWordArgument(I));
  I.calc.Pop();
  Expect(I, tok::kEq);
  LoadLocation(I, loc);
  ValueRef work = TopValue(I);
  const uint16_t p = I.polyModulus;
  bool modular = work.type() == kTypeModPoly || (work.isZero() && p != 0);
  if (modular) {
    if (work.type() == kTypeModPoly && (work.len() == 0 || work.word(1) != p))
      Raise(ErrorCode::IllegalParameter);
  } else if (work.type() != kTypePoly && !work.isZero()) {
    Raise(ErrorCode::IllegalParameter);
  }
  EvalExpression(I);
  ValueRef v = TopValue(I);
  bool changed = true;
  if (modular) {
    changed = SetResidue(work, p, n, v);
  } else {
    if (!IsNumber(v)) Raise(ErrorCode::IllegalParameter);
    SetCoefficient(work, n, v);
  }
  if (changed) {
    if (work.len() > loc.capacity) Raise(ErrorCode::Overflow);
    StoreValue(I, loc, work);
  }
  I.calc.Pop();
  I.calc.Pop();
}

}  // namespace kalmir
