// Polynomials in one variable, in the two layouts of the value format:
//
// - polynomial (type 0x0C00): the count word n (degree + 1), then the n
//   coefficients from degree 0 up, each a complete number Value (integer,
//   rational, real or complex; a zero coefficient is the one word 0x0000);
// - modular polynomial (type 0x1800): the prime p it was made with, then one
//   residue word 0..p-1 per coefficient from degree 0 up.
//
// Both are kept normalised: the top coefficient is nonzero, and a polynomial
// without a nonzero coefficient is the integer 0 (a single coefficient may
// stay a polynomial). Arithmetic on number coefficients goes through the
// number operators (numeric.h), so coefficients keep the type that
// arithmetic gives them; modular arithmetic works on residue words.
//
// Every binary routine writes its result over A, a calculation slot; B may be
// the slot below. Messages: "Illegal parameter" (a type pair an operator does
// not take), "Illegal modulus" (a modular polynomial whose p is not the
// modulus in force, or an integer made modular while none is set),
// "Division by zero", "Overflow" (above 540 words; 538 coefficients or
// e * degree above 538 for powers), "Calculation stack full".
#pragma once

#include <cstdint>

#include "arith/arith.h"
#include "value/value.h"

namespace kalmir {

inline bool IsPolynomial(ValueRef v) {
  uint16_t t = v.type();
  return t == kTypePoly || t == kTypeModPoly;
}

// What polynomial arithmetic needs besides the number arithmetic: the
// modulus in force (PolyModulus, 0 when none).
struct PolyArith {
  Arith& ar;
  uint16_t modulus;
};

enum class PolyOp : uint8_t { Add, Sub, Mul, Div, Rdiv, Idiv, Mod, Pow };

// The operator `op` with A or B a polynomial or modular polynomial (the
// other a number or a polynomial of the same kind). `\` leaves the remainder
// in res, and `@` is that remainder; a polynomial `\` or `@` an integer works
// on every coefficient and leaves the polynomial of the coefficient
// remainders in res.
void PolyOperator(PolyArith& pa, PolyOp op, ValueRef a, ValueRef b);

// gcd( and lcm( of two values of which at least one is a polynomial (a
// number becomes a constant polynomial of the other's kind first). The gcd
// of number polynomials is the last nonzero remainder of Euclid's algorithm
// as it stands, that of modular polynomials is made monic; lcm is the
// quotient of A * B by gcd(A, B). Result over A; res is not defined
// afterwards.
void PolyGcd(PolyArith& pa, ValueRef a, ValueRef b);
void PolyLcm(PolyArith& pa, ValueRef a, ValueRef b);

// modpow(A, b, M) for a polynomial or modular polynomial M: A (of M's kind,
// or 0) to the power b >= 0 modulo M, by left-to-right binary powering with
// a reduction after every product. b = 0 gives the constant polynomial 1.
// Result over A.
void PolyPowMod(PolyArith& pa, ValueRef a, ValueRef b, ValueRef m);

// The constant polynomial 1 of v's kind: count 1 with the integer 1, or the
// residue 1 modulo v's p.
void SetPolyOne(ValueRef out, ValueRef kind);

// Number of coefficients (degree + 1) of a polynomial or modular polynomial.
inline uint16_t PolyCoefficientCount(ValueRef v) {
  if (v.type() == kTypeModPoly) return v.len() > 0 ? uint16_t(v.len() - 1) : 0;
  return v.type() == kTypePoly ? v.word(1) : 0;
}

}  // namespace kalmir
