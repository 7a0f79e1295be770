#include <gtest/gtest.h>

#include <stdlib.h>
#include <time.h>

#include <string>
#include <utility>

#include "host/clock.h"

namespace kalmir {
namespace {

// Dates and days of the week from Python's datetime (isoweekday() % 7, so 0 is Sunday).
TEST(Clock, CivilDateAndTime) {
  struct { int64_t seconds; int year, month, day, dow, h, m, s; } cases[] = {
      {0, 1970, 1, 1, 4, 0, 0, 0},
      {-1, 1969, 12, 31, 3, 23, 59, 59},
      {315532800, 1980, 1, 1, 2, 0, 0, 0},
      {951827696, 2000, 2, 29, 2, 12, 34, 56},
      {1735689599, 2024, 12, 31, 2, 23, 59, 59},
      {4107568089, 2100, 3, 1, 1, 7, 8, 9},
      {-2208988800, 1900, 1, 1, 1, 0, 0, 0},
  };
  for (auto& c : cases) {
    DosDateTime d = DateTimeAt({c.seconds, 987654321});
    EXPECT_EQ(d.year, c.year) << c.seconds;
    EXPECT_EQ(d.month, c.month) << c.seconds;
    EXPECT_EQ(d.day, c.day) << c.seconds;
    EXPECT_EQ(d.dayOfWeek, c.dow) << c.seconds;
    EXPECT_EQ(d.hours, c.h) << c.seconds;
    EXPECT_EQ(d.minutes, c.m) << c.seconds;
    EXPECT_EQ(d.seconds, c.s) << c.seconds;
    EXPECT_EQ(d.hundredths, 98) << c.seconds;
  }
}

// Tick counts: floor(ns since midnight * 0x1800B0 / 86,400e9), computed in Python.
TEST(Clock, TickCounter) {
  EXPECT_EQ(kTicksPerDay, 1573040u);
  struct { int64_t seconds; uint32_t ns; uint32_t ticks; } cases[] = {
      {0, 0, 0},
      {0, 54925494, 0},
      {0, 54925495, 1},
      {1, 0, 18},
      {5, 0, 91},
      {3600, 0, 65543},
      {43200, 0, 786520},
      {86399, 999999999, 1573039},
      {86400 * 3 + 43200, 0, 786520},   // every day starts again at 0
      {-86400 + 3600, 0, 65543},        // also before 1970
  };
  for (auto& c : cases) {
    TickReading r = TicksAt({c.seconds, c.ns});
    EXPECT_EQ(r.ticks, c.ticks) << c.seconds << "." << c.ns;
    // Both parts of the tick add up to its length, 54,925,494.58 ns.
    uint64_t whole = uint64_t(r.nanosIntoTick) + r.nanosToNextTick;
    EXPECT_GE(whole, 54925494u) << c.seconds << "." << c.ns;
    EXPECT_LE(whole, 54925496u) << c.seconds << "." << c.ns;
  }
  EXPECT_EQ(TicksAt({43200, 0}).nanosIntoTick, 0u);  // noon falls on a tick boundary
}

class FakeTime : public TimeSource {
 public:
  LocalInstant Now() override {
    ++reads;
    return {int64_t(ns / 1000000000u), uint32_t(ns % 1000000000u)};
  }
  void Sleep(uint64_t d) override {
    ++sleeps;
    ns += d;
  }
  uint64_t ns = 0;
  int reads = 0, sleeps = 0;
};

TEST(Clock, WaitsForTheNextTick) {
  FakeTime t;
  t.ns = 86399ull * 1000000000u + 990000000u;  // the last tick of the day
  Clock clock(t);
  EXPECT_EQ(clock.ticks(), kTicksPerDay - 1);
  EXPECT_EQ(clock.WaitForNextTick(), 0u);      // midnight: the counter starts again
  EXPECT_LE(t.sleeps, 2);                      // it sleeps to the boundary, it does not spin
  uint32_t now = clock.ticks();
  EXPECT_EQ(clock.WaitForNextTick(), now + 1);
}

// Sets TZ for one test and puts the old value back.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* tz) {
    const char* old = getenv("TZ");
    hadOld_ = old != nullptr;
    if (hadOld_) old_ = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~ScopedTimeZone() {
    if (hadOld_) setenv("TZ", old_.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  bool hadOld_ = false;
  std::string old_;
};

// The date and time of a host instant are those localtime_r gives for it, in
// zones east and west of Greenwich and on both sides of their summer-time
// changes (POSIX rules, so no zone database is needed).
TEST(Clock, HostInstantIsLocalTime) {
  struct timespec now;
  ASSERT_EQ(clock_gettime(CLOCK_REALTIME, &now), 0);
  const struct timespec instants[] = {
      now,
      {0, 0},
      {951827696, 999999999},
      {1711846799, 5000000},   // 2024-03-31 00:59:59 UTC, the second before Europe's change
      {1711846800, 5000000},   // and the second of it
      {1730613599, 990000000}, // 2024-11-03 05:59:59 UTC, the second before the US change back
      {1730613600, 10000000},  // and the second of it
      {-2208988800, 123456789},
  };
  for (const char* tz : {"UTC0", "CET-1CEST,M3.5.0,M10.5.0/3", "EST5EDT,M3.2.0,M11.1.0",
                         "NPT-5:45", "<-0930>9:30"}) {
    ScopedTimeZone zone(tz);
    for (const auto& ts : instants) {
      DosDateTime d = DateTimeAt(LocalInstantOf(ts));
      struct tm tm;
      time_t secs = ts.tv_sec;
      ASSERT_NE(localtime_r(&secs, &tm), nullptr);
      std::string where = std::string(tz) + " at " + std::to_string(ts.tv_sec);
      EXPECT_EQ(d.year, tm.tm_year + 1900) << where;
      EXPECT_EQ(d.month, tm.tm_mon + 1) << where;
      EXPECT_EQ(d.day, tm.tm_mday) << where;
      EXPECT_EQ(d.dayOfWeek, tm.tm_wday) << where;
      EXPECT_EQ(d.hours, tm.tm_hour) << where;
      EXPECT_EQ(d.minutes, tm.tm_min) << where;
      EXPECT_EQ(d.seconds, tm.tm_sec) << where;
      EXPECT_EQ(d.hundredths, ts.tv_nsec / 10000000) << where;
    }
  }
}

// The system source reads CLOCK_REALTIME: its reading lies between two readings
// of that clock taken around it, each converted as above.
TEST(Clock, SystemSourceReadsTheRealTimeClock) {
  ScopedTimeZone zone("UTC0");  // no offset change can fall between the readings
  SystemTimeSource source;
  struct timespec before, after;
  ASSERT_EQ(clock_gettime(CLOCK_REALTIME, &before), 0);
  LocalInstant now = source.Now();
  ASSERT_EQ(clock_gettime(CLOCK_REALTIME, &after), 0);
  auto key = [](LocalInstant t) { return std::pair(t.seconds, t.nanoseconds); };
  EXPECT_LE(key(LocalInstantOf(before)), key(now));
  EXPECT_LE(key(now), key(LocalInstantOf(after)));
}

}  // namespace
}  // namespace kalmir
