/*
 * Adds, multiplies, divides and raises polynomials whose coefficients are variable-length number
 * values, and finds their gcds. A computed coefficient is worked out in place at the buffer's
 * Next() and fixed by Commit(), degree 0 first, as values packed end to end cannot be resized in
 * the middle. Operands are views into storage held elsewhere, so a buffer being written must not
 * be the one an operand points into. Powers repeat the product, and the gcd repeats the long
 * division.
 */
#include "arith/poly_number.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "arith/numeric.h"
#include "arith/numeric_local.h"

namespace kalmir::poly {

using numeric::CopyValue;
using numeric::LocalValue;

namespace {

// Matches the stored words of x: count 2, a one-word zero, then the integer 1 as header 1 and
// value 1, four data words in all.
bool IsX(ValueRef v) {
  return v.header() == (kTypePoly | 4) && v.word(1) == 2 && v.word(2) == 0 && v.word(3) == 1 &&
         v.word(4) == 1;
}

// Going through a buffer makes a zero constant come out as the integer 0.
void StoreConstant(ValueRef c, ValueRef out) {
  PolyBuffer b;
  b.Append(c);
  b.StoreTo(out);
}

}  // namespace

void NumPolyAdd(Arith& ar, const Coefficients& a, const Coefficients& b, bool subtract,
                PolyBuffer& out) {
  size_t n = std::max(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    if (i >= b.size()) {
      out.Append(a[i]);
      continue;
    }
    ValueRef c = out.Next();
    if (i < a.size()) {
      CopyValue(c, a[i]);
      subtract ? NumSub(ar, c, b[i]) : NumAdd(ar, c, b[i]);
    } else {
      CopyValue(c, b[i]);
      if (subtract) NegateValue(c);
    }
    out.Commit();
  }
}

void NumPolyMul(Arith& ar, const Coefficients& a, const Coefficients& b, PolyBuffer& out) {
  if (a.empty() || b.empty()) return;
  // A refusal leaves out untouched, so the convolution can start in the same buffer.
  if (a.AllIntegers() && b.AllIntegers() && KroneckerMul(a, b, out)) return;
  Convolve(ar, a, b, out);
}

void Convolve(Arith& ar, const Coefficients& a, const Coefficients& b, PolyBuffer& out) {
  if (a.empty() || b.empty()) return;
  size_t n = a.size() + b.size() - 1;
  LocalValue t;
  for (size_t k = 0; k < n; ++k) {
    ValueRef acc = out.Next();
    SetZero(acc);
    // Keeps both i and k - i inside their operands: with 3 and 2 coefficients, k = 3 gives lo = hi
    // = 2, the single term a[2] * b[1].
    size_t lo = k + 1 > b.size() ? k + 1 - b.size() : 0;
    size_t hi = std::min(k, a.size() - 1);
    for (size_t i = lo; i <= hi; ++i) {
      ValueRef x = a[i], y = b[k - i];
      if (x.isZero() || y.isZero()) continue;
      CopyValue(t.v(), x);
      NumMul(ar, t.v(), y);
      NumAdd(ar, acc, t.v());
    }
    out.Commit();
  }
}

void NumPolyByNumber(Arith& ar, const Coefficients& a, ValueRef b, PolyOp op, PolyBuffer& out,
                     PolyBuffer* rem) {
  for (size_t i = 0; i < a.size(); ++i) {
    ValueRef c = out.Next();
    CopyValue(c, a[i]);
    switch (op) {
      case PolyOp::Div: NumDiv(ar, c, b); break;
      case PolyOp::Rdiv: NumRdiv(ar, c, b); break;
      case PolyOp::Idiv:
        NumIdiv(ar, c, b);
        // The next division overwrites res, so the remainder is saved at once.
        if (rem) rem->Append(ar.res);
        break;
      case PolyOp::Mod: NumMod(ar, c, b); break;
      default: Raise(ErrorCode::IllegalParameter);
    }
    out.Commit();
  }
}

void NumPolyDivRem(Arith& ar, const Coefficients& a, const Coefficients& d, PolyBuffer* q,
                   PolyBuffer& r) {
  if (d.empty()) Raise(ErrorCode::DivisionByZero);
  size_t an = a.size(), dn = d.size();
  r.Clear();
  r.AppendAll(a);
  if (an < dn) return r.Trim();
  ValueRef lead = d.top();
  PolyBuffer spareBuffer, reversed;  // the quotient comes from the top down
  PolyBuffer* cur = &r;
  PolyBuffer* spare = &spareBuffer;
  LocalValue qk, t;
  // On entry to each step cur holds exactly k + dn coefficients, so rem[k + dn - 1] is its top;
  // both branches leave one fewer.
  for (size_t k = an - dn + 1; k-- > 0;) {
    const Coefficients& rem = cur->view();
    CopyValue(qk.v(), rem[k + dn - 1]);
    NumRdiv(ar, qk.v(), lead);
    if (q) reversed.Append(qk.v());
    // The top coefficient is used up either way: the remainder loses it.
    if (qk.v().isZero()) {
      cur->Truncate(k + dn - 1);
      continue;
    }
    // The new remainder is rebuilt in the other buffer because a changed coefficient may differ in
    // length. The k low ones are copied, the next dn - 1 get qk * d[j] subtracted, and the top is
    // left out, not computed, so rounding cannot keep it alive.
    spare->Clear();
    for (size_t j = 0; j < k; ++j) spare->Append(rem[j]);
    for (size_t j = 0; j + 1 < dn; ++j) {
      ValueRef c = spare->Next();
      CopyValue(c, rem[k + j]);
      if (!d[j].isZero()) {
        CopyValue(t.v(), qk.v());
        NumMul(ar, t.v(), d[j]);
        NumSub(ar, c, t.v());
      }
      spare->Commit();
    }
    std::swap(cur, spare);
  }
  if (cur != &r) {
    r.Clear();
    r.AppendAll(cur->view());
  }
  r.Trim();
  if (q)
    for (size_t i = reversed.size(); i-- > 0;) q->Append(reversed.view()[i]);
}

void NumPolyPow(Arith& ar, ValueRef a, uint16_t e, ValueRef out) {
  if (e == 0) return SetPolyOne(out, a);
  Coefficients base(a);
  if (base.size() == 1) {
    LocalValue c, ev;
    CopyValue(c.v(), base[0]);
    SetSmallInt(ev.v(), e);
    NumPow(ar, c.v(), ev.v());
    return StoreConstant(c.v(), out);
  }
  if (IsX(a)) {
    // The largest exponent, 537, just fills the 540 words: the count, 537 zeros and two words for
    // the 1.
    if (e > kMaxPowerCoefficients - 1) Raise(ErrorCode::Overflow);
    PolyBuffer b;
    for (uint16_t i = 0; i < e; ++i) b.AppendZero();
    LocalValue one;
    SetSmallInt(one.v(), 1);
    b.Append(one.v());
    return b.StoreTo(out);
  }
  if (uint32_t(e) * (base.size() - 1) > kMaxPowerCoefficients) Raise(ErrorCode::Overflow);
  LocalValue r;
  CopyValue(r.v(), a);
  PolyBuffer b;
  // Starts below the highest set bit, which r = a already covers: e = 13 (1101) goes through a^3,
  // a^6 and a^13.
  for (int bit = 15 - std::countl_zero(e); bit-- > 0;) {
    Coefficients x(r.v());
    b.Clear();
    NumPolyMul(ar, x, x, b);
    b.StoreTo(r.v());
    if ((e >> bit) & 1) {
      // The views in x went stale when r was overwritten, so the square is read afresh.
      Coefficients y(r.v());
      b.Clear();
      NumPolyMul(ar, y, base, b);
      b.StoreTo(r.v());
    }
  }
  // Written last because out may be the same value as a, which base still points into.
  CopyValue(out, r.v());
}

void NumPolyGcd(Arith& ar, const Coefficients& a, const Coefficients& b, PolyBuffer& out) {
  const Coefficients& first = a.size() >= b.size() ? a : b;
  const Coefficients& second = a.size() >= b.size() ? b : a;
  if (ExactGcd(ar, first, second, out)) return;
  PolyBuffer bufs[2];
  bufs[0].AppendAll(second);
  NumPolyDivRem(ar, first, bufs[0].view(), nullptr, bufs[1]);
  // (A, B) -> (B, A @ B) until the remainder is 0; `divisor` is B.
  PolyBuffer* divisor = &bufs[0];
  PolyBuffer* rem = &bufs[1];
  // Ends because each trimmed remainder is shorter than its divisor; trimming also keeps the next
  // leading coefficient nonzero.
  while (rem->size() != 0) {
    out.Clear();
    NumPolyDivRem(ar, divisor->view(), rem->view(), nullptr, out);
    // rotate: the old remainder divides next, `out` holds the new remainder
    divisor->Clear();
    divisor->AppendAll(out.view());
    std::swap(divisor, rem);
  }
  out.Clear();
  out.AppendAll(divisor->view());
}

}  // namespace kalmir::poly
