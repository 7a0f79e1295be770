// Euclid's algorithm over the rationals without rational coefficients.
//
// Every polynomial of the remainder sequence is kept as s * P: a rational
// scale s and a primitive integer polynomial P. Since a remainder modulo B
// does not change when B is scaled, A mod B = s_A (P_A mod P_B), and
// P_A mod P_B = prem(P_A, P_B) / lc(P_B)^(d + 1) with d = deg P_A - deg P_B
// and prem the pseudo-remainder, which integer arithmetic gives. So the
// remainder is s_A c / lc(P_B)^(d + 1) times the primitive part of prem
// (c its content): exactly the remainder the division with `//` gives, found
// with integers that stay as short as the primitive polynomials.
#include <utility>

#include "arith/integer.h"
#include "arith/numeric.h"
#include "arith/numeric_local.h"
#include "arith/poly_number.h"

namespace kalmir::poly {

using numeric::CopyValue;
using numeric::LocalValue;

namespace {

// scale * prim.
struct Scaled {
  PolyBuffer prim;
  LocalValue scale;
};

// Splits an integer-or-rational polynomial into its rational content (with
// the sign of the leading coefficient) and a primitive integer polynomial
// with a positive leading coefficient.
void MakePrimitive(Arith& ar, const Coefficients& c, Scaled& out) {
  LocalValue lcm, g, t;
  SetSmallInt(lcm.v(), 1);
  for (size_t i = 0; i < c.size(); ++i) {
    if (c[i].type() != kTypeRational) continue;
    ValueRef den = ValueRef(c[i].data()).next();
    CopyValue(g.v(), lcm.v());
    Gcd(ar, g.v(), den);
    CopyValue(t.v(), den);
    IntDivMod(ar, t.v(), g.v());
    IntMul(ar, lcm.v(), t.v());
  }
  PolyBuffer scaled;  // the coefficients times the common denominator
  SetZero(g.v());
  for (size_t i = 0; i < c.size(); ++i) {
    ValueRef n = scaled.Next();
    CopyValue(n, c[i]);
    NumMul(ar, n, lcm.v());
    scaled.Commit();
    Gcd(ar, g.v(), n);
  }
  if (c.top().negative() || (c.top().type() == kTypeRational && ValueRef(c.top().data()).negative()))
    NegateValue(g.v());
  out.prim.Clear();
  for (size_t i = 0; i < scaled.size(); ++i) {
    ValueRef n = out.prim.Next();
    CopyValue(n, scaled.view()[i]);
    IntDivMod(ar, n, g.v());
    out.prim.Commit();
  }
  CopyValue(out.scale.v(), g.v());
  NumRdiv(ar, out.scale.v(), lcm.v());
}

// The pseudo-remainder lc(b)^(deg a - deg b + 1) a - q b of integer
// polynomials, deg a >= deg b >= 1, trimmed, into r.
void PseudoRemainder(Arith& ar, const Coefficients& a, const Coefficients& b, PolyBuffer& r) {
  size_t an = a.size(), bn = b.size();
  ValueRef lead = b.top();
  PolyBuffer spareBuffer;
  PolyBuffer* cur = &r;
  PolyBuffer* next = &spareBuffer;
  r.Clear();
  r.AppendAll(a);
  LocalValue t;
  for (size_t k = an - bn + 1; k-- > 0;) {
    const Coefficients& rem = cur->view();
    ValueRef top = rem[k + bn - 1];
    next->Clear();
    for (size_t j = 0; j + 1 < k + bn; ++j) {
      ValueRef c = next->Next();
      CopyValue(c, rem[j]);
      IntMul(ar, c, lead);
      if (j >= k && !top.isZero() && !b[j - k].isZero()) {
        CopyValue(t.v(), top);
        IntMul(ar, t.v(), b[j - k]);
        IntSub(ar, c, t.v());
      }
      next->Commit();
    }
    std::swap(cur, next);
  }
  if (cur != &r) {
    r.Clear();
    r.AppendAll(cur->view());
  }
  r.Trim();
}

void ScaledGcd(Arith& ar, const Coefficients& first, const Coefficients& second,
               PolyBuffer& out) {
  Scaled pair[3];
  Scaled* a = &pair[0];
  Scaled* b = &pair[1];
  Scaled* r = &pair[2];
  MakePrimitive(ar, first, *a);
  MakePrimitive(ar, second, *b);
  PolyBuffer prem;
  LocalValue power;
  for (;;) {
    const Coefficients& pa = a->prim.view();
    const Coefficients& pb = b->prim.view();
    PseudoRemainder(ar, pa, pb, prem);
    if (prem.size() == 0) break;
    MakePrimitive(ar, prem.view(), *r);
    // s_r = s_a * content / lc(P_b)^(d + 1)
    CopyValue(power.v(), pb.top());
    for (size_t d = pa.size() - pb.size(); d > 0; --d) IntMul(ar, power.v(), pb.top());
    NumMul(ar, r->scale.v(), a->scale.v());
    NumRdiv(ar, r->scale.v(), power.v());
    Scaled* used = a;
    a = b;
    b = r;
    r = used;
  }
  out.Clear();
  const Coefficients& g = b->prim.view();
  for (size_t i = 0; i < g.size(); ++i) {
    ValueRef c = out.Next();
    CopyValue(c, g[i]);
    NumMul(ar, c, b->scale.v());
    out.Commit();
  }
}

}  // namespace

bool ExactGcd(Arith& ar, const Coefficients& first, const Coefficients& second,
              PolyBuffer& out) {
  if (!first.AllExact() || !second.AllExact()) return false;
  try {
    ScaledGcd(ar, first, second, out);
    return true;
  } catch (const BasicError& e) {
    // An intermediate that passes the calculation limit here may not pass it
    // in the division with `//`: the caller runs that division, which raises
    // its own "Overflow" if there is one.
    if (e.code != ErrorCode::Overflow) throw;
    out.Clear();
    return false;
  }
}

}  // namespace kalmir::poly
