// The descriptor of an array in expanded memory. The table of 16 descriptors
// of 16 bytes lives in the image (mm::kEmsDescriptorSeg):
//   bytes 0-3   base: byte offset of the array in the EMS handle's memory;
//               its upper word is 0xFFFF while the array is not defined
//   bytes 4-5   a, the upper bound of the first index
//   bytes 8-9   b, the upper bound of the second index (0: one index)
//   the rest    not used
// A reset sets all 256 bytes to 0xFF.
#pragma once

#include <cstdint>
#include <cstring>

#include "host/memory.h"
#include "host/memory_map.h"

namespace kalmir {

class EmaDescriptor {
 public:
  static constexpr uint16_t kUndefined = 0xFFFF;
  // The four words a routine saves and restores for a local array: the base
  // (two words), a and b.
  static constexpr int kSavedWords = 4;

  EmaDescriptor(Memory& mem, uint16_t n) : p_(mem.para(mm::kEmsDescriptorSeg) + Offset(n)) {}

  // The offset of descriptor n in the table (n < mm::kEmaArrays).
  static constexpr uint16_t Offset(uint16_t n) { return uint16_t(n * mm::kEmaDescriptorBytes); }
  static void ResetTable(Memory& mem) {
    std::memset(mem.para(mm::kEmsDescriptorSeg), 0xFF, mm::kEmaArrays * mm::kEmaDescriptorBytes);
  }

  bool defined() const { return Memory::load16(p_ + 2) != kUndefined; }
  uint32_t base() const { return Memory::load32(p_); }
  uint16_t a() const { return Memory::load16(p_ + 4); }
  uint16_t b() const { return Memory::load16(p_ + 8); }

  void Define(uint32_t base, uint16_t a, uint16_t b) {
    Memory::store32(p_, base);
    Memory::store16(p_ + 4, a);
    Memory::store16(p_ + 8, b);
  }
  void MarkFree() { Memory::store16(p_ + 2, kUndefined); }

  uint16_t savedWord(int k) const { return Memory::load16(p_ + kSavedOffsets[k]); }
  void setSavedWord(int k, uint16_t w) { Memory::store16(p_ + kSavedOffsets[k], w); }

 private:
  static constexpr uint8_t kSavedOffsets[kSavedWords] = {0, 2, 4, 8};
  uint8_t* p_;
};

}  // namespace kalmir
