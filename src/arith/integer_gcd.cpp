// The greatest common divisor of two integers, never negative.
#include "arith/int_value.h"
#include "arith/integer.h"

namespace kalmir {

using namespace kernel;

namespace {

[[gnu::noinline]] void GcdLong(ValueRef a, ValueRef b) {
  Limb x[kBufLimbs], y[kBufLimbs], g[kBufLimbs];
  Limb scratch[MpnGcdScratch(kMaxLimbs, kMaxLimbs)];
  size_t nx = LoadMag(a, x), ny = LoadMag(b, y);
  // MpnGcd requires nonzero operands; Gcd has already returned for a zero A or B.
  size_t ng = MpnGcd(g, x, nx, y, ny, scratch);
  StoreMag(a, g, ng, 0);
}

}  // namespace

void Gcd(Arith&, ValueRef a, ValueRef b) {
  uint16_t ha = a.header(), hb = b.header();
  if (((ha | hb) & kTypeMask) != 0) Raise(ErrorCode::IllegalParameter);
  // When A is 0 too, the result is 0.
  if (hb == 0) return a.setHeader(ha & kLenMask);  // |A|
  if (ha == 0) {
    // Checked before the copy, since A has room for only 540 words.
    if (b.len() > kMaxWords) Raise(ErrorCode::Overflow);
    std::memmove(a.data(), b.data(), 2 * size_t(b.len()));
    return a.setHeader(hb & kLenMask);
  }
  unsigned la = ha & kLenMask, lb = hb & kLenMask;
  // Up to four words fit one limb, so -12 and 18 go to GcdLimb as 12 and 18, giving 6.
  if (la > 4 || lb > 4) return GcdLong(a, b);
  StoreSmall(a, GcdLimb(LoadSmall(a.data(), la), LoadSmall(b.data(), lb)), 0);
}

}  // namespace kalmir
