// Greatest common divisor: Lehmer's method on the leading 64 bits with
// Jebelean's exactness conditions (two rounds to one pass over the numbers
// where the second is certain), a division step where the operands differ
// in size or the leading bits cannot decide, and the binary method once both
// numbers fit two limbs. The binary steps choose with conditional moves, not
// branches: which operand is the larger is a coin toss the branch predictor
// loses half the time.
#include <utility>

#include "arith/mpn.h"

namespace kalmir {

namespace {

// gcd of two odd limbs: |a - b| with its twos shifted out replaces the larger
// (-t has the trailing zeros of t, so they are counted before the choice).
inline Limb GcdOddLimbs(Limb a, Limb b) {
  while (a != b) {
    Limb t = a - b, s = b - a;
    int c = TrailingZeros(t);
    bool less = a < b;
    b = less ? a : b;
    a = less ? s : t;
    a >>= c;
  }
  return a;
}

inline int TrailingZeros2(Limb lo, Limb hi) { return lo != 0 ? TrailingZeros(lo) : 64 + TrailingZeros(hi); }

inline DLimb ShiftDown(DLimb x, int c) { return c >= 128 ? 0 : x >> c; }

}  // namespace

Limb GcdLimb(Limb a, Limb b) {
  if (a == 0) return b;
  if (b == 0) return a;
  int shift = TrailingZeros(a | b);
  return GcdOddLimbs(a >> TrailingZeros(a), b >> TrailingZeros(b)) << shift;
}

DLimb GcdOddTwoLimbsPortable(Limb u0, Limb u1, Limb v0, Limb v1) {
  DLimb u = (DLimb(u1) << 64) | u0, v = (DLimb(v1) << 64) | v0;
  while (Limb((u | v) >> 64) != 0) {
    if (u == v) return u;
    DLimb t = u - v;
    bool less = u < v;
    v = less ? u : v;
    t = less ? -t : t;
    u = t >> TrailingZeros2(Limb(t), Limb(t >> 64));
  }
  return GcdOddLimbs(Limb(u), Limb(v));
}

namespace {

// gcd of two numbers of at most two limbs: the common twos apart, then the
// binary method on the odd parts.
DLimb GcdTwoLimbs(DLimb a, DLimb b) {
  if (a == 0) return b;
  if (b == 0) return a;
  DLimb ab = a | b;
  int shift = TrailingZeros2(Limb(ab), Limb(ab >> 64));
  a = ShiftDown(a, TrailingZeros2(Limb(a), Limb(a >> 64)));
  b = ShiftDown(b, TrailingZeros2(Limb(b), Limb(b >> 64)));
  return MpnGcdOddTwoLimbs(Limb(a), Limb(a >> 64), Limb(b), Limb(b >> 64)) << shift;
}

}  // namespace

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

// The cofactors of Lehmer steps, as magnitudes: the signs alternate with
// the number of steps, so after an even number X' = a0 X - b0 Y and
// Y' = b1 Y - a1 X, after an odd number X' = b0 Y - a0 X and Y' = a1 X - b1 Y.
// The matrix of two rounds in a row is the product of their matrices, with
// the sum of their steps (the sign patterns agree, so nothing cancels).
struct Cofactors {
  Limb a0 = 1, b0 = 0, a1 = 0, b1 = 1;
  int steps = 0;
};

// Euclid on the leading bits x >= y, keeping only steps whose quotients are
// certain to be those of the full numbers: with the truncation error bounded
// by the cofactors, each new remainder must stay at least the cofactors'
// size and below its predecessor by at least their change (Jebelean's
// conditions). For x >= y the Y cofactor is the larger, and consecutive
// ones have opposite signs, so the size is b2 and the change b2 + b1. The
// conditions keep the cofactors near 2^32; the quotient bound keeps their
// products far from overflow.
Cofactors LehmerRound(Limb x, Limb y) {
  Cofactors c;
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
    if (q >> 31) break;
    Limb a2 = c.a0 + q * c.a1, b2 = c.b0 + q * c.b1;
    if (r < b2 || y - r < b2 + c.b1) break;
    x = y;
    y = r;
    c.a0 = c.a1;
    c.b0 = c.b1;
    c.a1 = a2;
    c.b1 = b2;
    ++c.steps;
  }
  return c;
}

// X' and Y' from X and Y (n limbs each, Y zero-extended) by the multiply-
// accumulate kernels; X' and Y' may be the areas nx and ny but not x or y.
// Both results are below X, so the top limbs of the products cancel.
void ApplyCofactors(Limb* nx, Limb* ny, const Limb* x, const Limb* y, size_t n,
                    const Cofactors& c) {
  bool even = c.steps % 2 == 0;
  const Limb* p = even ? x : y;  // X' = m1 p - m2 m; Y' = m3 m - m4 p
  const Limb* m = even ? y : x;
  MpnMul1(nx, p, n, even ? c.a0 : c.b0);
  MpnSubMul1(nx, m, n, even ? c.b0 : c.a0);
  MpnMul1(ny, m, n, even ? c.b1 : c.a1);
  MpnSubMul1(ny, p, n, even ? c.a1 : c.b1);
}

// The matrix of round c followed by round d, or false when an entry would
// not fit a limb.
bool Compose(const Cofactors& d, const Cofactors& c, Cofactors& out) {
  DLimb e[4] = {DLimb(d.a0) * c.a0 + DLimb(d.b0) * c.a1, DLimb(d.a0) * c.b0 + DLimb(d.b0) * c.b1,
                DLimb(d.a1) * c.a0 + DLimb(d.b1) * c.a1, DLimb(d.a1) * c.b0 + DLimb(d.b1) * c.b1};
  for (DLimb v : e) {
    if (v >> 64) return false;
  }
  out = {Limb(e[0]), Limb(e[1]), Limb(e[2]), Limb(e[3]), c.steps + d.steps};
  return true;
}

// Leading 64 bits of x and y (xn limbs, y zero-extended) at x's top.
void LeadingBits(const Limb* x, const Limb* y, size_t xn, Limb& wx, Limb& wy) {
  size_t bits = 64 * (xn - 1) + size_t(64 - LeadingZeros(x[xn - 1]));
  size_t shift = bits - 64;
  wx = BitsAt(x, xn, shift);
  wy = BitsAt(y, xn, shift);
}

// One round, and where it is certain a second on its results, as one
// matrix. The second round needs the leading 64 bits of X' and Y': they are
// formed from the top four limbs of X and Y, whose lower k limbs change the
// result by less than max(a, b) B^k <= 2^32 B^k (Jebelean's conditions keep
// the cofactors below 2^32). Unless the lowest limb of the four-limb result
// lies within 2^34 of a limb boundary, the limbs above it are exactly those
// of X' and Y' above limb k + 1.
Cofactors LehmerRounds(const Limb* x, const Limb* y, size_t xn) {
  Limb wx, wy;
  LeadingBits(x, y, xn, wx, wy);
  Cofactors c = LehmerRound(wx, wy);
  if (c.steps == 0) return c;
  // The top limbs with a zero limb above (the prefix of X' may pass them
  // by the error), and their images.
  constexpr size_t kTop = 4;
  size_t k = xn > kTop ? xn - kTop : 0, tn = xn - k;
  Limb tx[kTop + 1], ty[kTop + 1], px[kTop + 1], py[kTop + 1];
  MpnCopy(tx, x + k, tn);
  MpnCopy(ty, y + k, tn);
  tx[tn] = ty[tn] = 0;
  ApplyCofactors(px, py, tx, ty, tn + 1, c);
  constexpr Limb kNear = Limb(1) << 34;
  size_t from = 0;  // the first exact limb
  if (k > 0) {
    if (px[0] < kNear || px[0] > ~kNear || py[0] < kNear || py[0] > ~kNear) return c;
    from = 1;
  }
  size_t pn = MpnNormSize(px + from, tn + 1 - from);
  if (pn == 0 || MpnCmp(px + from, pn, py + from, MpnNormSize(py + from, tn + 1 - from)) <= 0) {
    return c;
  }
  if (64 * (pn - 1) + size_t(64 - LeadingZeros(px[from + pn - 1])) < 64) return c;
  LeadingBits(px + from, py + from, pn, wx, wy);
  Cofactors d = LehmerRound(wx, wy);
  Cofactors both;
  if (d.steps == 0 || !Compose(d, c, both)) return c;
  return both;
}

}  // namespace

size_t MpnGcd(Limb* g, const Limb* a, size_t an, const Limb* b, size_t bn, Limb* scratch) {
  size_t n = an > bn ? an : bn;
  // X and Y, and the areas the next X and Y are written to.
  Limb* x = scratch;
  Limb* y = scratch + n;
  Limb* nx = scratch + 2 * n;
  Limb* ny = scratch + 3 * n;
  Limb* work = scratch + 4 * n;  // division scratch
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
  // One division step: (X, Y) <- (Y, X mod Y).
  auto divisionStep = [&] {
    MpnDivQR(nullptr, nx, x, xn, y, yn, work);
    size_t rn = MpnNormSize(nx, yn);
    Limb* t = x;
    x = y;
    y = nx;
    nx = t;
    xn = yn;
    yn = rn;
  };
  while (yn > 2) {
    Cofactors c;
    if (xn <= yn + 1) {
      MpnZero(y + yn, xn - yn);
      c = LehmerRounds(x, y, xn);
    }
    if (c.steps == 0) {
      divisionStep();
      continue;
    }
    ApplyCofactors(nx, ny, x, y, xn, c);  // X' > Y' >= 0
    std::swap(x, nx);
    std::swap(y, ny);
    yn = MpnNormSize(y, xn);
    xn = MpnNormSize(x, xn);
  }
  if (yn == 0) {
    MpnCopy(g, x, xn);
    return xn;
  }
  if (yn == 1) {
    g[0] = GcdLimb(y[0], MpnMod1(x, xn, y[0]));
    return 1;
  }
  if (xn > 2) divisionStep();
  auto two = [](const Limb* v, size_t vn) {
    return vn == 0 ? DLimb(0) : vn == 1 ? DLimb(v[0]) : (DLimb(v[1]) << 64) | v[0];
  };
  DLimb d = GcdTwoLimbs(two(x, xn), two(y, yn));
  g[0] = Limb(d);
  g[1] = Limb(d >> 64);
  return g[1] != 0 ? 2 : 1;
}

}  // namespace kalmir
