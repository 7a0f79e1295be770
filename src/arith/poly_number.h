// Arithmetic on polynomials with number coefficients (poly_layout.h), one
// coefficient at a time with the number operators, so that coefficients
// keep the types that arithmetic gives them. Results are appended to a
// PolyBuffer the caller has cleared (trailing zeros are dropped when it is
// stored); `res` is used as the number operators use it.
#pragma once

#include "arith/arith.h"
#include "arith/poly.h"
#include "arith/poly_layout.h"

namespace kalmir::poly {

// A + B or A - B, coefficient by coefficient.
void NumPolyAdd(Arith& ar, const Coefficients& a, const Coefficients& b, bool subtract,
                PolyBuffer& out);
// The product: integer polynomials through KroneckerMul where it is taken,
// otherwise Convolve.
void NumPolyMul(Arith& ar, const Coefficients& a, const Coefficients& b, PolyBuffer& out);
// The convolution c_k = sum of a_i * b_(k-i) with the number operators.
void Convolve(Arith& ar, const Coefficients& a, const Coefficients& b, PolyBuffer& out);
// Every coefficient combined with the number b by `/`, `//`, `\` or `@`; for
// `\` the remainders are appended to `rem` when it is not null.
void NumPolyByNumber(Arith& ar, const Coefficients& a, ValueRef b, PolyOp op, PolyBuffer& out,
                     PolyBuffer* rem);
// Long division by d (not empty): each quotient coefficient is the top
// remaining coefficient // the leading one of d. The quotient goes to q when
// it is not null, the trimmed remainder to r.
void NumPolyDivRem(Arith& ar, const Coefficients& a, const Coefficients& d, PolyBuffer* q,
                   PolyBuffer& r);
// a^e for a polynomial value a, into out (a calculation slot's room).
void NumPolyPow(Arith& ar, ValueRef a, uint16_t e, ValueRef out);
// The last nonzero remainder of Euclid's algorithm on a and b (both of
// degree 1 or more), the one of larger degree divided first.
void NumPolyGcd(Arith& ar, const Coefficients& a, const Coefficients& b, PolyBuffer& out);

// The same gcd for integer and rational coefficients, computed on
// primitive integer polynomials and a rational scale (poly_exact_gcd.cpp):
// false, with nothing written, for other coefficients or where an
// intermediate passes the calculation limit.
bool ExactGcd(Arith& ar, const Coefficients& first, const Coefficients& second, PolyBuffer& out);

// Integer polynomials multiplied as one integer product (Kronecker
// substitution): false, with nothing written, where that does not pay or
// where a coefficient product could reach the calculation limit (so that
// "Overflow" comes exactly where the convolution gives it).
bool KroneckerMul(const Coefficients& a, const Coefficients& b, PolyBuffer& out);

}  // namespace kalmir::poly
