// Real sums and quotients, and the conversions of integers and rationals to
// reals. Products need nothing of their own: IntMul already gives a real with
// P fraction words for every mix of integer and real factors.
#include "arith/real.h"

#include "arith/int_value.h"
#include "arith/integer.h"
#include "arith/numeric_local.h"

namespace kalmir {

using namespace kernel;
using numeric::LocalValue;

namespace {

// Serves RealDiv once the shifted dividend or the divisor passes 4 words; both magnitudes are
// loaded into x and y before the quotient overwrites a.
[[gnu::noinline]] void DivLong(ValueRef a, ValueRef b, size_t shift, uint16_t bits) {
  Limb x[kBufLimbs], y[kBufLimbs], q[kBufLimbs];
  Limb scratch[MpnDivScratch(kMaxLimbs, kMaxLimbs)];
  size_t nx = MpnNormSize(x, numeric::LoadShifted(a, shift, x));
  size_t ny = LoadMag(b, y);
  // A dividend below the divisor truncates to zero, stored as a bare header without sign or real
  // bit. Past this test nx >= ny, so the length nx - ny + 1 cannot wrap.
  if (MpnCmp(x, nx, y, ny) < 0) return a.setHeader(0);
  MpnDivQR(q, nullptr, x, nx, y, ny, scratch);
  StoreMag(a, q, nx - ny + 1, bits);
}

// An integer operand of a real sum made real, in a's own slot.
void PromoteInPlace(Arith& ar, ValueRef v) {
  if (!(v.header() & kRealBit)) IntegerToReal(v, ar.prec.point);
}

void AddReal(Arith& ar, ValueRef a, ValueRef b, bool subtract) {
  if (!a.isPlain() || !b.isPlain()) Raise(ErrorCode::IllegalParameter);
  PromoteInPlace(ar, a);
  if (b.header() & kRealBit || b.isZero()) {
    return subtract ? IntSub(ar, a, b) : IntAdd(ar, a, b);
  }
  // b has to stay as it was, so an integer b is scaled in a local copy.
  LocalValue t;
  numeric::CopyValue(t.v(), b);
  IntegerToReal(t.v(), ar.prec.point);
  subtract ? IntSub(ar, a, t.v()) : IntAdd(ar, a, t.v());
}

}  // namespace

void ToReal(Arith& ar, ValueRef v) {
  switch (v.type()) {
    case kTypeInteger: return IntegerToReal(v, ar.prec.point);
    case kTypeReal: return;
    case kTypeRational: return RationalToReal(ar, v);
    default: Raise(ErrorCode::IllegalParameter);
  }
}

void RationalToReal(Arith& ar, ValueRef v) {
  ar.calc.RequireFree(1);
  numeric::Parts p = numeric::PartsOf(v);
  LocalValue den;
  numeric::CopyValue(den.v(), p.second);
  // The numerator moves within v's own slot, where source and target can overlap.
  std::memmove(v.bytes(), p.first.bytes(), p.first.sizeBytes());
  RealDiv(ar, v, den.v());
}

void RealAdd(Arith& ar, ValueRef a, ValueRef b) { AddReal(ar, a, b, false); }
void RealSub(Arith& ar, ValueRef a, ValueRef b) { AddReal(ar, a, b, true); }

void PlainAdd(Arith& ar, ValueRef a, ValueRef b) {
  if (((a.header() | b.header()) & kTypeMask) == 0) return IntAdd(ar, a, b);
  AddReal(ar, a, b, false);
}

void PlainSub(Arith& ar, ValueRef a, ValueRef b) {
  if (((a.header() | b.header()) & kTypeMask) == 0) return IntSub(ar, a, b);
  AddReal(ar, a, b, true);
}

void RealDiv(Arith& ar, ValueRef a, ValueRef b) {
  uint16_t ha = a.header(), hb = b.header();
  if (((ha | hb) & kNotPlainMask) != 0) Raise(ErrorCode::IllegalParameter);
  if (hb == 0) Raise(ErrorCode::DivisionByZero);
  numeric::CheckLength(a);
  numeric::CheckLength(b);
  // Cleared before the zero dividend returns, so 0 / b also leaves res at 0.
  ar.res.setHeader(0);
  if (ha == 0) return;
  uint16_t p = ar.prec.point;
  // Dividing two reals cancels their scale, so P words must be put back. With P = 4: integer by
  // integer shifts 4, integer by real 8, real by real 4, real by integer 0.
  size_t shift = ((ha & kRealBit) ? 0 : p) + ((hb & kRealBit) ? p : 0);
  unsigned la = ha & kLenMask, lb = hb & kLenMask;
  if (la + shift > kMaxWords) Raise(ErrorCode::Overflow);
  uint16_t bits = uint16_t(((ha ^ hb) & kSignBit) | kRealBit);
  // Fits one 64-bit division. With P = 2, 1 / 3 gives 2^32 / 3 = 1431655765, remainder dropped.
  if (la + shift <= 4 && lb <= 4) {
    uint64_t x = LoadSmall(a.data(), la) << (16 * shift);
    return StoreSmall(a, x / LoadSmall(b.data(), lb), bits);
  }
  DivLong(a, b, shift, bits);
}

}  // namespace kalmir
