// Products and squares of plain numbers (integers and reals). The sign is
// the exclusive-or of the signs and the result is real when either operand
// is; a product of two reals carries 2P fraction words, of which the low P
// are dropped (truncation toward zero of the magnitude).
#include "arith/int_value.h"
#include "arith/integer.h"

namespace kalmir {

using namespace kernel;

namespace {

// Words to drop from a product: P when both factors are real.
inline size_t DroppedWords(const Arith& ar, uint16_t ha, uint16_t hb) {
  return (ha & hb & kRealBit) ? ar.prec.point : 0;
}

void StoreProduct128(ValueRef a, DLimb p, uint16_t bits, size_t drop) {
  if (drop >= 8) {
    a.setHeader(0);
    return;
  }
  StoreSmall128(a, drop == 0 ? p : p >> (16 * drop), bits);
}

// The general product, kept out of line so the small path needs no large frame.
[[gnu::noinline]] void MulLong(ValueRef a, ValueRef b, uint16_t bits, size_t drop) {
  Limb x[kBufLimbs], y[kBufLimbs], r[kProdLimbs];
  Limb scratch[MpnMulScratch(kMaxLimbs)];
  size_t nx = LoadMag(a, x), ny = LoadMag(b, y);
  if (nx >= ny) {
    MpnMul(r, x, nx, y, ny, scratch);
  } else {
    MpnMul(r, y, ny, x, nx, scratch);
  }
  StoreMag(a, r, nx + ny, bits, drop);
}

[[gnu::noinline]] void SquareLong(ValueRef a, uint16_t bits, size_t drop) {
  Limb x[kBufLimbs], r[kProdLimbs];
  Limb scratch[MpnMulScratch(kMaxLimbs)];
  size_t nx = LoadMag(a, x);
  MpnSqr(r, x, nx, scratch);
  StoreMag(a, r, 2 * nx, bits, drop);
}

}  // namespace

void IntMul(Arith& ar, ValueRef a, ValueRef b) {
  uint16_t ha = a.header(), hb = b.header();
  if (((ha | hb) & kNotPlainMask) != 0) Raise(ErrorCode::IllegalParameter);
  if (ha == 0 || hb == 0) return a.setHeader(0);
  uint16_t bits = uint16_t(((ha ^ hb) & kSignBit) | ((ha | hb) & kRealBit));
  size_t drop = DroppedWords(ar, ha, hb);
  unsigned la = ha & kLenMask, lb = hb & kLenMask;
  if (la <= 4 && lb <= 4) {
    DLimb p = DLimb(LoadSmall(a.data(), la)) * LoadSmall(b.data(), lb);
    return StoreProduct128(a, p, bits, drop);
  }
  if (la + lb > kMaxWords + 1) Raise(ErrorCode::Overflow);
  // x * x (two copies of one value, as an expression forms it) is a square,
  // which costs about two thirds of a product; unequal operands almost
  // always differ in their first words, so the test costs little.
  if (ha == hb && (a.data() == b.data() || std::memcmp(a.data(), b.data(), 2 * size_t(la)) == 0)) {
    return SquareLong(a, bits, drop);
  }
  MulLong(a, b, bits, drop);
}

void IntSquare(Arith& ar, ValueRef a) {
  uint16_t ha = a.header();
  if ((ha & kNotPlainMask) != 0) Raise(ErrorCode::IllegalParameter);
  if (ha == 0) return;
  uint16_t bits = ha & kRealBit;
  size_t drop = DroppedWords(ar, ha, ha);
  unsigned la = ha & kLenMask;
  if (la <= 4) {
    uint64_t x = LoadSmall(a.data(), la);
    return StoreProduct128(a, DLimb(x) * x, bits, drop);
  }
  if (2 * la > kMaxWords) Raise(ErrorCode::Overflow);
  SquareLong(a, bits, drop);
}

}  // namespace kalmir
