#include <gtest/gtest.h>

#include <time.h>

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

TEST(Clock, SystemSourceIsLocalTime) {
  SystemTimeSource source;
  for (int attempt = 0; attempt < 3; ++attempt) {
    time_t before = time(nullptr);
    DosDateTime d = DateTimeAt(source.Now());
    time_t after = time(nullptr);
    if (before != after) continue;  // a second passed in between: read again
    struct tm tm;
    ASSERT_NE(localtime_r(&before, &tm), nullptr);
    EXPECT_EQ(d.year, tm.tm_year + 1900);
    EXPECT_EQ(d.month, tm.tm_mon + 1);
    EXPECT_EQ(d.day, tm.tm_mday);
    EXPECT_EQ(d.dayOfWeek, tm.tm_wday);
    EXPECT_EQ(d.hours, tm.tm_hour);
    EXPECT_EQ(d.minutes, tm.tm_min);
    EXPECT_EQ(d.seconds, tm.tm_sec);
    EXPECT_LT(d.hundredths, 100);
    return;
  }
  FAIL() << "the clock did not hold still for a second";
}

}  // namespace
}  // namespace kalmir
