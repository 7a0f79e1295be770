// `neg block` and `swap block`.
#include <algorithm>

#include "exec/block_elements.h"
#include "exec/blocks.h"
#include "text/tokens.h"

namespace kalmir {

void NegateBlock(Interp& I) {
  BlockGuard guard(I);
  BlockRegion r;
  ParseRegion(I, r);
  RegionCursor c(r);
  for (uint64_t n = r.count; n != 0; --n, c.Advance()) {
    uint8_t* p = I.mem.linear(c.address());
    if (r.isShort()) {
      uint16_t w = Memory::load16(p);
      // Zero is left alone, since flipping its sign bit would store 0x8000, a zero with a sign; 5
      // becomes 0x8005.
      if (w != 0) Memory::store16(p, uint16_t(w ^ kSignBit));
    } else {
      NegateValue(ValueRef(p));
    }
  }
}

void SwapBlock(Interp& I) {
  BlockGuard guard(I);
  BlockRegion a, b;
  ParseRegion(I, a);
  Expect(I, tok::kComma);
  if (PeekItem(I) == tok::kBlock) ++I.tp;
  ParseRegion(I, b);
  // Raw words are exchanged without conversion, so the classes must match before anything is
  // written.
  if (a.array.cls != b.array.cls) Raise(ErrorCode::TypeMismatch);
  RegionCursor ca(a), cb(b);
  for (uint64_t n = std::min(a.count, b.count); n != 0; --n, ca.Advance(), cb.Advance()) {
    uint8_t* p = I.mem.linear(ca.address());
    uint8_t* q = I.mem.linear(cb.address());
    // An element paired with itself is skipped, as swap_ranges needs ranges that do not overlap.
    if (p == q) continue;
    // Both values with their headers, as `swap` exchanges two variables;
    // never more than an element holds.
    size_t words = 1;
    // The longer value sets the span: lengths 2 and 5 exchange 6 words, header included.
    if (!a.isShort())
      words += std::min(std::max(ValueRef(p).len(), ValueRef(q).len()), a.array.capacity);
    std::swap_ranges(p, p + 2 * words, q);
  }
  // Regions of 3 and 5 elements keep their three exchanged pairs when this raises.
  RequireSameCount(a, b);
}

}  // namespace kalmir
