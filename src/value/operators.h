// The arithmetic operators + - * / // \ @ ^ on every pair of operand types:
// integers take the kernel directly, other numbers the mixed arithmetic,
// strings, packed lists and polynomials their own rules.
#pragma once

#include <cstdint>

#include "value/interp.h"
#include "value/value.h"

namespace kalmir {

// Applies operator token t to A (left operand, in its calculation slot) and
// B (right operand), writing the result over A.
void ApplyArithmetic(Interp& I, uint8_t t, ValueRef a, ValueRef b);

}  // namespace kalmir
