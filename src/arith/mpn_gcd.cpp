// Greatest common divisor: Lehmer's method on the leading 64 bits with
// Jebelean's exactness conditions, a division step where the operands differ
// in size or the leading bits cannot decide, and the binary method once both
// numbers fit a limb.
#include "arith/mpn.h"

namespace kalmir {

Limb GcdLimb(Limb a, Limb b) {
  if (a == 0) return b;
  if (b == 0) return a;
  int shift = TrailingZeros(a | b);
  a >>= TrailingZeros(a);
  for (;;) {
    b >>= TrailingZeros(b);
    if (a > b) {
      Limb t = a;
      a = b;
      b = t;
    }
    b -= a;
    if (b == 0) return a << shift;
  }
}

namespace {

// The 64 bits of x starting at bit `shift` (bits above the top limb are 0).
Limb BitsAt(const Limb* x, size_t n, size_t shift) {
  size_t li = shift / 64;
  int bo = int(shift % 64);
  Limb lo = li < n ? x[li] : 0;
  if (bo == 0) return lo;
  Limb hi = li + 1 < n ? x[li + 1] : 0;
  return (lo >> bo) | (hi << (64 - bo));
}

// The cofactors of one Lehmer round: X' = ux X + vx Y, Y' = uy X + vy Y.
struct Cofactors {
  int64_t ux, vx, uy, vy;
  int steps;
};

inline int64_t AbsI(int64_t v) { return v < 0 ? -v : v; }
inline int64_t Max(int64_t a, int64_t b) { return a > b ? a : b; }

// Euclid on the leading bits x >= y, keeping only steps whose quotients are
// certain to be those of the full numbers: with the truncation error bounded
// by the cofactors, each new remainder must stay at least the cofactors'
// size and below its predecessor by at least their change.
Cofactors LehmerRound(Limb x, Limb y) {
  int64_t u0 = 1, v0 = 0, u1 = 0, v1 = 1;
  int steps = 0;
  while (y != 0) {
    Limb q, r = x - y;
    if (r < y) {
      q = 1;
    } else if ((r -= y) < y) {
      q = 2;
    } else {
      q = x / y;
      r = x - q * y;
    }
    if (q >> 31) break;  // keeps the cofactors far from overflow
    int64_t u2 = u0 - int64_t(q) * u1, v2 = v0 - int64_t(q) * v1;
    int64_t size = Max(AbsI(u2), AbsI(v2));
    int64_t change = Max(AbsI(u2 - u1), AbsI(v2 - v1));
    if (r < Limb(size) || y - r < Limb(change)) break;
    x = y;
    y = r;
    u0 = u1;
    v0 = v1;
    u1 = u2;
    v1 = v2;
    ++steps;
  }
  return {u0, v0, u1, v1, steps};
}

// out = m1 * a - m2 * b, known to be non-negative, over n limbs.
inline __int128 Combine(Limb m1, Limb a, Limb m2, Limb b, __int128 carry) {
  return carry + __int128(DLimb(m1) * a) - __int128(DLimb(m2) * b);
}

// Applies a round's cofactors to X and Y in place (n limbs, Y zero-extended).
void ApplyCofactors(Limb* x, Limb* y, size_t n, const Cofactors& c) {
  // Cofactor signs alternate: one of (ux, vx) is >= 0 and the other <= 0, and
  // (uy, vy) the other way round.
  bool xPlus = c.ux >= 0 && c.vx <= 0;
  Limb mx1 = Limb(AbsI(xPlus ? c.ux : c.vx)), mx2 = Limb(AbsI(xPlus ? c.vx : c.ux));
  Limb my1 = Limb(AbsI(xPlus ? c.vy : c.uy)), my2 = Limb(AbsI(xPlus ? c.uy : c.vy));
  __int128 cx = 0, cy = 0;
  for (size_t i = 0; i < n; ++i) {
    Limb a = x[i], b = y[i];
    Limb p = xPlus ? a : b, m = xPlus ? b : a;  // X' = mx1 p - mx2 m; Y' = my1 m - my2 p
    cx = Combine(mx1, p, mx2, m, cx);
    cy = Combine(my1, m, my2, p, cy);
    x[i] = Limb(cx);
    y[i] = Limb(cy);
    cx >>= 64;
    cy >>= 64;
  }
}

}  // namespace

size_t MpnGcd(Limb* g, const Limb* a, size_t an, const Limb* b, size_t bn, Limb* scratch) {
  size_t n = an > bn ? an : bn;
  Limb* x = scratch;
  Limb* y = scratch + n;
  Limb* work = scratch + 2 * n;  // remainder, division scratch
  size_t xn = an, yn = bn;
  if (MpnCmp(a, an, b, bn) < 0) {
    const Limb* t = a;
    a = b;
    b = t;
    xn = bn;
    yn = an;
  }
  MpnCopy(x, a, xn);
  MpnCopy(y, b, yn);
  while (yn > 1) {
    Cofactors c{1, 0, 0, 1, 0};
    if (xn <= yn + 1) {
      size_t bits = 64 * (xn - 1) + size_t(64 - LeadingZeros(x[xn - 1]));
      size_t shift = bits - 64;
      c = LehmerRound(BitsAt(x, xn, shift), BitsAt(y, yn, shift));
    }
    if (c.steps > 0) {
      MpnZero(y + yn, xn - yn);
      ApplyCofactors(x, y, xn, c);  // X' > Y' >= 0
      yn = MpnNormSize(y, xn);
      xn = MpnNormSize(x, xn);
      continue;
    }
    // One division step: (X, Y) <- (Y, X mod Y).
    MpnDivQR(nullptr, work, x, xn, y, yn, work + n);
    Limb* r = work;
    MpnCopy(x, r, yn);
    xn = MpnNormSize(x, yn);
    Limb* t = x;
    x = y;
    y = t;
    size_t tn = xn;
    xn = yn;
    yn = tn;
  }
  if (yn == 0) {
    MpnCopy(g, x, xn);
    return xn;
  }
  g[0] = GcdLimb(y[0], MpnMod1(x, xn, y[0]));
  return 1;
}

}  // namespace kalmir
