// The VariableTable entry of an index: in the table for the 180 entries,
// and inside the image for any index a reference may carry.
#include <gtest/gtest.h>

#include "host/memory.h"
#include "text/variable_entry.h"

namespace kalmir {
namespace {

TEST(VariableEntry, EntriesFollowEachOtherFromTheTableSegment) {
  Memory mem;
  const uint8_t* table = mem.para(mm::kVariableTableSeg);
  EXPECT_EQ(VariableEntry(mem, 0), table);
  EXPECT_EQ(VariableEntry(mem, 1), table + 22);
  EXPECT_EQ(VariableEntry(mem, 179), table + 179 * 22);
}

TEST(VariableEntry, AnyIndexStaysInTheImage) {
  // Unbound references read as bound carry name bytes as the index: "E"
  // and a double-byte character give 0x9745, whose entry lay exactly at the
  // end of the image before the offset wrapped in the segment.
  Memory mem;
  const uint8_t* begin = mem.raw();
  const uint8_t* end = begin + mm::kImageSize;
  for (uint32_t index = 0; index <= 0xFFFF; ++index) {
    const uint8_t* e = VariableEntry(mem, uint16_t(index));
    ASSERT_GE(e, begin) << index;
    // The whole entry, and the longest name a reference may copy from it.
    ASSERT_LE(e + kEntryName + 255, end) << index;
  }
  EXPECT_EQ(VariableEntry(mem, 0x9745), mem.para(mm::kVariableTableSeg) + uint16_t(0x9745 * 22));
}

}  // namespace
}  // namespace kalmir
