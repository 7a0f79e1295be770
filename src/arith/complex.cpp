// Complex sums, products and quotients over integer and real parts. Both
// operands are read into parts on the machine stack first, so A may be
// written at the end (and A and B may even be the same value).
#include "arith/complex.h"

#include "arith/integer.h"
#include "arith/numeric_local.h"
#include "arith/real.h"

namespace kalmir {

using numeric::CopyValue;
using numeric::LocalValue;

namespace {

struct Complex {
  LocalValue re, im;
};

// Any number as re + im i: a complex value's parts, or a plain number with
// the imaginary part 0 (a rational made real first).
void Load(Arith& ar, Complex& z, ValueRef v) {
  if (v.type() == kTypeComplex) {
    numeric::Parts p = numeric::PartsOf(v);
    CopyValue(z.re.v(), p.first);
    CopyValue(z.im.v(), p.second);
    if (!z.re.v().isPlain() || !z.im.v().isPlain()) Raise(ErrorCode::IllegalParameter);
    return;
  }
  CopyValue(z.re.v(), v);
  z.im.v().setHeader(0);
  if (v.type() == kTypeRational) RationalToReal(ar, z.re.v());
  if (!z.re.v().isPlain()) Raise(ErrorCode::IllegalParameter);
}

void Sum(Arith& ar, ValueRef a, ValueRef b, bool subtract) {
  ar.calc.RequireFree(2);
  Complex x, y;
  Load(ar, x, a);
  Load(ar, y, b);
  if (subtract) {
    PlainSub(ar, x.re.v(), y.re.v());
    PlainSub(ar, x.im.v(), y.im.v());
  } else {
    PlainAdd(ar, x.re.v(), y.re.v());
    PlainAdd(ar, x.im.v(), y.im.v());
  }
  MakeComplex(a, x.re.v(), x.im.v());
}

// dst := x * y for plain numbers.
void Product(Arith& ar, ValueRef dst, ValueRef x, ValueRef y) {
  CopyValue(dst, x);
  IntMul(ar, dst, y);
}

// Below 1 in magnitude: 0 or a real without integer words.
bool BelowOne(const Arith& ar, ValueRef v) {
  return v.isZero() || (v.isReal() && v.len() <= ar.prec.point);
}

// v times 65536^P as an integer: a real's magnitude read as an integer, an
// integer given P zero words ("Overflow" above 540 words).
void ScaleToInteger(const Arith& ar, ValueRef v) {
  if (v.isZero()) return;
  if (v.isReal()) return v.setHeader(uint16_t(v.header() & ~kRealBit));
  ShiftUpWords(v, ar.prec.point);
}

}  // namespace

void MakeComplex(ValueRef out, ValueRef re, ValueRef im) {
  if (im.isZero()) return CopyValue(out, re);
  numeric::StorePair(out, kTypeComplex, re, im);
}

void CplxAdd(Arith& ar, ValueRef a, ValueRef b) { Sum(ar, a, b, false); }
void CplxSub(Arith& ar, ValueRef a, ValueRef b) { Sum(ar, a, b, true); }

void CplxMul(Arith& ar, ValueRef a, ValueRef b) {
  ar.calc.RequireFree(4);
  Complex x, y;
  Load(ar, x, a);
  Load(ar, y, b);
  LocalValue re, im, t;
  Product(ar, re.v(), x.re.v(), y.re.v());
  Product(ar, t.v(), x.im.v(), y.im.v());
  PlainSub(ar, re.v(), t.v());
  Product(ar, im.v(), x.re.v(), y.im.v());
  Product(ar, t.v(), x.im.v(), y.re.v());
  PlainAdd(ar, im.v(), t.v());
  MakeComplex(a, re.v(), im.v());
}

void CplxDiv(Arith& ar, ValueRef a, ValueRef b) {
  ar.calc.RequireFree(4);
  Complex x, y;
  Load(ar, x, a);
  Load(ar, y, b);
  if (y.im.v().isZero()) {
    RealDiv(ar, x.re.v(), y.re.v());
    RealDiv(ar, x.im.v(), y.re.v());
    return MakeComplex(a, x.re.v(), x.im.v());
  }
  if (BelowOne(ar, y.re.v()) && BelowOne(ar, y.im.v())) {
    ScaleToInteger(ar, x.re.v());
    ScaleToInteger(ar, x.im.v());
    ScaleToInteger(ar, y.re.v());
    ScaleToInteger(ar, y.im.v());
  }
  LocalValue d, re, im, t;
  CopyValue(d.v(), y.re.v());
  IntSquare(ar, d.v());
  CopyValue(t.v(), y.im.v());
  IntSquare(ar, t.v());
  PlainAdd(ar, d.v(), t.v());
  Product(ar, re.v(), x.re.v(), y.re.v());
  Product(ar, t.v(), x.im.v(), y.im.v());
  PlainAdd(ar, re.v(), t.v());
  Product(ar, im.v(), x.im.v(), y.re.v());
  Product(ar, t.v(), x.re.v(), y.im.v());
  PlainSub(ar, im.v(), t.v());
  RealDiv(ar, re.v(), d.v());
  RealDiv(ar, im.v(), d.v());
  MakeComplex(a, re.v(), im.v());
}

void CplxDivMod(Arith& ar, ValueRef a, ValueRef b, bool remainder) {
  ar.calc.RequireFree(2);
  if (b.type() != kTypeInteger || a.type() != kTypeComplex) Raise(ErrorCode::IllegalParameter);
  Complex x;
  Load(ar, x, a);
  LocalValue divisor, rre, rim;
  CopyValue(divisor.v(), b);
  IntDivMod(ar, x.re.v(), divisor.v());
  CopyValue(rre.v(), ar.res);
  IntDivMod(ar, x.im.v(), divisor.v());
  CopyValue(rim.v(), ar.res);
  MakeComplex(ar.res, rre.v(), rim.v());
  if (remainder) return CopyValue(a, ar.res);
  MakeComplex(a, x.re.v(), x.im.v());
}

}  // namespace kalmir
