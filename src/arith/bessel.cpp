// The Bessel series J_n(x) and I_n(x), with the operators of the evaluator:
// the series is defined on whatever kind of number x is (a real, or complex
// for a complex x), so each step is the `*`, `/`, `+` or `-` of that kind.
#include "arith/integer.h"
#include "arith/natural.h"
#include "arith/numeric.h"
#include "arith/numeric_local.h"
#include "arith/transcendental.h"
#include "host/error.h"

namespace kalmir {

using numeric::CopyValue;
using numeric::LocalValue;

namespace {

constexpr uint16_t kMaxOrder = 1014;
constexpr uint32_t kCounterLimit = 65535;

// An integer value of at most two words.
void SetSmall32(ValueRef v, uint32_t x) {
  Nat m;
  m.Set(x);
  StoreInteger(v, m);
}

// n! as an integer value (1012! to 1014! have 541 and 542 words: within
// the slot, but any division by them is "Overflow").
void SetFactorial(ValueRef v, uint16_t n) {
  Nat f;
  f.Set(1);
  for (uint32_t k = 2; k <= n; ++k) NatMulLimb(f, f, k);
  StoreInteger(v, f, false, kSlotWords);
}

}  // namespace

void BesselValue(Arith& ar, ValueRef x, uint16_t n, bool modified) {
  if (n > kMaxOrder) Raise(ErrorCode::IllegalParameter);
  RequireNumber(x);
  LocalValue h, q, term, sum, t;
  // h = x / 2, q = h^2
  CopyValue(h.v(), x);
  SetSmallInt(t.v(), 2);
  NumDiv(ar, h.v(), t.v());
  CopyValue(q.v(), h.v());
  NumPow(ar, q.v(), t.v());
  // term_0 = h^n / n!, or 1 for n = 0
  if (n == 0) {
    SetSmallInt(term.v(), 1);
  } else {
    CopyValue(term.v(), h.v());
    SetSmallInt(t.v(), n);
    NumPow(ar, term.v(), t.v());
    if (!term.v().isZero()) {
      SetFactorial(t.v(), n);
      NumDiv(ar, term.v(), t.v());
    }
  }
  CopyValue(sum.v(), term.v());
  for (uint32_t k = 1; !term.v().isZero(); ++k) {
    if (k > kCounterLimit) Raise(ErrorCode::SeriesNotConverge);
    NumMul(ar, term.v(), q.v());
    SetSmall32(t.v(), k * (n + k));
    NumDiv(ar, term.v(), t.v());
    if (term.v().isZero()) break;
    if (!modified && (k & 1)) {
      NumSub(ar, sum.v(), term.v());
    } else {
      NumAdd(ar, sum.v(), term.v());
    }
  }
  CopyValue(x, sum.v());
}

}  // namespace kalmir
