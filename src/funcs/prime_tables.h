// The two prime tables of the ConstantsArea, loaded at start-up from the
// constants file. Entry k of PrimeTable16 (k >= 1) is the k-th prime and
// entry 0 is 1; the table ends with a zero word after 65521. PrimeTable17
// holds the 5,709 primes between 65536 and 2^17, each as the word
// p - 65536 rotated right by one bit (p is odd, so bit 15 is set), and ends
// with a zero word too. The tables are the only source of small primes.
#pragma once

#include <cstdint>

#include "host/memory.h"
#include "host/memory_map.h"

namespace kalmir {

inline constexpr uint16_t kPrimeTable16Offset = 0x1E22;   // entry 0, the word 1
inline constexpr uint16_t kPrimeTable17Offset = 0x5142;
inline constexpr int kPrimeTable16Count = 6542;           // primes below 65536
inline constexpr int kPrimeTable17Count = 5709;           // primes from 65536 to 2^17
inline constexpr int kLastPrimeIndex = kPrimeTable16Count + kPrimeTable17Count;  // 12251

// A read-only view of the prime tables in the image.
class PrimeTables {
 public:
  explicit PrimeTables(const Memory& mem) : area_(mem.para(mm::kConstantsSeg)) {}

  // PrimeTable16 entry k, 0 <= k <= 6543 (6543 is the end mark).
  uint16_t small(int k) const { return Memory::load16(area_ + kPrimeTable16Offset + 2 * k); }
  // PrimeTable17 entry j as stored, 0 <= j <= 5709 (5709 is the end mark).
  uint16_t largeWord(int j) const { return Memory::load16(area_ + kPrimeTable17Offset + 2 * j); }
  // The prime PrimeTable17 entry j stands for: 65536 + the stored word rotated left by one.
  uint32_t large(int j) const {
    uint16_t w = largeWord(j);
    return 65536u + uint16_t((w << 1) | (w >> 15));
  }
  // PrimeTable16 from entry 1 (the prime 2) on, as a plain word array.
  const uint8_t* smallBytes() const { return area_ + kPrimeTable16Offset + 2; }

 private:
  const uint8_t* area_;
};

}  // namespace kalmir
