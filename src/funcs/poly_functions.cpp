#include "funcs/poly_functions.h"

#include "arith/numeric.h"
#include "arith/numeric_local.h"
#include "arith/poly.h"
#include "arith/poly_layout.h"
#include "funcs/arguments.h"
#include "host/error.h"
#include "value/operators.h"

namespace kalmir {

using numeric::CopyValue;
using numeric::LocalValue;

namespace {

// The residue of degree d of a modular polynomial, 0 beyond its degree.
uint16_t ResidueAt(ValueRef v, size_t d) {
  return d + 1 < v.len() ? v.word(2 + d) : 0;
}

// lcoeff( and ccoeff(: the coefficient of the top or of degree 0.
void CoefficientFunction(Interp& I, bool top) {
  EvalLastArgument(I);
  ValueRef v = TopValue(I);
  if (v.type() == kTypePoly) {
    poly::Coefficients c(v);
    if (c.empty()) Raise(ErrorCode::IllegalParameter);
    return CopyValue(v, top ? c.top() : c[0]);
  }
  if (v.type() == kTypeModPoly) {
    size_t n = PolyCoefficientCount(v);
    return SetSmallInt(v, n == 0 ? 0 : ResidueAt(v, top ? n - 1 : 0));
  }
  if (!v.isZero()) Raise(ErrorCode::IllegalParameter);
}

}  // namespace

// The result is built in the working slot pushed first, one argument at a
// time below it, so that poly( may be nested in its own arguments.
void PolyFunction(Interp& I) {
  if (PeekItem(I) == tok::kCloseParen) Raise(ErrorCode::IllegalParameter);
  const uint16_t p = I.polyModulus;
  ValueRef work = PushSlot(I);
  size_t words = 1, count = 0;          // the count word (or p), then the coefficients
  size_t lastWords = 1, lastCount = 0;  // up to the last nonzero coefficient
  for (;;) {
    EvalArgument(I);
    ValueRef c = TopValue(I);
    bool nonzero;
    if (p == 0) {
      if (!IsNumber(c)) Raise(ErrorCode::IllegalParameter);
      if (words + c.sizeWords() > kMaxWords) Raise(ErrorCode::Overflow);
      c.copyTo(work.data() + 2 * words);
      words += c.sizeWords();
      nonzero = !c.isZero();
    } else {
      poly::Residues r;
      poly::IntegerResidues(c, p, r);
      if (words + 1 > kMaxWords) Raise(ErrorCode::Overflow);
      work.setWord(1 + words, uint16_t(r.n != 0 ? r.c[0] : 0));
      ++words;
      nonzero = r.n != 0;
    }
    ++count;
    if (nonzero) lastWords = words, lastCount = count;
    I.calc.Pop();
    uint8_t t = PeekItem(I);
    ++I.tp;
    if (t == tok::kCloseParen) break;
    if (t != tok::kComma) {
      --I.tp;
      Raise(ErrorCode::SyntaxError);
    }
  }
  if (lastCount == 0) return SetZero(work);
  work.setWord(1, p == 0 ? uint16_t(lastCount) : p);
  work.setHeader(uint16_t((p == 0 ? kTypePoly : kTypeModPoly) | lastWords));
}

void CoeffFunction(Interp& I) {
  EvalArgument(I);
  ExpectComma(I);
  WordResult n = LastWordArgument(I);
  ValueRef v = SecondValue(I);
  uint16_t d = RequireWord(n);
  if (v.type() == kTypePoly) {
    poly::Coefficients c(v);
    if (d < c.size()) CopyValue(v, c[d]);
    else SetZero(v);
  } else if (v.type() == kTypeModPoly) {
    SetSmallInt(v, ResidueAt(v, d));
  } else if (!v.isZero()) {
    Raise(ErrorCode::IllegalParameter);
  }
  DropArguments(I, 2);
}

void DegFunction(Interp& I) {
  EvalLastArgument(I);
  ValueRef v = TopValue(I);
  if (v.isZero()) return SetSmallInt(v, 1, true);
  if (IsPolynomial(v)) return SetSmallInt(v, uint16_t(PolyCoefficientCount(v) - 1));
  if (!IsNumber(v)) Raise(ErrorCode::IllegalParameter);
  SetZero(v);
}

void LcoeffFunction(Interp& I) { CoefficientFunction(I, true); }
void CcoeffFunction(Interp& I) { CoefficientFunction(I, false); }

void PolyValueAt(Interp& I, ValueRef p, ValueRef x) {
  if (p.type() == kTypeModPoly) {
    if (!x.isInteger()) Raise(ErrorCode::IllegalParameter);
    poly::Residues r, at;
    poly::LoadResidues(p, r);
    poly::IntegerResidues(x, r.p, at);
    uint32_t v = 0, xr = at.n != 0 ? at.c[0] : 0;
    for (size_t d = r.n; d-- > 0;) v = (v * xr + r.c[d]) % r.p;
    return SetSmallInt(p, uint16_t(v));
  }
  if (p.type() != kTypePoly && !p.isZero()) Raise(ErrorCode::IllegalParameter);
  if (!IsNumber(x) && x.type() != kTypePoly) Raise(ErrorCode::IllegalParameter);
  // r <- r * x + c_i from the top coefficient down, with the operators.
  poly::Coefficients c(p);
  LocalValue r;
  SetZero(r.v());
  for (size_t d = c.size(); d-- > 0;) {
    ApplyArithmetic(I, tok::kMul, r.v(), x);
    ApplyArithmetic(I, tok::kPlus, r.v(), c[d]);
  }
  CopyValue(p, r.v());
}

}  // namespace kalmir
