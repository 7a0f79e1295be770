// Conversions of function arguments shared by several handlers.
#pragma once

#include "value/interp.h"
#include "value/value.h"

namespace kalmir {

// How a rational argument becomes an integer.
enum class RationalRule {
  ViaReal,          // made real first (as cvr( does), then truncated; `res` becomes 0
  IntegerQuotient,  // numerator \ denominator: `res` gets the remainder
};

// Replaces a non-negative integer, rational or real by its integer part, in
// place. Negative numbers and every other type are "Illegal parameter".
void NonNegativeIntegerPart(Interp& I, ValueRef v, RationalRule rule);

// The numerator and denominator of a rational value.
inline ValueRef Numerator(ValueRef v) { return ValueRef(v.data()); }
inline ValueRef Denominator(ValueRef v) { return Numerator(v).next(); }

}  // namespace kalmir
