// The operators on numbers of every kind. The pair of operand kinds picks the
// routine by the promotion rules: a complex operand makes the operation
// complex; otherwise a real makes it real (a rational operand is first made
// real); otherwise a rational makes it exact; two integers stay with the
// kernel.
#include "arith/numeric.h"

#include "arith/complex.h"
#include "arith/integer.h"
#include "arith/numeric_local.h"
#include "arith/power.h"
#include "arith/rational.h"
#include "arith/real.h"
#include "host/error.h"

namespace kalmir {

using numeric::LocalValue;

namespace {

// Kind bits of a pair: which kinds take part.
constexpr unsigned kHasReal = 1, kHasComplex = 2, kHasRational = 4;

unsigned KindOf(ValueRef v) {
  switch (v.type()) {
    case kTypeInteger: return 0;
    case kTypeReal: return kHasReal;
    case kTypeComplex: return kHasComplex;
    case kTypeRational: return kHasRational;
    default: Raise(ErrorCode::IllegalParameter);
  }
}

unsigned Kinds(ValueRef a, ValueRef b) { return KindOf(a) | KindOf(b); }

// A, and B (through a copy when it is a rational), made plain for a real
// operation.
ValueRef MakeOperandsReal(Arith& ar, ValueRef a, ValueRef b, LocalValue& copy) {
  if (a.type() == kTypeRational) RationalToReal(ar, a);
  if (b.type() != kTypeRational) return b;
  numeric::CopyValue(copy.v(), b);
  RationalToReal(ar, copy.v());
  return copy.v();
}

void Sum(Arith& ar, ValueRef a, ValueRef b, bool subtract) {
  unsigned k = Kinds(a, b);
  if (k & kHasComplex) return subtract ? CplxSub(ar, a, b) : CplxAdd(ar, a, b);
  if (k & kHasReal) {
    LocalValue t;
    ValueRef rb = MakeOperandsReal(ar, a, b, t);
    return subtract ? RealSub(ar, a, rb) : RealAdd(ar, a, rb);
  }
  if (k & kHasRational) return subtract ? RatSub(ar, a, b) : RatAdd(ar, a, b);
  subtract ? IntSub(ar, a, b) : IntAdd(ar, a, b);
}

// `/`, and `//` once a real or complex operand takes part.
void RealQuotient(Arith& ar, ValueRef a, ValueRef b, unsigned k) {
  if (k & kHasComplex) return CplxDiv(ar, a, b);
  LocalValue t;
  ValueRef rb = MakeOperandsReal(ar, a, b, t);
  RealDiv(ar, a, rb);
}

void DivMod(Arith& ar, ValueRef a, ValueRef b, bool remainder) {
  uint16_t ta = a.type(), tb = b.type();
  if (tb != kTypeInteger || (ta != kTypeInteger && ta != kTypeComplex))
    Raise(ErrorCode::IllegalParameter);
  if (ta == kTypeComplex) return CplxDivMod(ar, a, b, remainder);
  remainder ? IntMod(ar, a, b) : IntDivMod(ar, a, b);
}

}  // namespace

void NumAdd(Arith& ar, ValueRef a, ValueRef b) { Sum(ar, a, b, false); }
void NumSub(Arith& ar, ValueRef a, ValueRef b) { Sum(ar, a, b, true); }

void NumMul(Arith& ar, ValueRef a, ValueRef b) {
  unsigned k = Kinds(a, b);
  if (k & kHasComplex) return CplxMul(ar, a, b);
  if (k & kHasReal) {
    // An integer factor is not made real: the product already has P
    // fraction words.
    LocalValue t;
    ValueRef rb = MakeOperandsReal(ar, a, b, t);
    return IntMul(ar, a, rb);
  }
  if (k & kHasRational) return RatMul(ar, a, b);
  IntMul(ar, a, b);
}

void NumDiv(Arith& ar, ValueRef a, ValueRef b) { RealQuotient(ar, a, b, Kinds(a, b)); }

void NumRdiv(Arith& ar, ValueRef a, ValueRef b) {
  unsigned k = Kinds(a, b);
  if (k & (kHasReal | kHasComplex)) return RealQuotient(ar, a, b, k);
  RatDiv(ar, a, b);
}

void NumIdiv(Arith& ar, ValueRef a, ValueRef b) { DivMod(ar, a, b, false); }
void NumMod(Arith& ar, ValueRef a, ValueRef b) { DivMod(ar, a, b, true); }

void NumPow(Arith& ar, ValueRef a, ValueRef b) {
  KindOf(a);
  switch (b.type()) {
    case kTypeInteger:
      return IntPower(ar, a, b);
    case kTypeReal:
    case kTypeComplex:
      return RealExponentPower(ar, a, b);
    default:
      Raise(ErrorCode::IllegalParameter);  // a rational exponent among them
  }
}

}  // namespace kalmir
