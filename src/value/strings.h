// String values: header 0x0800 | ceil(n/2) words, bit 15 set when the byte
// count n is odd (the spare high byte is then 0), two bytes per word with
// the first byte low.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "value/value.h"

namespace kalmir {

inline size_t StringByteCount(ValueRef v) { return 2u * v.len() - ((v.header() & kSignBit) ? 1 : 0); }

inline uint16_t StringHeader(size_t n) {
  return uint16_t(kTypeString | ((n + 1) / 2) | ((n & 1) ? kSignBit : 0));
}

// Writes the string of n bytes (n <= 1080) into v.
inline void MakeString(ValueRef v, const uint8_t* bytes, size_t n) {
  std::memmove(v.data(), bytes, n);
  if (n & 1) v.data()[n] = 0;
  v.setHeader(StringHeader(n));
}

// Sets the header of the string whose n bytes (n <= 1080) already stand in
// v, writing the pad byte when n is odd.
inline void SetStringLength(ValueRef v, size_t n) {
  if (n & 1) v.data()[n] = 0;
  v.setHeader(StringHeader(n));
}

inline void MakeEmptyString(ValueRef v) { v.setHeader(kTypeString); }

}  // namespace kalmir
