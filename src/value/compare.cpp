/*
 * Compares two values and answers with bit codes that ApplyBinary masks with the operator token.
 * OrderingCode takes two strings or two ordered numbers and raises for other pairs. EqualityCode
 * rests on Equal, which first settles pairs of one type, calling itself for the parts of complex,
 * polynomial and packed values. It then goes through the mixed pairs, where the order of the tests
 * decides between unequal and an error.
 */
#include "value/compare.h"

#include <algorithm>
#include <cstring>

#include "arith/integer.h"
#include "arith/numeric.h"
#include "host/error.h"
#include "value/strings.h"

namespace kalmir {

namespace {

constexpr int kEqual = 1;
// The greater bit (2) and the less bit (4) together, so it shares no bit with kEqual.
constexpr int kNotEqual = 6;

bool IsOrdered(ValueRef v) {
  uint16_t t = v.type();
  return t == kTypeInteger || t == kTypeReal || t == kTypeRational;
}

int CompareStrings(ValueRef a, ValueRef b) {
  size_t na = StringByteCount(a), nb = StringByteCount(b);
  int c = std::memcmp(a.data(), b.data(), std::min(na, nb));
  // When the common bytes agree the shorter string is less: "AB" comes before "ABC".
  if (c == 0) c = na < nb ? -1 : (na > nb ? 1 : 0);
  return c == 0 ? kCmpEqual : (c > 0 ? kCmpGreater : kCmpLess);
}

// Same sign bit, length and data words.
bool SameWords(ValueRef a, ValueRef b) {
  // Equal headers mean equal lengths, so memcmp stays inside both values.
  return a.header() == b.header() && std::memcmp(a.data(), b.data(), 2 * a.len()) == 0;
}

bool Equal(Interp& I, ValueRef a, ValueRef b);

// Counted sequences of values: polynomial coefficients, packed members.
bool EqualSequences(Interp& I, ValueRef a, ValueRef b) {
  uint16_t n = a.word(1);
  if (n != b.word(1)) return false;
  ValueRef x(a.data() + 2), y(b.data() + 2);
  for (uint16_t i = 0; i < n; ++i, x = x.next(), y = y.next())
    if (!Equal(I, x, y)) return false;
  return true;
}

bool IsPlainNumber(ValueRef v) { return IsNumber(v) && v.type() != kTypeComplex; }

bool Equal(Interp& I, ValueRef a, ValueRef b) {
  uint16_t ta = a.type(), tb = b.type();
  if (ta == tb) {
    switch (ta) {
      case kTypeComplex: {
        ValueRef ar(a.data()), br(b.data());
        return Equal(I, ar, br) && Equal(I, ar.next(), br.next());
      }
      case kTypePoly:
      case kTypePacked:
        return EqualSequences(I, a, b);
      default:
        return SameWords(a, b);
    }
  }
  if (IsPlainNumber(a) && IsPlainNumber(b)) {
    if (a.isZero() || b.isZero()) return false;
    if (ta == kTypeRational && tb == kTypeInteger) return false;
    if (tb == kTypeRational && ta == kTypeInteger) return false;
    return NumEqual(I.arith, a, b);
  }
  // A polynomial with a single coefficient is a constant, equal to a number when that coefficient
  // is.
  if (ta == kTypePoly && IsNumber(b)) return a.word(1) == 1 && Equal(I, ValueRef(a.data() + 2), b);
  if (tb == kTypePoly && IsNumber(a)) return b.word(1) == 1 && Equal(I, ValueRef(b.data() + 2), a);
  if (ta == kTypeModPoly && tb == kTypeInteger) {
    if (b.isZero()) return false;
    Raise(ErrorCode::IllegalParameter);
  }
  if (tb == kTypeModPoly && ta == kTypeInteger) {
    if (a.isZero()) return false;
    Raise(ErrorCode::IllegalParameter);
  }
  // Zero is tested before the error is raised: a string against 0 is unequal, against 1 it is an
  // error.
  if (a.isZero() || b.isZero()) return false;
  if (IsNumber(a) && IsNumber(b)) return false;  // complex with a non-complex number
  Raise(ErrorCode::IllegalParameter);
}

}  // namespace

int OrderingCode(Interp& I, ValueRef a, ValueRef b) {
  if (a.type() == kTypeString && b.type() == kTypeString) return CompareStrings(a, b);
  if (IsOrdered(a) && IsOrdered(b)) {
    if (a.isInteger() && b.isInteger()) return IntCompare(a, b);
    return NumCompare(I.arith, a, b);
  }
  Raise(ErrorCode::IllegalParameter);
}

int EqualityCode(Interp& I, ValueRef a, ValueRef b) {
  return Equal(I, a, b) ? kEqual : kNotEqual;
}

}  // namespace kalmir
