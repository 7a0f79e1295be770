// Ordering and equality of numbers of different kinds. The cross products
// and quotients are formed in limb buffers of twice the calculation limit,
// so a comparison always has an answer: nothing here can overflow.
#include "arith/int_value.h"
#include "arith/integer.h"
#include "arith/numeric.h"
#include "arith/numeric_local.h"

namespace kalmir {

using namespace kernel;

namespace {

constexpr size_t kWideLimbs = kProdLimbs + 2;

// A signed number of up to twice the calculation limit.
struct Wide {
  Limb d[kWideLimbs];
  size_t n = 0;
  bool negative = false;
};

// v (an integer or real magnitude) times 65536^shift.
void Load(Wide& w, ValueRef v, size_t shift = 0) {
  numeric::CheckLength(v);
  w.n = MpnNormSize(w.d, numeric::LoadShifted(v, shift, w.d));
  w.negative = v.negative();
}

// x * y for two integers.
void LoadProduct(Wide& w, ValueRef x, ValueRef y) {
  Limb a[kBufLimbs], b[kBufLimbs], scratch[MpnMulScratch(kMaxLimbs)];
  size_t na = LoadMag(x, a), nb = LoadMag(y, b);
  w.negative = x.negative() != y.negative();
  if (na == 0 || nb == 0) {
    w.n = 0;
    return;
  }
  if (na >= nb) {
    MpnMul(w.d, a, na, b, nb, scratch);
  } else {
    MpnMul(w.d, b, nb, a, na, scratch);
  }
  w.n = MpnNormSize(w.d, na + nb);
}

// The rational num/den divided out to a real with P fraction words,
// truncated toward zero: |num| 65536^P / den with num's sign.
void LoadQuotient(Wide& w, ValueRef rational, uint16_t point) {
  numeric::Parts p = numeric::PartsOf(rational);
  Wide x;
  Load(x, p.first, point);
  Limb den[kBufLimbs], scratch[MpnDivScratch(kWideLimbs, kMaxLimbs)];
  size_t nd = LoadMag(p.second, den);
  if (nd == 0) Raise(ErrorCode::DivisionByZero);
  w.negative = x.negative;
  if (MpnCmp(x.d, x.n, den, nd) < 0) {
    w.n = 0;
    return;
  }
  MpnDivQR(w.d, nullptr, x.d, x.n, den, nd, scratch);
  w.n = MpnNormSize(w.d, x.n - nd + 1);
}

int Compare(const Wide& x, const Wide& y) {
  bool xn = x.negative && x.n > 0, yn = y.negative && y.n > 0;
  if (xn != yn) return xn ? kCmpLess : kCmpGreater;
  int c = MpnCmp(x.d, x.n, y.d, y.n);
  if (xn) c = -c;
  return c == 0 ? kCmpEqual : (c > 0 ? kCmpGreater : kCmpLess);
}

// The value of a number of the ordered kinds, at the scale 65536^P for
// reals (integers are aligned up by P words to meet them).
void LoadScaled(Wide& w, Arith& ar, ValueRef v, bool realScale) {
  if (v.type() == kTypeRational) {
    // Divided out to a real, as real division does (which clears res).
    ar.res.setHeader(0);
    return LoadQuotient(w, v, ar.prec.point);
  }
  Load(w, v, realScale && !v.isReal() ? ar.prec.point : 0);
}

bool IsOrdered(uint16_t t) {
  return t == kTypeInteger || t == kTypeReal || t == kTypeRational;
}

bool SameWords(ValueRef a, ValueRef b) {
  return a.header() == b.header() && std::memcmp(a.data(), b.data(), 2 * size_t(a.len())) == 0;
}

}  // namespace

int NumCompare(Arith& ar, ValueRef a, ValueRef b) {
  uint16_t ta = a.type(), tb = b.type();
  if (!IsOrdered(ta) || !IsOrdered(tb)) Raise(ErrorCode::IllegalParameter);
  if (ta == tb && ta != kTypeRational) return IntCompare(a, b);
  Wide x, y;
  if (ta == kTypeReal || tb == kTypeReal) {
    LoadScaled(x, ar, a, true);
    LoadScaled(y, ar, b, true);
    return Compare(x, y);
  }
  // Rationals with integers or rationals: a/b against c/d as a d against c b.
  numeric::Parts pa{a, ValueRef()}, pb{b, ValueRef()};
  if (ta == kTypeRational) pa = numeric::PartsOf(a);
  if (tb == kTypeRational) pb = numeric::PartsOf(b);
  if (tb == kTypeRational) {
    LoadProduct(x, pa.first, pb.second);
  } else {
    Load(x, pa.first);
  }
  if (ta == kTypeRational) {
    LoadProduct(y, pb.first, pa.second);
  } else {
    Load(y, pb.first);
  }
  return Compare(x, y);
}

bool NumEqual(Arith& ar, ValueRef a, ValueRef b) {
  uint16_t ta = a.type(), tb = b.type();
  if (!IsNumber(a) || !IsNumber(b)) Raise(ErrorCode::IllegalParameter);
  if (ta == kTypeComplex && tb == kTypeComplex) {
    numeric::Parts pa = numeric::PartsOf(a), pb = numeric::PartsOf(b);
    return NumEqual(ar, pa.first, pb.first) && NumEqual(ar, pa.second, pb.second);
  }
  if (ta == tb) return SameWords(a, b);
  if (ta == kTypeComplex || tb == kTypeComplex) return false;
  if (a.isZero() || b.isZero()) return false;
  // An integer and a rational in normal form are never equal.
  if (ta != kTypeReal && tb != kTypeReal) return false;
  Wide x, y;
  LoadScaled(x, ar, a, true);
  LoadScaled(y, ar, b, true);
  return Compare(x, y) == kCmpEqual;
}

}  // namespace kalmir
