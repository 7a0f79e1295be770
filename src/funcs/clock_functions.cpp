/*
 * Formats clock readings as text and measures the time since a stored reference. ClrTimeStatement
 * stores that reference in two forms, a tick count and a full date and time; TimeFunction
 * subtracts the second field by field, Time1000Function the first in ticks. The operand functions
 * push their result into a new slot, and the clock is reached through ClockOf, which raises an
 * error when there is none.
 */
#include "funcs/clock_functions.h"

#include "funcs/arguments.h"
#include "arith/natural.h"
#include "host/error.h"
#include "value/strings.h"

namespace kalmir {

namespace {

// Two characters: the tens digit written as `pad` when it is zero.
void AppendTwo(std::string& s, unsigned v, char pad) {
  s += v >= 10 ? char('0' + v / 10 % 10) : pad;
  s += char('0' + v % 10);
}

void PushText(Interp& I, const std::string& s) {
  ValueRef v = PushSlot(I);
  MakeString(v, reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

}  // namespace

Clock& ClockOf(Interp& I) {
  if (!I.clock) Raise(ErrorCode::SystemError);
  return *I.clock;
}

std::string DateText(const DosDateTime& now) {
  std::string s = " ";
  AppendTwo(s, now.year / 100, ' ');
  AppendTwo(s, now.year % 100, '0');
  s += '/';
  AppendTwo(s, now.month, ' ');
  s += '/';
  AppendTwo(s, now.day, ' ');
  s += ' ';
  AppendTwo(s, now.hours, ' ');
  s += ':';
  AppendTwo(s, now.minutes, '0');
  s += ':';
  AppendTwo(s, now.seconds, '0');
  return s;
}

std::string ElapsedText(const DosDateTime& ref, const DosDateTime& now) {
  // Each field less the reference's, borrowing from the next one up.
  int borrow = 0;
  auto field = [&borrow](int a, int b, int base) {
    int d = a - b - borrow;
    borrow = d < 0;
    return d < 0 ? d + base : d;
  };
  // The result is dropped, but the call sets the borrow for the seconds, so the fields must run
  // from smallest to largest. From 9:59:58.50 to 10:00:01.20 the seconds give 1 - 58 - 1 = -58,
  // hence 2, and the borrow runs on to leave 0:00:02.
  field(now.hundredths, ref.hundredths, 100);
  int seconds = field(now.seconds, ref.seconds, 60);
  int minutes = field(now.minutes, ref.minutes, 60);
  int hours = field(now.hours, ref.hours, 24);
  int days = field(now.dayOfWeek, ref.dayOfWeek, 7);
  unsigned total = unsigned(days * 24 + hours);
  std::string s = " ";
  if (total >= 100) s += char('0' + total / 100);
  AppendTwo(s, total % 100, total >= 100 ? '0' : ' ');
  s += ':';
  AppendTwo(s, unsigned(minutes), '0');
  s += ':';
  AppendTwo(s, unsigned(seconds), '0');
  return s;
}

uint32_t ElapsedMilliseconds(uint32_t referenceTicks, const TickReading& now) {
  uint64_t ticks = now.ticks >= referenceTicks ? now.ticks - referenceTicks
                                               : now.ticks + kTicksPerDay - referenceTicks;
  uint64_t tickNanos = uint64_t(now.nanosIntoTick) + now.nanosToNextTick;
  // Scaled to 28125 units per tick, as the whole ticks are: 18 ticks and no part give 506250 / 512
  // = 988 ms.
  uint64_t part = tickNanos ? 28125u * uint64_t(now.nanosIntoTick) / tickNanos : 0;
  return uint32_t((ticks * 28125u + part) / 512u);
}

void ClrTimeStatement(Interp& I) {
  Clock& clock = ClockOf(I);
  // Waiting first puts the reference on a tick boundary, since ElapsedMilliseconds counts no part
  // of a tick for it.
  I.stopwatch.ticks = clock.WaitForNextTick();
  I.stopwatch.at = clock.Now();
}

void DateFunction(Interp& I) { PushText(I, DateText(ClockOf(I).Now())); }

void TimeFunction(Interp& I) { PushText(I, ElapsedText(I.stopwatch.at, ClockOf(I).Now())); }

void Time1000Function(Interp& I) {
  Nat ms;
  ms.Set(ElapsedMilliseconds(I.stopwatch.ticks, ClockOf(I).ReadTicks()));
  StoreInteger(PushSlot(I), ms);
}

}  // namespace kalmir
