// What the block statements share: the nesting guard and the element rules.
// A short element holds 0 or a one-word integer below 32768 in magnitude;
// whatever else a block statement would store there is "Overflow". A long
// or extra-long element holds any value of at most its capacity.
#pragma once

#include <cstdint>
#include <cstring>

#include "exec/block_region.h"
#include "host/error.h"
#include "value/eval.h"
#include "value/value.h"

namespace kalmir {

// Marks a block statement as running for as long as it runs, however it
// ends; one started meanwhile is "Block cannot be nested".
class BlockGuard {
 public:
  explicit BlockGuard(Interp& I) : I_(I) {
    if (I.blockActive) Raise(ErrorCode::BlockNested);
    I.blockActive = true;
  }
  ~BlockGuard() { I_.blockActive = false; }
  BlockGuard(const BlockGuard&) = delete;
  BlockGuard& operator=(const BlockGuard&) = delete;

 private:
  Interp& I_;
};

// The short element word for v ("Overflow" unless 0 or a one-word integer
// below 32768 in magnitude).
inline uint16_t ShortElementWord(ValueRef v) {
  WordResult w = ValueAsSignedWord(v);
  if (!w.ok) Raise(ErrorCode::Overflow);
  return w.value;
}

// Copies the value at src (1 + L words) to dst, which does not overlap it.
// Element values are mostly a few words long: the header, then the data
// words eight bytes at a time as the kernel writes them (so that reading a
// result just written is forwarded from its stores), then the last words;
// never a byte beyond the value.
inline void CopyValue(uint8_t* dst, const uint8_t* src) {
  const size_t n = 2 * (1 + size_t(Memory::load16(src) & kLenMask));
  std::memcpy(dst, src, 2);
  size_t i = 2;
  for (; i + 8 <= n; i += 8) std::memcpy(dst + i, src + i, 8);
  for (; i < n; i += 2) std::memcpy(dst + i, src + i, 2);
}

// Stores v into the element at `p` of the region's array by the rules above.
inline void StoreElement(const ArrayShape& a, uint8_t* p, ValueRef v) {
  if (a.isShort()) return Memory::store16(p, ShortElementWord(v));
  if (v.len() > a.capacity) Raise(ErrorCode::Overflow);
  CopyValue(p, v.bytes());
}

// The element at `p` as a value in dst (a short element becomes an integer).
inline void LoadElement(const ArrayShape& a, const uint8_t* p, ValueRef dst) {
  if (a.isShort()) return LoadShortValue(dst, Memory::load16(p));
  CopyValue(dst.bytes(), p);
}

// The error of two regions whose element counts differ, once the elements
// they pair have been processed.
inline void RequireSameCount(const BlockRegion& a, const BlockRegion& b) {
  if (a.count != b.count) Raise(ErrorCode::DifferentMembers);
}

}  // namespace kalmir
