// Inside the mixed arithmetic: values kept on the machine stack while an
// operation works (each has the room of one calculation slot, so any kernel
// routine may write a 540-word result into it), and the checked access to
// the two sub-values of a rational or a complex value. Not for use outside
// src/arith.
#pragma once

#include <bit>
#include <cstring>

#include "arith/mpn.h"
#include "host/error.h"
#include "value/value.h"

namespace kalmir::numeric {

// A working value of one slot's size. Not initialised: the first write
// gives it a header.
struct LocalValue {
  alignas(8) uint8_t bytes[2 * kSlotWords];
  ValueRef v() { return ValueRef(bytes); }
};

// A stored length beyond the calculation limit cannot come from arithmetic;
// refusing it keeps a damaged value from overrunning a working buffer.
inline void CheckLength(ValueRef v) {
  if (v.len() > kMaxWords) Raise(ErrorCode::Overflow);
}

// Copies src (1 + L words) to dst, which has a slot's room.
inline void CopyValue(ValueRef dst, ValueRef src) {
  CheckLength(src);
  std::memmove(dst.bytes(), src.bytes(), src.sizeBytes());
}

// The two sub-values of a rational (numerator, denominator) or a complex
// value (real part, imaginary part).
struct Parts {
  ValueRef first, second;
};

inline Parts PartsOf(ValueRef v) {
  CheckLength(v);
  ValueRef first(v.data());
  if (first.sizeWords() >= v.len()) Raise(ErrorCode::Overflow);
  ValueRef second = first.next();
  if (first.sizeWords() + second.sizeWords() > v.len()) Raise(ErrorCode::Overflow);
  return {first, second};
}

// Writes the pair layout (header type | L, then x, then y) into out; x and y
// must not lie in out's slot. "Overflow" when L exceeds 540 words.
inline void StorePair(ValueRef out, uint16_t type, ValueRef x, ValueRef y) {
  size_t lx = x.sizeWords(), ly = y.sizeWords();
  if (lx + ly > kMaxWords) Raise(ErrorCode::Overflow);
  std::memmove(out.data(), x.bytes(), 2 * lx);
  std::memmove(out.data() + 2 * lx, y.bytes(), 2 * ly);
  out.setHeader(uint16_t(type | (lx + ly)));
}

// The magnitude of v times 65536^s in limbs (room for LimbsForWords(len + s)
// of them); returns the limb count, not normalised.
inline size_t LoadShifted(ValueRef v, size_t s, Limb* out) {
  size_t len = v.len();
  size_t n = LimbsForWords(len + s);
  MpnZero(out, n);
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(reinterpret_cast<uint8_t*>(out) + 2 * s, v.data(), 2 * len);
  } else {
    for (size_t i = 0; i < len; ++i)
      out[(i + s) / 4] |= Limb(v.word(i + 1)) << (16 * ((i + s) % 4));
  }
  return n;
}

inline bool IsOne(ValueRef v) { return v.header() == 1 && v.word(1) == 1; }

}  // namespace kalmir::numeric
