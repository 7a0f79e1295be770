// The check every value read from a data file passes before use: the
// layouts of every type accepted, broken ones refused.
#include <gtest/gtest.h>

#include <vector>

#include "files/value_image.h"

namespace kalmir {
namespace {

bool WellFormed(std::vector<uint16_t> words) {
  std::vector<uint8_t> bytes;
  for (uint16_t w : words) {
    bytes.push_back(uint8_t(w));
    bytes.push_back(uint8_t(w >> 8));
  }
  return WellFormedValue(bytes.data(), words.size());
}

TEST(ValueImage, TheLayoutsOfEveryTypeAreAccepted) {
  const std::vector<std::vector<uint16_t>> good = {
      {0x0000},                                        // zero
      {0x0002, 0x1170, 0x0001},                        // 70000
      {0x8001, 0x0001},                                // -1
      {0x1004, 0x8001, 0x0001, 0x0001, 0x0003},        // -1//3
      {0x4005, 0, 0, 0, 0x8000, 0x0001},               // 1.5 at POINT 4
      {0x4001, 0x0001},                                // the smallest real
      {0x2003, 0x0000, 0x0001, 0x0001},                // #i
      {0x0800},                                        // ""
      {0x8801, 0x0061},                                // "a"
      {0x0401, 0x0000},                                // pack()
      {0x0405, 0x0002, 0x0001, 0x0005, 0x8801, 0x0061},  // pack(5, "a")
      {0x0C04, 0x0002, 0x0000, 0x0001, 0x0001},        // _x
      {0x1803, 0x0007, 0x0000, 0x0001},                // _x modulo 7
  };
  for (size_t i = 0; i < good.size(); ++i) EXPECT_TRUE(WellFormed(good[i])) << "case " << i;
}

TEST(ValueImage, BrokenLayoutsAreRefused) {
  const std::vector<std::vector<uint16_t>> bad = {
      {0x0002, 0x1170, 0x0000},                        // a zero top word
      {0x4000},                                        // a real without words
      {0x1004, 0x0001, 0x0001, 0x0001, 0x0000},        // denominator 0
      {0x1004, 0x0001, 0x0001, 0x8001, 0x0003},        // a negative denominator
      {0x1005, 0x0001, 0x0001, 0x0001, 0x0003, 0x0000},  // parts shorter than the whole
      {0x1003, 0x0002, 0x0001, 0x0001},                // a part longer than the whole
      {0x2003, 0x0800, 0x0001, 0x0001},                // a string as a complex part
      {0x8800},                                        // an odd count of no bytes
      {0x0406, 0x0002, 0x0001, 0x0005, 0x8801, 0x0061, 0x0000},  // members short of the length
      {0x0C03, 0x0001, 0x8801, 0x0061},                // a string as a coefficient
      {0x0C01, 0x0000},                                // a polynomial of no coefficients
      {0x1803, 0x0007, 0x0007, 0x0001},                // a residue not below its modulus
      {0x1802, 0x0000, 0x0001},                        // modulus 0
      {0x8401, 0x0000},                                // a sign on a list
      {0x7C01, 0x0001},                                // no such type
      {0x0003, 0x0001},                                // words missing
  };
  for (size_t i = 0; i < bad.size(); ++i) EXPECT_FALSE(WellFormed(bad[i])) << "case " << i;
  // A string may hold 1080 bytes, not more.
  std::vector<uint16_t> s(541, 0x2020);
  s[0] = 0x0800 | 540;
  EXPECT_TRUE(WellFormed(s));
  s[0] = 0x0800 | 541;
  s.push_back(0x2020);
  EXPECT_FALSE(WellFormed(s));
}

}  // namespace
}  // namespace kalmir
