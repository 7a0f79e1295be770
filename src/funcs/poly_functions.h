// The polynomial functions and statements: construction and inspection
// (poly(, coeff(, deg(, lcoeff(, ccoeff(), the transforms (diff(, monic(,
// polyconv(, modmul(), evaluation at a value, the `modulus` statement and the
// statement form coeff(P, n) = v. The arithmetic is arith/poly.h.
#pragma once

#include "value/interp.h"
#include "value/value.h"

namespace kalmir {

// ---- Construction and inspection (poly_functions.cpp) ----
void PolyFunction(Interp& I);
void CoeffFunction(Interp& I);
void DegFunction(Interp& I);
void LcoeffFunction(Interp& I);
void CcoeffFunction(Interp& I);

// P evaluated at x by Horner's rule, written over P (a calculation slot): a
// polynomial at a number or a polynomial (composition), with the operators;
// a modular polynomial at an integer, in residue arithmetic, giving an
// integer 0..p-1; 0 at a number gives 0. Other pairs are "Illegal
// parameter". The second form of val(.
void PolyValueAt(Interp& I, ValueRef p, ValueRef x);

// ---- Transforms (poly_transforms.cpp) ----
void DiffFunction(Interp& I);
void MonicFunction(Interp& I);
void PolyconvFunction(Interp& I);
void ModmulFunction(Interp& I);

// ---- Statements (poly_statements.cpp) ----
// `modulus = p`: p must be 0 or a prime below 65536.
void ModulusStatement(Interp& I);
// coeff(P, n) = v, entered just after the coeff( token.
void CoeffAssignment(Interp& I);

}  // namespace kalmir
