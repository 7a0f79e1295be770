// The one error path: every error raised anywhere ends here. It resets what
// must be reset, then either continues at the program's error trap or prints
// the message (with " in " and the line number) and returns to the input
// cycle without a prompt.
#pragma once

#include "host/error.h"
#include "value/interp.h"

namespace kalmir {

// Handles an error raised at the TextPointer. Returns true when execution
// continues at the error trap (the TextPointer is then set there).
bool HandleError(Interp& I, ErrorCode code);

}  // namespace kalmir
