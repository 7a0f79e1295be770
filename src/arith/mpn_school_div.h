// Schoolbook long division, shared by the kernel variants: each instantiates
// it with its own multiply-subtract row, so the row is inlined into the
// quotient loop. Internal to src/arith.
#pragma once

#include "arith/mpn.h"

namespace kalmir::detail {

// Divides np (nn limbs, top dn limbs below d) by the normalised d (dn >= 2
// limbs) with v = Reciprocal3by2 of its top two limbs: the quotient's
// nn - dn limbs to q (if not null), the remainder left in np[0, dn).
// SubMulRow(r, a, n, b) subtracts a b from r over n >= 1 limbs and returns
// the borrow limb.
template <Limb (*SubMulRow)(Limb*, const Limb*, size_t, Limb)>
void SchoolDivideWith(Limb* q, Limb* np, size_t nn, const Limb* d, size_t dn, Limb v) {
  Limb d1 = d[dn - 1], d0 = d[dn - 2];
  if (dn == 2) {  // the remainder stays in two registers
    Limb r1 = np[nn - 1], r0 = np[nn - 2];
    for (size_t i = nn - 2; i-- > 0;) {
      Limb qi = Div3by2(r1, r0, r1, r0, np[i], d1, d0, v);
      if (q != nullptr) q[i] = qi;
    }
    np[1] = r1;
    np[0] = r0;
    return;
  }
  Limb n1 = np[nn - 1];  // top limb of the window, kept in a register
  for (size_t i = nn - dn; i-- > 0;) {
    Limb* w = np + i;  // window w[0..dn], w[dn] held in n1
    Limb qi;
    if (n1 == d1 && w[dn - 1] == d0) {
      qi = ~Limb(0);
      SubMulRow(w, d, dn, qi);
      n1 = w[dn - 1];
    } else {
      Limb r1, r0;
      qi = Div3by2(r1, r0, n1, w[dn - 1], w[dn - 2], d1, d0, v);
      Limb cy = SubMulRow(w, d, dn - 2, qi);
      Limb cy1 = r0 < cy;
      r0 -= cy;
      cy = r1 < cy1;
      r1 -= cy1;
      w[dn - 2] = r0;
      if (cy != 0) {  // the estimate was one too large: add the divisor back
        r1 += d1 + MpnAddN(w, w, d, dn - 1);
        --qi;
      }
      n1 = r1;
    }
    if (q != nullptr) q[i] = qi;
  }
  np[dn - 1] = n1;
}

}  // namespace kalmir::detail
