// The clock as the system sees it: the DOS date and time of day, and the
// BIOS timer tick counter (about 18.2065 ticks a second, counted from
// midnight; a day has 0x1800B0 ticks), both taken from the host's local
// wall-clock time. The time source is injectable so that tests run on a
// clock of their own.
#pragma once

#include <time.h>

#include <cstdint>

namespace kalmir {

// Local wall-clock time: seconds since 1970-01-01 00:00 local time (the UTC
// offset in force already added) and the nanoseconds into that second.
struct LocalInstant {
  int64_t seconds = 0;
  uint32_t nanoseconds = 0;
};

class TimeSource {
 public:
  virtual ~TimeSource() = default;
  virtual LocalInstant Now() = 0;
  virtual void Sleep(uint64_t nanoseconds) = 0;
};

// A host instant (CLOCK_REALTIME) in local wall-clock time: the UTC offset
// that the time zone has at that instant added, the nanoseconds kept.
LocalInstant LocalInstantOf(const struct timespec& host);

// The host's real-time clock in its local time zone.
class SystemTimeSource final : public TimeSource {
 public:
  LocalInstant Now() override;
  void Sleep(uint64_t nanoseconds) override;
};

// The date and time as DOS reports them. dayOfWeek: 0 is Sunday.
struct DosDateTime {
  uint16_t year = 1980;
  uint8_t month = 1, day = 1, dayOfWeek = 0;
  uint8_t hours = 0, minutes = 0, seconds = 0, hundredths = 0;
};

inline constexpr uint32_t kTicksPerDay = 0x18 * 65536 + 0xB0;
static_assert(kTicksPerDay % 16 == 0, "the tick arithmetic divides by 16");

// The tick counter at an instant, with how far the current tick has run.
struct TickReading {
  uint32_t ticks = 0;          // 0 .. kTicksPerDay - 1
  uint32_t nanosIntoTick = 0;  // time since this tick began
  uint32_t nanosToNextTick = 0;
};

DosDateTime DateTimeAt(LocalInstant t);
TickReading TicksAt(LocalInstant t);

class Clock {
 public:
  explicit Clock(TimeSource& source) : source_(source) {}

  DosDateTime Now() { return DateTimeAt(source_.Now()); }
  TickReading ReadTicks() { return TicksAt(source_.Now()); }
  uint32_t ticks() { return ReadTicks().ticks; }
  // Waits until the tick counter changes and returns the new count.
  uint32_t WaitForNextTick();

 private:
  TimeSource& source_;
};

}  // namespace kalmir
