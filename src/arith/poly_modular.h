// Arithmetic on modular polynomials as residue words (poly_layout.h). All
// operands share one prime p < 65536, so a product of two residues is below
// 2^32 and a sum of up to 2^32 of them fits 64 bits: products and divisions
// accumulate in 64-bit words and reduce once per result word. The results
// are the residues that the schoolbook procedures give; only the order in
// which the reductions happen differs. `out` may not be an operand.
#pragma once

#include <cstddef>
#include <cstdint>

#include "arith/poly_layout.h"

namespace kalmir::poly {

void ModAdd(const Residues& a, const Residues& b, Residues& out);
void ModSub(const Residues& a, const Residues& b, Residues& out);
// Every residue times f (f < p), in place.
void ModScale(Residues& a, uint32_t f);
// The product; "Overflow" when it has more than `limit` coefficients.
void ModMul(const Residues& a, const Residues& b, Residues& out,
            size_t limit = kMaxCoefficients);
// Long division by d != 0: quotient (when q is not null) and remainder.
void ModDivRem(const Residues& a, const Residues& d, Residues* q, Residues& r);
// The gcd by Euclid's algorithm, made monic; a and b nonzero and not constant.
void ModGcd(const Residues& a, const Residues& b, Residues& out);
// a^e: constants by the residue's power, x^e directly, otherwise
// square-and-multiply; "Overflow" above 538 coefficients.
void ModPow(const Residues& a, uint32_t e, Residues& out);
// a^e modulo m (deg a < deg m, m of degree 1 or more), e given by its
// magnitude words (least significant first) and e > 0.
void ModPowMod(const Residues& a, const uint8_t* eWords, size_t eLen, const Residues& m,
               Residues& out);

}  // namespace kalmir::poly
