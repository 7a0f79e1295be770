/*
 * Turns host time into the DOS date and the tick count. An instant is first shifted to local
 * seconds; DateTimeAt and TicksAt then do plain arithmetic on it, and WaitForNextTick sleeps for
 * what TicksAt says is left.
 */
#include "host/clock.h"

#include <time.h>

#include <cerrno>

namespace kalmir {

LocalInstant LocalInstantOf(const struct timespec& host) {
  struct tm local;
  time_t secs = host.tv_sec;
  // When localtime_r fails the offset is 0 and the time stays UTC.
  long offset = localtime_r(&secs, &local) != nullptr ? local.tm_gmtoff : 0;
  return {int64_t(host.tv_sec) + offset, uint32_t(host.tv_nsec)};
}

LocalInstant SystemTimeSource::Now() {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return LocalInstantOf(ts);
}

void SystemTimeSource::Sleep(uint64_t nanoseconds) {
  struct timespec ts{time_t(nanoseconds / 1000000000u), long(nanoseconds % 1000000000u)};
  // An interrupted nanosleep stores the time left in ts, so the next round sleeps only the rest.
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Rounds down where / rounds toward zero: second -1 falls in day -1, at 86399 seconds into it.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

}  // namespace

DosDateTime DateTimeAt(LocalInstant t) {
  int64_t days = FloorDiv(t.seconds, kSecondsPerDay);
  int64_t secs = t.seconds - days * kSecondsPerDay;

  // Civil date from a day count (the proleptic Gregorian calendar, eras of 400 years).
  int64_t z = days + 719468;
  int64_t era = FloorDiv(z, 146097);
  int64_t doe = z - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Years run from March here, so a leap day comes last. Day 0 gives doy 306 and mp 10, hence
  // January 1, and the year is raised by one to 1970.
  int64_t mp = (5 * doy + 2) / 153;
  int64_t day = doy - (153 * mp + 2) / 5 + 1;
  int64_t month = mp < 10 ? mp + 3 : mp - 9;
  int64_t year = yoe + era * 400 + (month <= 2);

  DosDateTime d;
  d.year = uint16_t(year);
  d.month = uint8_t(month);
  d.day = uint8_t(day);
  d.dayOfWeek = uint8_t(days - FloorDiv(days + 4, 7) * 7 + 4);  // 1970-01-01 was a Thursday
  d.hours = uint8_t(secs / 3600);
  d.minutes = uint8_t(secs / 60 % 60);
  d.seconds = uint8_t(secs % 60);
  d.hundredths = uint8_t(t.nanoseconds / 10000000u);
  return d;
}

TickReading TicksAt(LocalInstant t) {
  // ticks = ns since midnight * 0x1800B0 / 86,400e9, with both terms divided by 16
  // so that the product stays within 64 bits.
  constexpr uint64_t kNum = kTicksPerDay / 16;             // 98,315
  constexpr uint64_t kDen = uint64_t(kSecondsPerDay) * 1000000000u / 16;
  int64_t days = FloorDiv(t.seconds, kSecondsPerDay);
  uint64_t ns = uint64_t(t.seconds - days * kSecondsPerDay) * 1000000000u + t.nanoseconds;
  uint64_t scaled = ns * kNum;
  TickReading r;
  r.ticks = uint32_t(scaled / kDen);
  uint64_t into = scaled % kDen;
  r.nanosIntoTick = uint32_t(into / kNum);
  // Rounded up, so that a sleep of this length does not end just short of the tick.
  r.nanosToNextTick = uint32_t((kDen - into + kNum - 1) / kNum);
  return r;
}

uint32_t Clock::WaitForNextTick() {
  uint32_t start = ReadTicks().ticks;
  for (;;) {
    TickReading r = ReadTicks();
    // Any difference counts, so the return to 0 at midnight also ends the wait.
    if (r.ticks != start) return r.ticks;
    source_.Sleep(r.nanosToNextTick);
  }
}

}  // namespace kalmir
