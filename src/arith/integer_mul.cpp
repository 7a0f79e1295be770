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

// Whether a product of nu by nv limbs (nu >= nv) is formed directly in A's
// words: the operands are copies by then, the basecase kernel writes at any
// byte address, no words are dropped, and its whole limbs (zero ones above
// the result included) stay within the 540 words A has room for. This saves
// the copy of the product, which at these lengths costs a tenth of it.
inline bool FormedInPlace(size_t nu, size_t nv, size_t drop, size_t threshold) {
  return detail::gKernels.anyAddress && drop == 0 && nu > 3 && nv < threshold &&
         kWordsPerLimb * (nu + nv) <= kMaxWords;
}

// The header of a product formed in A's words over n limbs (the top one may
// be zero: at most one is, as both factors are normalised).
void FinishInPlace(ValueRef a, size_t n, uint16_t bits) {
  const uint8_t* top = a.data() + 8 * (n - 1);
  uint64_t hi = LoadLE(top, 8);
  size_t w = hi != 0 ? 4 * (n - 1) + WordsOf(hi) : 4 * (n - 2) + WordsOf(LoadLE(top - 8, 8));
  a.setHeader(uint16_t(bits | w));
}

// The general product, kept out of line so the small path needs no large frame.
// la and lb are the operands' lengths, checked by the caller (more than four
// words in one of them, at most 541 in all).
[[gnu::noinline]] void MulLong(ValueRef a, ValueRef b, unsigned la, unsigned lb, uint16_t bits,
                               size_t drop) {
  Limb x[kBufLimbs], y[kBufLimbs];
  size_t nx = LoadLimbs(a.data(), la, x), ny = LoadLimbs(b.data(), lb, y);
  const Limb* u = nx >= ny ? x : y;  // the longer
  const Limb* v = nx >= ny ? y : x;
  size_t nu = nx >= ny ? nx : ny, nv = nx >= ny ? ny : nx;
  if (FormedInPlace(nu, nv, drop, kKaratsubaThreshold)) {
    MpnMulBasecase(reinterpret_cast<Limb*>(a.data()), u, nu, v, nv);
    return FinishInPlace(a, nu + nv, bits);
  }
  Limb r[kProdLimbs];
  Limb scratch[MpnMulScratch(kMaxLimbs)];
  MpnMul(r, u, nu, v, nv, scratch);
  StoreMag(a, r, nu + nv, bits, drop);
}

// la: A's length, more than four words and at most 270 (checked by the caller).
[[gnu::noinline]] void SquareLong(ValueRef a, unsigned la, uint16_t bits, size_t drop) {
  Limb x[kBufLimbs];
  size_t nx = LoadLimbs(a.data(), la, x);
  if (FormedInPlace(nx, nx, drop, kKaratsubaSqrThreshold)) {
    MpnSqrBasecase(reinterpret_cast<Limb*>(a.data()), x, nx);
    return FinishInPlace(a, 2 * nx, bits);
  }
  Limb r[kProdLimbs];
  Limb scratch[MpnMulScratch(kMaxLimbs)];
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
  // which costs about two thirds of a product. Unequal operands almost
  // always differ in their first limb (both have more than four words
  // here), so that limb is compared before the rest.
  if (ha == hb && (a.data() == b.data() || (LoadLE(a.data(), 8) == LoadLE(b.data(), 8) &&
                                            std::memcmp(a.data(), b.data(), 2 * size_t(la)) == 0))) {
    return SquareLong(a, la, bits, drop);
  }
  MulLong(a, b, la, lb, bits, drop);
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
  SquareLong(a, la, bits, drop);
}

}  // namespace kalmir
