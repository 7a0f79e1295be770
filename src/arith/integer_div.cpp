// Euclidean division of integers: A = B q + r with 0 <= r < |B| for every
// sign combination; the quotient replaces A, the remainder goes to `res`.
#include "arith/int_value.h"
#include "arith/integer.h"

namespace kalmir {

using namespace kernel;

namespace {

// The quotient's sign: the exclusive-or of the operands' signs.
inline uint16_t QuotientSign(uint16_t ha, uint16_t hb) { return (ha ^ hb) & kSignBit; }

[[gnu::noinline]] void DivModLong(Arith& ar, ValueRef a, ValueRef b, uint16_t ha, uint16_t hb) {
  Limb x[kBufLimbs], y[kBufLimbs], q[kBufLimbs], r[kBufLimbs];
  Limb scratch[MpnDivScratch(kMaxLimbs, kMaxLimbs)];
  size_t nx = LoadMag(a, x), ny = LoadMag(b, y);
  size_t nq = 0, nr;
  if (MpnCmp(x, nx, y, ny) < 0) {
    MpnCopy(r, x, nx);
    nr = nx;
  } else {
    MpnDivQR(q, r, x, nx, y, ny, scratch);
    nq = nx - ny + 1;
    nr = ny;
  }
  nr = MpnNormSize(r, nr);
  if ((ha & kSignBit) && nr > 0) {  // Euclidean: q + 1 and |B| - r
    q[nq] = 0;
    MpnAdd1(q, q, nq + 1, 1);
    ++nq;
    MpnSub(r, y, ny, r, nr);
    nr = ny;
  }
  StoreMag(ar.res, r, nr, 0);
  StoreMag(a, q, nq, QuotientSign(ha, hb));
}

}  // namespace

void IntDivMod(Arith& ar, ValueRef a, ValueRef b) {
  uint16_t ha = a.header(), hb = b.header();
  if (((ha | hb) & kTypeMask) != 0) Raise(ErrorCode::MustBeIntegerForBackslash);
  if (hb == 0) Raise(ErrorCode::DivisionByZero);
  if (ha == 0) {
    ar.res.setHeader(0);
    return;
  }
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

}  // namespace kalmir
