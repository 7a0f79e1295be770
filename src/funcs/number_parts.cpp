#include "funcs/number_parts.h"

#include <array>

#include "arith/integer.h"
#include "arith/numeric.h"
#include "arith/transcendental.h"
#include "funcs/arguments.h"
#include "funcs/conversions.h"
#include "host/error.h"

namespace kalmir {

namespace {

// The argument, evaluated; numbers only.
ValueRef NumberArgument(Interp& I) {
  EvalLastArgument(I);
  ValueRef v = TopValue(I);
  RequireNumber(v);
  return v;
}

// The two sub-values of a complex value (real and imaginary part) or of a
// rational (numerator and denominator), copied out of it. A length that
// does not add up is "Overflow", as in the arithmetic.
struct PartCopies {
  std::array<uint8_t, 2 * kSlotWords> first, second;
  ValueRef a() { return ValueRef(first.data()); }
  ValueRef b() { return ValueRef(second.data()); }
  explicit PartCopies(ValueRef v) {
    ValueRef x(v.data());
    if (v.len() > kMaxWords || x.sizeWords() >= v.len() ||
        x.sizeWords() + x.next().sizeWords() > v.len())
      Raise(ErrorCode::Overflow);
    x.copyTo(first.data());
    x.next().copyTo(second.data());
  }
};

void ClearSign(ValueRef v) { v.setHeader(uint16_t(v.header() & ~kSignBit)); }

// absmax( and absadd( of a complex value: max(|a|, |b|) (|a| on a tie) or
// |a| + |b|; of any other number its abs(.
void ComplexAbsWith(Interp& I, bool sum) {
  ValueRef v = NumberArgument(I);
  if (v.type() != kTypeComplex) return AbsValue(I.arith, v);
  PartCopies z(v);
  ClearSign(z.a());
  ClearSign(z.b());
  if (sum) {
    PlainAdd(I.arith, z.a(), z.b());
    return z.a().copyTo(v.bytes());
  }
  bool bLarger = NumCompare(I.arith, z.a(), z.b()) == kCmpLess;
  (bLarger ? z.b() : z.a()).copyTo(v.bytes());
}

}  // namespace

void AbsFunction(Interp& I) {
  EvalLastArgument(I);
  AbsValue(I.arith, TopValue(I));
}

void SgnFunction(Interp& I) {
  ValueRef v = NumberArgument(I);
  if (v.type() == kTypeComplex) Raise(ErrorCode::IllegalParameter);
  bool negative = v.type() == kTypeRational ? Numerator(v).negative() : v.negative();
  SetSmallInt(v, v.isZero() ? 0 : 1, negative);
}

void ArgFunction(Interp& I) {
  EvalLastArgument(I);
  ArgValue(I.arith, TopValue(I));
}

void ReFunction(Interp& I) {
  ValueRef v = NumberArgument(I);
  if (v.type() != kTypeComplex) return;
  PartCopies z(v);
  z.a().copyTo(v.bytes());
}

void ImFunction(Interp& I) {
  ValueRef v = NumberArgument(I);
  if (v.type() != kTypeComplex) return SetZero(v);
  PartCopies z(v);
  z.b().copyTo(v.bytes());
}

void ConjFunction(Interp& I) {
  ValueRef v = NumberArgument(I);
  if (v.type() != kTypeComplex) return;
  PartCopies z(v);
  NegateValue(z.b());
  MakeComplex(v, z.a(), z.b());
}

void AbsmaxFunction(Interp& I) { ComplexAbsWith(I, false); }
void AbsaddFunction(Interp& I) { ComplexAbsWith(I, true); }

void NumFunction(Interp& I) {
  EvalLastArgument(I);
  ValueRef v = TopValue(I);
  if (v.type() == kTypeInteger) return;
  if (v.type() != kTypeRational) Raise(ErrorCode::IllegalParameter);
  PartCopies z(v);
  z.a().copyTo(v.bytes());
}

void DenFunction(Interp& I) {
  EvalLastArgument(I);
  ValueRef v = TopValue(I);
  if (v.type() == kTypeInteger) return SetSmallInt(v, 1);
  if (v.type() != kTypeRational) Raise(ErrorCode::IllegalParameter);
  PartCopies z(v);
  z.b().copyTo(v.bytes());
}

void CvrFunction(Interp& I) {
  EvalLastArgument(I);
  ValueRef v = TopValue(I);
  switch (v.type()) {
    case kTypeInteger:
    case kTypeReal:
      return;
    case kTypeRational:
      return RationalToReal(I.arith, v);
    default:
      Raise(ErrorCode::IllegalParameter);
  }
}

}  // namespace kalmir
