#include "exec/block_region.h"

#include "host/error.h"
#include "text/tokens.h"
#include "value/eval.h"
#include "value/word_index.h"

namespace kalmir {

namespace {

// One index of a range: an expression whose value is 0 or a
// positive one-word integer.
uint16_t RegionIndex(Interp& I) {
  WordResult w = EvalWordIndex(I);
  if (!w.ok) Raise(ErrorCode::IllegalArrayIndex);
  return w.value;
}

// One dimension's range: `*`, i, or i..j, checked against the
// dimension's maximum index.
void ReadRange(Interp& I, uint16_t maxIndex, uint16_t& first, uint16_t& last) {
  if (PeekItem(I) == tok::kMul) {
    ++I.tp;
    first = 0;
    last = maxIndex;
    return;
  }
  first = last = RegionIndex(I);
  if (PeekItem(I) == tok::kDotDot) {
    ++I.tp;
    last = RegionIndex(I);
  }
  if (last > maxIndex || first > last) Raise(ErrorCode::IllegalArrayIndex);
}

}  // namespace

void ParseRegion(Interp& I, BlockRegion& r) {
  const uint8_t* ref = I.mem.ds(I.tp);
  // not implemented yet: regions of expanded-memory arrays (`block ema(`)
  if (!tok::isArrayClass(ref[0])) Raise(ErrorCode::SyntaxError);
  uint16_t entry = Memory::load16(ref + 2);
  I.tp = uint16_t(I.tp + 2 + ref[1]);
  r.array = ArrayOf(I, entry);
  const int d = r.array.dims;
  if (d < 1 || d > 3) Raise(ErrorCode::IllegalArrayIndex);   // a header changed by poke
  const int shift = 3 - d;
  for (int k = 0; k < shift; ++k) {
    r.first[k] = r.last[k] = 0;
    r.stride[k] = 0;
  }
  r.count = 1;
  for (int k = 0; k < d; ++k) {
    uint16_t& first = r.first[shift + k];
    uint16_t& last = r.last[shift + k];
    ReadRange(I, r.array.maxIndex[k], first, last);
    r.stride[shift + k] = r.array.stride[k];
    r.count *= uint64_t(last - first) + 1;
    uint8_t next = PeekItem(I);
    if (k + 1 < d) {
      if (next != tok::kComma) Raise(ErrorCode::IllegalArrayIndex);
      ++I.tp;
    } else {
      if (next == tok::kComma) Raise(ErrorCode::SyntaxError);
      if (next != tok::kCloseParen) Raise(ErrorCode::IllegalArrayIndex);
      ++I.tp;
    }
  }
}

}  // namespace kalmir
