// Signed addition, subtraction and comparison of integers (and of reals that
// share P: their magnitudes add the same way, the real bit travelling with
// the sign). Operands of up to four words, the common case in loops, stay in
// registers.
#include "arith/int_value.h"
#include "arith/integer.h"

namespace kalmir {

using namespace kernel;

namespace {

constexpr uint16_t kSignAndType = kSignBit | kRealBit;

// Copies b's data words into a and gives it header h (a may equal b).
void CopyWithHeader(ValueRef a, ValueRef b, uint16_t h) {
  if (b.len() > kMaxWords) Raise(ErrorCode::Overflow);
  std::memmove(a.data(), b.data(), 2 * size_t(b.len()));
  a.setHeader(h);
}

[[gnu::noinline]] void AddLong(ValueRef a, ValueRef b, uint16_t ha, uint16_t hb) {
  Limb x[kBufLimbs], y[kBufLimbs];
  size_t nx = LoadMag(a, x), ny = LoadMag(b, y);
  if (((ha ^ hb) & kSignBit) == 0) {
    const Limb* big = x;
    const Limb* small = y;
    size_t nb = nx, ns = ny;
    if (nb < ns) {
      big = y;
      small = x;
      nb = ny;
      ns = nx;
    }
    Limb r[kBufLimbs];
    r[nb] = MpnAdd(r, big, nb, small, ns);
    StoreMag(a, r, nb + 1, ha & kSignAndType);
    return;
  }
  int c = MpnCmp(x, nx, y, ny);
  if (c == 0) {
    a.setHeader(0);
  } else if (c > 0) {
    MpnSub(x, x, nx, y, ny);
    StoreMag(a, x, nx, ha & kSignAndType);
  } else {
    MpnSub(y, y, ny, x, nx);
    StoreMag(a, y, ny, hb & kSignAndType);
  }
}

// A + B where hb is B's header with the sign B is to be added with.
inline void AddSigned(ValueRef a, ValueRef b, uint16_t hb) {
  uint16_t ha = a.header();
  if (((ha | hb) & kNotPlainMask) != 0) Raise(ErrorCode::IllegalParameter);
  if (hb == 0) return;
  if (ha == 0) return CopyWithHeader(a, b, hb);
  unsigned la = ha & kLenMask, lb = hb & kLenMask;
  if (la > 4 || lb > 4) return AddLong(a, b, ha, hb);
  uint64_t x = LoadSmall(a.data(), la), y = LoadSmall(b.data(), lb);
  if (((ha ^ hb) & kSignBit) == 0) {
    uint64_t s = x + y;
    if (s >= x) return StoreSmall(a, s, ha & kSignAndType);
    StoreSmall128(a, (DLimb(1) << 64) | s, ha & kSignAndType);
  } else if (x > y) {
    StoreSmall(a, x - y, ha & kSignAndType);
  } else {
    StoreSmall(a, y - x, hb & kSignAndType);  // x == y gives the typeless zero
  }
}

// |A| + w for a nonzero A, growing by a word on carry-out.
void AddToMagnitude(ValueRef a, uint16_t w) {
  uint16_t h = a.header();
  unsigned len = h & kLenMask;
  uint32_t carry = w;
  for (unsigned i = 1; i <= len && carry != 0; ++i) {
    uint32_t s = uint32_t(a.word(i)) + carry;
    a.setWord(i, uint16_t(s));
    carry = s >> 16;
  }
  if (carry == 0) return;
  if (len >= kMaxWords) Raise(ErrorCode::Overflow);
  a.setWord(len + 1, 1);
  a.setHeader(uint16_t(h + 1));
}

// |A| - w for a nonzero A; when |A| < w the result is w - |A| with the sign
// flipped.
void SubFromMagnitude(ValueRef a, uint16_t w) {
  uint16_t h = a.header();
  unsigned len = h & kLenMask;
  if (len == 1 && a.word(1) <= w) {
    uint16_t m = uint16_t(w - a.word(1));
    if (m == 0) return a.setHeader(0);
    a.setWord(1, m);
    a.setHeader(uint16_t((h ^ kSignBit) & ~kLenMask) | 1);
    return;
  }
  uint32_t borrow = w;
  for (unsigned i = 1; i <= len && borrow != 0; ++i) {
    uint32_t x = a.word(i);
    a.setWord(i, uint16_t(x - borrow));
    borrow = x < borrow ? 1 : 0;
  }
  while (len > 0 && a.word(len) == 0) --len;
  a.setHeader(uint16_t((h & ~kLenMask) | len));
}

}  // namespace

void IntAdd(Arith&, ValueRef a, ValueRef b) { AddSigned(a, b, b.header()); }

void IntSub(Arith&, ValueRef a, ValueRef b) {
  uint16_t hb = b.header();
  AddSigned(a, b, hb == 0 ? 0 : uint16_t(hb ^ kSignBit));
}

int IntCompare(ValueRef a, ValueRef b) {
  uint16_t ha = a.header(), hb = b.header();
  if ((ha ^ hb) & kSignBit) return (ha & kSignBit) ? kCmpLess : kCmpGreater;
  int mag = 0;  // compare the magnitudes
  unsigned la = ha & kLenMask, lb = hb & kLenMask;
  if (la != lb) {
    mag = la > lb ? 1 : -1;
  } else {
    for (unsigned i = la; i >= 1; --i) {
      uint16_t x = a.word(i), y = b.word(i);
      if (x != y) {
        mag = x > y ? 1 : -1;
        break;
      }
    }
  }
  if (mag == 0) return kCmpEqual;
  if (ha & kSignBit) mag = -mag;
  return mag > 0 ? kCmpGreater : kCmpLess;
}

void AddWord(ValueRef a, uint16_t w) {
  uint16_t h = a.header();
  if (h & kNotPlainMask) Raise(ErrorCode::IllegalParameter);
  if (w == 0) return;
  if (h == 0) return SetSmallInt(a, w);
  if (h & kSignBit) return SubFromMagnitude(a, w);
  AddToMagnitude(a, w);
}

void SubWord(ValueRef a, uint16_t w) {
  uint16_t h = a.header();
  if (h & kNotPlainMask) Raise(ErrorCode::IllegalParameter);
  if (w == 0) return;
  if (h == 0) return SetSmallInt(a, w, true);
  if (h & kSignBit) return AddToMagnitude(a, w);
  SubFromMagnitude(a, w);
}

}  // namespace kalmir
