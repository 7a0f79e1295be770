// The random generator, the clock functions on a clock of the test's own,
// and the small system functions.
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include "funcs/clock_functions.h"
#include "funcs_test_util.h"
#include "host/dos_files.h"

namespace kalmir::testing {
namespace {

using test::Z;

// The minimal standard generator computed independently: seed * 16807^k mod (2^31 - 1).
uint32_t ParkMiller(uint32_t seed, unsigned steps) {
  // Raises the multiplier to the step count by modular exponentiation, then multiplies by the
  // seed. ParkMiller(1, 2) is 16807^2 = 282475249.
  Z m(2147483647), g(16807), e{long(steps)}, r;
  mpz_powm(r.z, g.z, e.z, m.z);
  mpz_mul_ui(r.z, r.z, seed);
  mpz_mod(r.z, r.z, m.z);
  return uint32_t(mpz_get_ui(r.z));
}

// A clock that stands still until the test moves it (or something sleeps).
class FakeTime : public TimeSource {
 public:
  LocalInstant Now() override { return now; }
  void Sleep(uint64_t ns) override { Advance(ns); }
  void Advance(uint64_t ns) {
    uint64_t total = now.nanoseconds + ns;
    now.seconds += int64_t(total / 1000000000u);
    now.nanoseconds = uint32_t(total % 1000000000u);
  }
  void Set(int year, int month, int day, int h, int m, int s, uint32_t ns = 0) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = h;
    t.tm_min = m;
    t.tm_sec = s;
    // timegm applies no time zone, so the fields come back from the instant as they were set,
    // whatever TZ the host has.
    now = {int64_t(timegm(&t)), ns};
  }
  LocalInstant now;
};

class SystemFunctionsTest : public FuncsTest {
 protected:
  SystemFunctionsTest() : clock(fake) { I.clock = &clock; }
  // Must stay declared before clock: members are initialised in this order, and clock is
  // constructed from fake.
  FakeTime fake;
  Clock clock;
};

TEST_F(SystemFunctionsTest, RandomizeAndIrndFollowTheMinimalStandardGenerator) {
  // randomize itself takes one step, so the first irnd shows step 2: the low 15 bits of 282475249
  // are 15089.
  EXPECT_EQ(Type({"randomize 1", "print irnd; irnd; irnd"}), " 15089  11481  3114 \n");
  EXPECT_EQ(I.randomSeed, ParkMiller(1, 4));
  Type({"randomize 1"});
  for (int i = 0; i < 9999; ++i) EvalLong("irnd");
  EXPECT_EQ(I.randomSeed, 1043618065u);  // the generator's published check value
  // The same seed gives the same sequence.
  Type({"randomize 1234"});
  long first = EvalLong("irnd");
  Type({"randomize 1234"});
  EXPECT_EQ(EvalLong("irnd"), first);
  EXPECT_EQ(first, long(ParkMiller(1234, 2) & 0x7FFF));
  // Clearing the variables seeds with 4660.
  EXPECT_EQ(Type({"10 print irnd", "run"}),
            " " + std::to_string(ParkMiller(4660, 2) & 0x7FFF) + " \n");
}

TEST_F(SystemFunctionsTest, RandomizeZeroStopsTheGenerator) {
  // 0 times 16807 is 0, so from this seed the state cannot leave 0.
  Type({"randomize 0"});
  EXPECT_EQ(EvalLong("irnd"), 0);
  EXPECT_TRUE(Eval("rnd").isZero());
  EXPECT_EQ(Type({"randomize 65536"}), "Illegal parameter \n");
  EXPECT_EQ(Type({"randomize -1"}), "Illegal parameter \n");
  EXPECT_EQ(Type({"randomize \"a\""}), "Illegal parameter \n");
  EXPECT_EQ(Type({"randomize 7: print 5"}), " 5 \n");
  EXPECT_EQ(I.randomSeed, ParkMiller(7, 1));
}

TEST_F(SystemFunctionsTest, RandomizeAloneTakesTheClock) {
  fake.Set(2024, 3, 7, 13, 5, 7);
  Type({"randomize"});
  // Halving the hour keeps the seed within 16 bits: the maximum is (11 * 60 + 59) * 60 + 59 =
  // 43199. Here it is 21907.
  EXPECT_EQ(I.randomSeed, ParkMiller(((13 / 2) * 60 + 5) * 60 + 7, 1));
  fake.Set(2024, 3, 7, 1, 0, 0);  // (0 * 60 + 0) * 60 + 0 is 0: the seed is 1
  Type({"randomize:"});
  EXPECT_EQ(I.randomSeed, ParkMiller(1, 1));
}

TEST_F(SystemFunctionsTest, RndIsARealOfTheSeedsBits) {
  for (uint16_t p : {2, 4, 7}) {
    I.prec.point = p;
    Type({"randomize 99"});
    for (int i = 0; i < 200; ++i) {
      ValueRef v = Eval("rnd");
      uint32_t s = I.randomSeed;
      // The 31-bit seed moves up one bit and its top bit is repeated in bit 0. A seed of 2^30
      // gives 0x80000001, so lo is 1 and hi is 0x8000.
      uint32_t f = uint32_t(2 * s + (2 * uint64_t(s) >= (1ull << 31)));
      uint16_t lo = uint16_t(f), hi = uint16_t(f >> 16);
      // The real is f / 2^32, held in the top two of the p fraction words, lowest word first. A
      // zero top word is dropped, which shortens the length in the header by one.
      ASSERT_EQ(v.header(), 0x4000 | (hi ? p : p - 1));
      for (int w = 1; w <= p - 2; ++w) ASSERT_EQ(v.word(w), 0);
      ASSERT_EQ(v.word(p - 1), lo);
      if (hi) {
        ASSERT_EQ(v.word(p), hi);
      }
    }
  }
}

TEST_F(SystemFunctionsTest, DateText) {
  fake.Set(2024, 3, 7, 9, 5, 2);
  // Month, day and hour are padded with a space, minutes and seconds with a zero.
  EXPECT_EQ(EvalString("date"), " 2024/ 3/ 7  9:05:02");
  EXPECT_EQ(EvalString("date$"), " 2024/ 3/ 7  9:05:02");
  fake.Set(2005, 12, 31, 23, 59, 59);
  EXPECT_EQ(EvalString("date"), " 2005/12/31 23:59:59");
  fake.Set(2010, 10, 10, 0, 0, 0);
  EXPECT_EQ(EvalString("date"), " 2010/10/10  0:00:00");
}

TEST_F(SystemFunctionsTest, TimeMeasuresFromClrTime) {
  fake.Set(2024, 3, 7, 23, 59, 58);  // a Thursday
  ClrTimeStatement(I);  // what `clr time` runs
  // 1:02:03 on from 23:59:58 passes midnight, so the change of day has to be counted.
  fake.Advance(1000000000ull * (3600 + 2 * 60 + 3));
  EXPECT_EQ(EvalString("time"), "  1:02:03");
  fake.Advance(1000000000ull * 3600 * 10);
  EXPECT_EQ(EvalString("time$"), " 11:02:03");
  fake.Advance(1000000000ull * 3600 * 100);
  EXPECT_EQ(EvalString("time"), " 111:02:03");
  // At most a week is measured: the days count modulo 7.
  fake.Advance(1000000000ull * 3600 * 24 * 6);
  // 111 + 144 = 255 hours are 10 days and 15 hours; 10 modulo 7 leaves 3 days, and 3 * 24 + 15 =
  // 87.
  EXPECT_EQ(EvalString("time"), " 87:02:03");
}

TEST_F(SystemFunctionsTest, Time1000CountsTicksAndTheirFraction) {
  fake.Set(2024, 3, 7, 12, 0, 0, 1000);
  ClrTimeStatement(I);  // waits for the next tick on the fake clock
  EXPECT_EQ(EvalLong("time1000"), 0);
  fake.Advance(1500000000ull);
  long ms = EvalLong("time1000");
  EXPECT_GE(ms, 1499);
  EXPECT_LE(ms, 1501);
  // Past midnight the count starts again from 0 and is taken as the next day.
  fake.Set(2024, 3, 7, 23, 59, 59, 900000000);
  ClrTimeStatement(I);
  fake.Set(2024, 3, 8, 0, 0, 1, 0);
  ms = EvalLong("time1000");
  // The wait ends at most one tick, about 55 ms, after 23:59:59.9, so some 1045 to 1100 ms have
  // passed by 0:00:01.
  EXPECT_GE(ms, 1000);
  EXPECT_LE(ms, 1100);
  // 0x1800AF is the last tick of a day. At 28125/512, about 54.93 ms a tick, it converts to
  // 86409613 ms, slightly more than the 86400000 of a day.
  EXPECT_EQ(ElapsedMilliseconds(0, TickReading{0x1800AF, 0, 1}), (0x1800AFull * 28125) / 512);
}

TEST_F(SystemFunctionsTest, SmallFunctions) {
  EXPECT_EQ(EvalString("version"), "KALMIR86(CGA) for IBM-PC version 8.8f");
  EXPECT_EQ(EvalString("version").size(), 37u);
  // The arrow constants are the PC keyboard's scan codes.
  EXPECT_EQ(EvalLong("#up"), 72);
  EXPECT_EQ(EvalLong("#down"), 80);
  EXPECT_EQ(EvalLong("#left"), 75);
  EXPECT_EQ(EvalLong("#right"), 77);
  EXPECT_EQ(EvalLong("#sys(0)"), 1);
  EXPECT_EQ(EvalLong("#sys(1)"), 7);
  EXPECT_EQ(EvalLong("#sys(2)"), 16);
  EXPECT_EQ(EvalError("#sys(3)"), Err(ErrorCode::IllegalParameter));
  con.SetCursor(5, 7);
  EXPECT_EQ(EvalLong("posx"), 5);
  EXPECT_EQ(EvalLong("posy"), 7);
  con.SetCursor(0, 0);
  EXPECT_EQ(EvalLong("posx + posy"), 0);
  EXPECT_EQ(EvalLong("modulus"), 0);
}

TEST_F(SystemFunctionsTest, DirNamesTheCurrentDirectory) {
  // The process id keeps runs side by side apart, as mkdir fails on a directory that exists.
  std::string root = ::testing::TempDir() + "kalmir_dir_" + std::to_string(::getpid());
  ASSERT_EQ(::mkdir(root.c_str(), 0755), 0);
  ASSERT_EQ(::mkdir((root + "/Sub").c_str(), 0755), 0);
  DosFiles files(root, [](std::string_view) { return std::optional<std::string>(); });
  I.files = &files;
  EXPECT_EQ(EvalString("dir"), "C:\\");
  // The lower-case name finds the directory Sub, and the functions then report the spelling on
  // disk.
  ASSERT_EQ(files.drives().ChangeDirectory("sub"), FileError::None);
  EXPECT_EQ(EvalString("files"), "C:\\Sub");
  ::rmdir((root + "/Sub").c_str());
  ::rmdir(root.c_str());
}

}  // namespace
}  // namespace kalmir::testing
