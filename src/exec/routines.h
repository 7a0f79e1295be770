// User routines: gosub with arguments, function calls inside expressions
// (fn and the period form), return values and locals.
#pragma once

#include "value/interp.h"

namespace kalmir {

// The statement that begins with "=": returns a value from a function call.
void ReturnValueStatement(Interp& I);
// A user function call inside an expression (fn / period form).
void UserFunctionCall(Interp& I);

}  // namespace kalmir
