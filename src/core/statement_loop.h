// The statement loop: reads items at the TextPointer and dispatches each
// statement token through the statement table; handles line ends, the end
// of the program and of a direct line, and the line-start processing (label
// skip, keyboard check, trace hook).
#pragma once

#include <cstdint>

#include "value/interp.h"

namespace kalmir {

// Runs statements from I.tp. Returns when a direct line ends or, when
// `routineDepth` >= 0, as soon as the RoutineStack falls below that depth (a
// user function called inside an expression has returned). Leaves by
// exception for errors, `end`, Break and the like.
void RunStatements(Interp& I, int routineDepth = -1);

// Line start: a leading LabelItem is skipped, then the keyboard check point
// (or the trace hook when tracing).
void LineStart(Interp& I);

// The keyboard check point (also reached by `nop`): a load of the console's
// attention flag, which only a terminal back end raises; then a waiting
// Ctrl-C breaks.
void KeyboardAttention(Interp& I);
inline void KeyboardCheck(Interp& I) {
  if (I.con.attention()) KeyboardAttention(I);
}

// A pending Break (armed by SIGINT or a Ctrl-C key), noticed before an item.
[[noreturn]] void BreakAt(Interp& I, uint16_t p);
inline void CheckBreak(Interp& I) {
  if (!*I.breakArmed) return;
  *I.breakArmed = 0;
  if (I.breakEnabled) BreakAt(I, I.tp);
}

}  // namespace kalmir
