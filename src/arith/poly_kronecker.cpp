// Integer polynomials multiplied by Kronecker substitution: each operand
// becomes the integer A(2^k), with k a multiple of 64 large enough that every
// product coefficient c satisfies |c| < 2^(k-1); the one kernel product
// A(2^k) * B(2^k) is then read back as signed (balanced) digits of k bits,
// which are exactly the coefficients of the product. The coefficients are
// those of the convolution; only the work differs.
#include <algorithm>
#include <bit>

#include "arith/mpn.h"
#include "arith/poly_number.h"

namespace kalmir::poly {

namespace {

struct Shape {
  size_t maxWords = 0;   // longest coefficient
  size_t maxBits = 0;    // bits of the largest magnitude
  size_t limbs = 0;      // limbs of all coefficients, one at least for each
};

Shape ShapeOf(const Coefficients& a) {
  Shape s;
  for (size_t i = 0; i < a.size(); ++i) {
    ValueRef c = a[i];
    size_t len = c.len();
    s.limbs += std::max<size_t>(1, LimbsForWords(len));
    if (len == 0) continue;
    s.maxWords = std::max(s.maxWords, len);
    size_t bits = 16 * (len - 1) + (16 - std::countl_zero(c.word(len)));
    s.maxBits = std::max(s.maxBits, bits);
  }
  return s;
}

// A(2^(64 L)) as a sign and a magnitude: the positive and the negative
// coefficients are laid into two numbers of slots of L limbs, and the second
// is subtracted from the first. Returns the normalised size; `neg` becomes
// the sign.
size_t Pack(const Coefficients& a, size_t slot, Limb* mag, Limb* other, bool& neg) {
  size_t n = a.size() * slot;
  MpnZero(mag, n);
  MpnZero(other, n);
  for (size_t i = 0; i < a.size(); ++i) {
    ValueRef c = a[i];
    if (c.isZero()) continue;
    LoadWords(c.data(), c.len(), (c.negative() ? other : mag) + i * slot);
  }
  neg = MpnCmpN(mag, other, n) < 0;
  if (neg) MpnSubN(mag, other, mag, n);
  else MpnSubN(mag, mag, other, n);
  return MpnNormSize(mag, n);
}

// The coefficient in one slot (L limbs, plus the carry from the slot below)
// as a signed digit: from 2^(64 L - 1) up it stands for digit - 2^(64 L),
// and one is carried into the next slot.
void AppendDigit(const Limb* slot, size_t L, bool& carry, bool negate, PolyBuffer& out) {
  Limb digit[kMaxWords / 4 + 4];
  MpnCopy(digit, slot, L);
  bool wrapped = carry && MpnAdd1(digit, digit, L, 1) != 0;
  bool negative = wrapped || (digit[L - 1] >> 63) != 0;
  if (negative && !wrapped) {
    // 2^(64 L) - digit
    for (size_t i = 0; i < L; ++i) digit[i] = ~digit[i];
    MpnAdd1(digit, digit, L, 1);
  }
  carry = negative;
  ValueRef c = out.Next();
  size_t words = wrapped ? 0 : StoreWords(digit, L, c.data());
  if (words > kMaxWords) Raise(ErrorCode::Overflow);
  c.setHeader(words == 0 ? 0 : uint16_t(words | ((negative != negate) ? kSignBit : 0)));
  out.Commit();
}

}  // namespace

bool KroneckerMul(const Coefficients& a, const Coefficients& b, PolyBuffer& out) {
  Shape sa = ShapeOf(a), sb = ShapeOf(b);
  // No coefficient product or partial sum can reach 540 words, so nothing
  // that the convolution would refuse can pass here.
  if (sa.maxWords + sb.maxWords > kMaxWords - 1) return false;
  size_t terms = std::min(a.size(), b.size());
  size_t bits = sa.maxBits + sb.maxBits + std::bit_width(terms) + 1;
  size_t L = (bits + 63) / 64;
  size_t na = a.size() * L, nb = b.size() * L;
  // Slots wider than the coefficients need: the convolution is cheaper.
  if (na + nb > 3 * (sa.limbs + sb.limbs) + 8) return false;

  // A square (the same coefficients on both sides) takes the kernel's squaring.
  bool same = a.size() == b.size() && a[0].bytes() == b[0].bytes();
  size_t prodLimbs = na + nb;
  Limb* pa = KernelScratch(2 * na + 2 * nb + prodLimbs + MpnMulScratch(std::max(na, nb)));
  Limb* pb = pa + na;
  Limb* t = pb + nb;  // 2 * na + ... : the other halves of the packings
  Limb* prod = t + na + nb;
  Limb* scratch = prod + prodLimbs;
  bool negA, negB = false;
  size_t sizeA = Pack(a, L, pa, t, negA);
  size_t sizeB = same ? sizeA : Pack(b, L, pb, t + na, negB);
  if (same) negB = negA;
  MpnZero(prod, prodLimbs);
  if (sizeA == 0 || sizeB == 0) {
    // zero coefficients only (a buffer not yet trimmed): the product is 0
  } else if (same) {
    MpnSqr(prod, pa, sizeA, scratch);
  } else if (sizeA >= sizeB) {
    MpnMul(prod, pa, sizeA, pb, sizeB, scratch);
  } else {
    MpnMul(prod, pb, sizeB, pa, sizeA, scratch);
  }
  bool negate = negA != negB;
  bool carry = false;
  size_t n = a.size() + b.size() - 1;
  for (size_t i = 0; i < n; ++i) AppendDigit(prod + i * L, L, carry, negate, out);
  return true;
}

}  // namespace kalmir::poly
