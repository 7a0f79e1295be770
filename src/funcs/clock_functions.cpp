#include "funcs/clock_functions.h"

#include "host/error.h"

namespace kalmir {

// not implemented yet: the stopwatch
void ClrTimeStatement(Interp& I) { Raise(ErrorCode::SyntaxError); }

}  // namespace kalmir
