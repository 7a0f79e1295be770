// Number arithmetic across types. For now only integers are handled here;
// the other kinds raise "Illegal parameter" (not implemented yet: rationals,
// reals and complex numbers).
#include "arith/numeric.h"

#include "arith/integer.h"
#include "host/error.h"

namespace kalmir {

namespace {
void RequireIntegers(ValueRef a, ValueRef b) {
  if (!a.isInteger() || !b.isInteger()) Raise(ErrorCode::IllegalParameter);
}
}  // namespace

void NumAdd(Arith& ar, ValueRef a, ValueRef b) { RequireIntegers(a, b); IntAdd(ar, a, b); }
void NumSub(Arith& ar, ValueRef a, ValueRef b) { RequireIntegers(a, b); IntSub(ar, a, b); }
void NumMul(Arith& ar, ValueRef a, ValueRef b) { RequireIntegers(a, b); IntMul(ar, a, b); }
void NumDiv(Arith& ar, ValueRef a, ValueRef b) { Raise(ErrorCode::IllegalParameter); }
void NumRdiv(Arith& ar, ValueRef a, ValueRef b) { Raise(ErrorCode::IllegalParameter); }
void NumIdiv(Arith& ar, ValueRef a, ValueRef b) { RequireIntegers(a, b); IntDivMod(ar, a, b); }
void NumMod(Arith& ar, ValueRef a, ValueRef b) {
  RequireIntegers(a, b);
  IntDivMod(ar, a, b);
  ar.res.copyTo(a.bytes());
}
void NumPow(Arith& ar, ValueRef a, ValueRef b) {
  if (!b.isInteger()) Raise(ErrorCode::IllegalParameter);
  IntPower(ar, a, b);
}
int NumCompare(Arith& ar, ValueRef a, ValueRef b) {
  RequireIntegers(a, b);
  return IntCompare(a, b);
}
bool NumEqual(Arith& ar, ValueRef a, ValueRef b) {
  if (a.isInteger() && b.isInteger()) return IntCompare(a, b) == kCmpEqual;
  Raise(ErrorCode::IllegalParameter);
}

}  // namespace kalmir
