// The clock as the language sees it: `date`, `time` and `time1000` as
// operands, and the stopwatch reference that `clr time` sets.
#pragma once

#include <cstdint>
#include <string>

#include "host/clock.h"
#include "value/interp.h"

namespace kalmir {

// The interpreter's clock ("System error" if none is attached).
Clock& ClockOf(Interp& I);

// `clr time`: records the stopwatch reference (entered after the `time` token).
void ClrTimeStatement(Interp& I);

// The operands `date`/`date$` and `time`/`time$` (entered after their
// token) and the function `time1000`.
void DateFunction(Interp& I);
void TimeFunction(Interp& I);
void Time1000Function(Interp& I);

// The texts and numbers behind them, for a given reading of the clock.
// " 2024/ 3/ 7  9:05:02": the century, month, day and hour fields have a
// leading blank for a zero, year-of-century, minute and second a "0".
std::string DateText(const DosDateTime& now);
// The time since the reference as " h:mm:ss" (hours: two characters, a
// leading blank below 10, three digits from 100 up), counted field by
// field with borrows, so at most a week is measured.
std::string ElapsedText(const DosDateTime& reference, const DosDateTime& now);
// Milliseconds since the reference tick: 28125/512 ms per tick plus the
// elapsed part of the current tick; a count below the reference has
// passed midnight.
uint32_t ElapsedMilliseconds(uint32_t referenceTicks, const TickReading& now);

}  // namespace kalmir
