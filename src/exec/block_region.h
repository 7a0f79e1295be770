// A block region: a rectangular part of an array, written as the array
// reference and one range per dimension (`*` the whole dimension,
// i a single index, i..j a range), closed by ")". The block statements
// visit a region's elements in row-major order, the last dimension fastest.
#pragma once

#include <cstdint>

#include "value/interp.h"
#include "value/variables.h"

namespace kalmir {

struct BlockRegion {
  ArrayShape array;
  // The index ranges and strides, right-aligned: the array's last dimension
  // is always range 2 and the ranges before its first dimension are 0..0,
  // so every region is walked as three nested ranges.
  uint16_t first[3] = {0, 0, 0};
  uint16_t last[3] = {0, 0, 0};
  uint32_t stride[3] = {0, 0, 0};
  uint64_t count = 0;       // elements in the region

  bool isShort() const { return array.isShort(); }
};

// At an array reference (the TextPointer on its class byte): reads the
// region up to and including its ")". "Syntax error" when the item is not
// an array of the three classes or a "," follows the last range;
// "Undefined array/variable" for an array that is not dimensioned; "Illegal
// array index" for an index that is not a word, beyond the dimension, a
// range whose start passes its end, or a missing "," or ")".
void ParseRegion(Interp& I, BlockRegion& r);

// Walks a region's element numbers in row-major order.
class RegionCursor {
 public:
  explicit RegionCursor(const BlockRegion& r) : r_(r) {
    for (int k = 0; k < 3; ++k) index_[k] = r.first[k];
    element_ = ElementOf(index_);
  }
  uint32_t element() const { return element_; }
  uint32_t address() const { return r_.array.Address(element_); }
  // Elements left in the current run of the last dimension, this one included.
  uint32_t run() const { return uint32_t(r_.last[2] - index_[2]) + 1; }
  // Steps to the next element (the caller counts the elements).
  void Advance() {
    if (index_[2] < r_.last[2]) {
      ++index_[2];
      element_ += r_.stride[2];
      return;
    }
    index_[2] = r_.first[2];
    if (index_[1] < r_.last[1]) {
      ++index_[1];
    } else {
      index_[1] = r_.first[1];
      ++index_[0];
    }
    element_ = ElementOf(index_);
  }
  // Steps over n elements of the current run (n <= run()).
  void AdvanceRun(uint32_t n) {
    if (n == 0) return;
    index_[2] = uint16_t(index_[2] + (n - 1));
    element_ += (n - 1) * r_.stride[2];
    Advance();
  }

 private:
  uint32_t ElementOf(const uint16_t* i) const {
    return i[0] * r_.stride[0] + i[1] * r_.stride[1] + i[2] * r_.stride[2];
  }

  const BlockRegion& r_;
  uint16_t index_[3];
  uint32_t element_;
};

}  // namespace kalmir
