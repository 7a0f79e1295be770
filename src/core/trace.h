// Line tracing: `tron` prints "$" and the line number before every line a
// program executes; with `tron stop` each line is listed and waits at the
// step prompt; `tron skip` leaves out routines called deeper than where it
// was given.
#pragma once

#include "value/interp.h"

namespace kalmir {

// Runs at every line start while tracing is on.
void TraceHook(Interp& I);
// A direct line typed at the step prompt has ended: the step prompt returns.
void StepPromptAtDirectEnd(Interp& I);

void TronCommand(Interp& I);
void TroffCommand(Interp& I);

}  // namespace kalmir
