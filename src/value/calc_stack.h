// The calculation stack: fixed slots of 1,088 bytes in the data space, growing
// downward from the `res` slot toward the end of the program text. The top
// slot is the most recent value; a binary operation leaves its result in the
// left operand's slot (the one above the top) and pops once.
#pragma once

#include <cstdint>

#include "host/error.h"
#include "host/memory_map.h"

namespace kalmir {

struct CalcStack {
  uint16_t top = mm::kResSlot;  // offset of the top slot; kResSlot when empty
  // Lowest offset a slot may start at: one slot above the end of the program text.
  uint16_t limit = uint16_t(mm::kTextStart + 1 + mm::kSlotBytes);

  bool empty() const { return top == mm::kResSlot; }
  int depth() const { return (mm::kResSlot - top) / mm::kSlotBytes; }
  uint16_t below(int k = 1) const { return uint16_t(top - k * mm::kSlotBytes); }
  uint16_t above(int k = 1) const { return uint16_t(top + k * mm::kSlotBytes); }

  // Takes a new top slot and returns its offset.
  uint16_t Push() {
    if (int(top) - int(mm::kSlotBytes) < int(limit)) Raise(ErrorCode::CalcStackFull);
    top = uint16_t(top - mm::kSlotBytes);
    return top;
  }
  void Pop() {
    if (top >= mm::kResSlot) Raise(ErrorCode::SystemError);
    top = uint16_t(top + mm::kSlotBytes);
  }
  // Checks that k free slots lie below the top (scratch space used without pushing).
  void RequireFree(int k) const {
    if (int(top) - k * int(mm::kSlotBytes) < int(limit)) Raise(ErrorCode::CalcStackFull);
  }
  // The program text moved its end: the stack may not come within one slot of it.
  void SetTextEnd(uint16_t textEnd) { limit = uint16_t(textEnd + mm::kSlotBytes); }
  void Reset() { top = mm::kResSlot; }
};

}  // namespace kalmir
