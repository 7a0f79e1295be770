// The clock as the language sees it: `date`, `time` and `time1000` as
// operands, and the stopwatch reference that `clr time` sets.
#pragma once

#include "value/interp.h"

namespace kalmir {

// `clr time`: records the stopwatch reference (entered after the `time` token).
void ClrTimeStatement(Interp& I);

}  // namespace kalmir
