// User routines: gosub with and without arguments, function calls inside
// expressions (fn and the period form), return with and without a value,
// locals, and the call statement for machine-code routines.
//
// A call pushes a RoutineStack frame and the SaveStack's start marker,
// evaluates the arguments onto the calculation stack, binds the routine's
// parameters to them (saving what each binding replaces), runs the
// routine's header (`local`, `dim`, comments) and continues at its body. A
// function call runs a nested statement loop until its frame returns, with
// the value left in the slot just below the calculation-stack top of the
// call. `return` pops the save records back to the marker, frees local
// arrays and resumes after the call.
#pragma once

#include "value/interp.h"

namespace kalmir {

// Statement handlers, entered just after their token.
void GosubStatement(Interp& I);
void ReturnStatement(Interp& I);
// The statement that begins with "=": returns a value from a function call.
void ReturnValueStatement(Interp& I);
// `local` outside a routine header: "Syntax error".
void LocalStatement(Interp& I);
void CallStatement(Interp& I);
// `def` (extended statement): passed over in a program, "Syntax error" in a
// direct line.
void DefStatement(Interp& I);

// A user function call inside an expression (fn / period form), entered
// with the TextPointer on the `fn` token; pushes the function's value.
void UserFunctionCall(Interp& I);

// A user function called from an expression is on the RoutineStack: the
// evaluation that called it waits for its value, or waited until a Break
// abandoned it. `cont` cannot resume inside such a call.
bool InsideExpressionCall(const Interp& I);
// The statement loop of such a function is running now, below the current
// statement (the evaluation still waits, possibly under a step prompt).
bool ExpressionCallRunning(const Interp& I);

}  // namespace kalmir
