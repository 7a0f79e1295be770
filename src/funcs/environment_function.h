// getenv( s ): the value of an environment variable, or the integer 0; the
// empty name gives the environment block itself. The environment is the
// host's, as the interpreter was started with it (and as changed since by
// the host process, which kalmir itself never does).
#pragma once

#include "value/interp.h"

namespace kalmir {

void GetenvFunction(Interp& I);

}  // namespace kalmir
