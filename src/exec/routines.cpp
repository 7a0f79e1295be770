#include "exec/routines.h"

#include "host/error.h"

namespace kalmir {

// not implemented yet: user routines
void ReturnValueStatement(Interp& I) { Raise(ErrorCode::SyntaxError); }
void UserFunctionCall(Interp& I) { Raise(ErrorCode::SyntaxError); }

}  // namespace kalmir
