#include "funcs/variadic.h"

#include "arith/integer.h"
#include "arith/poly.h"
#include "funcs/arguments.h"
#include "host/error.h"
#include "value/compare.h"

namespace kalmir {

namespace {

using Combine = void (*)(Interp& I, ValueRef acc, ValueRef next);

// The first argument, a comma (at least two arguments are required), then
// each further argument combined into the first one's slot, until ")".
void ReadList(Interp& I, Combine combine) {
  EvalArgument(I);
  if (PeekItem(I) != tok::kComma) Raise(ErrorCode::SyntaxError);
  for (;;) {
    ++I.tp;
    EvalArgument(I);
    combine(I, SecondValue(I), TopValue(I));
    I.calc.Pop();
    uint8_t t = PeekItem(I);
    if (t == tok::kCloseParen) {
      ++I.tp;
      return;
    }
    if (t != tok::kComma) Raise(ErrorCode::SyntaxError);
  }
}

// On ties the earlier argument stays.
void KeepLarger(Interp& I, ValueRef acc, ValueRef next) {
  if (!(OrderingCode(I, acc, next) & (kCmpEqual | kCmpGreater))) next.copyTo(acc.bytes());
}
void KeepSmaller(Interp& I, ValueRef acc, ValueRef next) {
  if (!(OrderingCode(I, acc, next) & (kCmpEqual | kCmpLess))) next.copyTo(acc.bytes());
}

void RequireIntegerPair(ValueRef a, ValueRef b) {
  RequireInteger(a);
  RequireInteger(b);
}

// A polynomial argument makes the step polynomial (a number taking part
// becomes a constant polynomial).
bool PolynomialPair(ValueRef a, ValueRef b) { return IsPolynomialValue(a) || IsPolynomialValue(b); }

void GcdStep(Interp& I, ValueRef acc, ValueRef next) {
  if (PolynomialPair(acc, next)) {
    PolyArith pa{I.arith, I.polyModulus};
    return PolyGcd(pa, acc, next);
  }
  RequireIntegerPair(acc, next);
  Gcd(I.arith, acc, next);
}

// a (b \ gcd(a, b)), keeping the product of the signs.
void LcmStep(Interp& I, ValueRef acc, ValueRef next) {
  if (PolynomialPair(acc, next)) {
    PolyArith pa{I.arith, I.polyModulus};
    return PolyLcm(pa, acc, next);
  }
  RequireIntegerPair(acc, next);
  if (acc.isZero() || next.isZero()) {
    SetZero(acc);
    return;
  }
  I.calc.RequireFree(1);
  ValueRef g(I.mem.ds(I.calc.below(1)));
  acc.copyTo(g.bytes());
  Gcd(I.arith, g, next);
  IntDivMod(I.arith, next, g);
  IntMul(I.arith, acc, next);
}

}  // namespace

void MaxFunction(Interp& I) { ReadList(I, KeepLarger); }
void MinFunction(Interp& I) { ReadList(I, KeepSmaller); }
void GcdFunction(Interp& I) { ReadList(I, GcdStep); }

void LcmFunction(Interp& I) {
  I.calc.RequireFree(4);  // working slots, checked before the list is read
  ReadList(I, LcmStep);
}

}  // namespace kalmir
