// Euclidean division of integers: A = B q + r with 0 <= r < |B| for every
// sign combination. IntDivMod puts the quotient in A and the remainder in
// `res`; IntMod puts the remainder in both and never forms the quotient.
#include "arith/int_value.h"
#include "arith/integer.h"

namespace kalmir {

using namespace kernel;

namespace {

// The quotient's sign: the exclusive-or of the operands' signs.
inline uint16_t QuotientSign(uint16_t ha, uint16_t hb) { return (ha ^ hb) & kSignBit; }

// The checks both entries make, in this order. Returns false when A is 0
// (quotient and remainder 0, `res` already cleared).
inline bool CheckDivision(Arith& ar, uint16_t ha, uint16_t hb) {
  if (((ha | hb) & kTypeMask) != 0) Raise(ErrorCode::MustBeIntegerForBackslash);
  if (hb == 0) Raise(ErrorCode::DivisionByZero);
  if (ha == 0) {
    ar.res.setHeader(0);
    return false;
  }
  return true;
}

// The magnitudes of a long division: |A| = |B| q + r, then made Euclidean.
struct LongDivision {
  Limb x[kBufLimbs], y[kBufLimbs], r[kBufLimbs];
  size_t nx, ny, nr;

  LongDivision(ValueRef a, ValueRef b) : nx(LoadMag(a, x)), ny(LoadMag(b, y)) {}

  // Divides, writing the quotient (nq limbs) to q unless q is null.
  void Divide(Limb* q, size_t& nq) {
    Limb scratch[MpnDivScratch(kMaxLimbs, kMaxLimbs)];
    nq = 0;
    if (MpnCmp(x, nx, y, ny) < 0) {
      MpnCopy(r, x, nx);
      nr = nx;
    } else {
      MpnDivQR(q, r, x, nx, y, ny, scratch);
      nq = nx - ny + 1;
      nr = ny;
    }
    nr = MpnNormSize(r, nr);
  }
  // A negative dividend with a remainder: r becomes |B| - r (the quotient
  // grows by one).
  bool MakeEuclidean(bool negative) {
    if (!negative || nr == 0) return false;
    MpnSub(r, y, ny, r, nr);
    nr = ny;
    return true;
  }
};

[[gnu::noinline]] void DivModLong(Arith& ar, ValueRef a, ValueRef b, uint16_t ha, uint16_t hb) {
  LongDivision d(a, b);
  Limb q[kBufLimbs];
  size_t nq;
  d.Divide(q, nq);
  if (d.MakeEuclidean(ha & kSignBit)) {
    q[nq] = 0;
    MpnAdd1(q, q, nq + 1, 1);
    ++nq;
  }
  StoreMag(ar.res, d.r, d.nr, 0);
  StoreMag(a, q, nq, QuotientSign(ha, hb));
}

[[gnu::noinline]] void ModLong(Arith& ar, ValueRef a, ValueRef b, uint16_t ha) {
  LongDivision d(a, b);
  size_t nq;
  d.Divide(nullptr, nq);
  d.MakeEuclidean(ha & kSignBit);
  StoreMag(ar.res, d.r, d.nr, 0);
  StoreMag(a, d.r, d.nr, 0);
}

}  // namespace

void IntDivMod(Arith& ar, ValueRef a, ValueRef b) {
  uint16_t ha = a.header(), hb = b.header();
  if (!CheckDivision(ar, ha, hb)) return;
  unsigned la = ha & kLenMask, lb = hb & kLenMask;
  if (la > 4 || lb > 4) return DivModLong(ar, a, b, ha, hb);
  uint64_t x = LoadSmall(a.data(), la), y = LoadSmall(b.data(), lb);
  uint64_t q = x / y, r = x % y;
  if ((ha & kSignBit) && r != 0) {
    ++q;
    r = y - r;
  }
  StoreSmall(ar.res, r, 0);
  StoreSmall(a, q, QuotientSign(ha, hb));
}

void IntMod(Arith& ar, ValueRef a, ValueRef b) {
  uint16_t ha = a.header(), hb = b.header();
  if (!CheckDivision(ar, ha, hb)) return;
  unsigned la = ha & kLenMask, lb = hb & kLenMask;
  if (la > 4 || lb > 4) return ModLong(ar, a, b, ha);
  uint64_t x = LoadSmall(a.data(), la), y = LoadSmall(b.data(), lb);
  uint64_t r = x % y;
  if ((ha & kSignBit) && r != 0) r = y - r;
  StoreSmall(ar.res, r, 0);
  StoreSmall(a, r, 0);
}

}  // namespace kalmir
