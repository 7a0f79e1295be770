// The EMS driver model: pages handed out to handles, mapped into the page
// frame of the image by copying, and the status codes of its limits.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "host/expanded_memory.h"
#include "host/memory.h"

namespace kalmir::testing {
namespace {

using Pages = std::array<uint32_t, ems::kFramePages>;

// Sets up a driver with 64 pages, few enough for the tests to reach its limits.
class ExpandedMemoryTest : public ::testing::Test {
 protected:
  ExpandedMemoryTest() : ems_(mem, EmsConfig{64}) {}
  uint8_t* Frame(int physical = 0, uint32_t offset = 0) {
    // Physical pages lie one after another from the start of the frame segment.
    return mem.para(mm::kEmsPageFrameSeg) + physical * ems::kPageBytes + offset;
  }
  uint16_t Open(uint32_t pages) {
    uint16_t h = 0;
    EXPECT_EQ(ems_.Allocate(pages, h), ems::kOk);
    return h;
  }
  // Each logical page gets its number written at a few places.
  void Mark(uint16_t h, uint32_t pages) {
    // Maps four pages at a time, so the page count must be a multiple of four. Handle 1, page 5
    // gets the value 0x105, which tells both handle and page apart.
    for (uint32_t k = 0; k < pages; k += 4) {
      ASSERT_EQ(ems_.MapFrame(h, Pages{k, k + 1, k + 2, k + 3}), ems::kOk);
      for (int p = 0; p < 4; ++p)
        for (uint32_t off : {0u, 777u, ems::kPageBytes - 2})
          Memory::store16(Frame(p, off), uint16_t(0x100 * h + k + p));
    }
  }

  // Declared before ems_, which is constructed with a reference to it.
  Memory mem;
  ExpandedMemory ems_;
};

TEST_F(ExpandedMemoryTest, TheFrameShowsTheMappedPagesAndKeepsWhatWasWritten) {
  uint16_t a = Open(16), b = Open(8);
  Mark(a, 16);
  Mark(b, 8);
  // In another order, and pages moving from one physical page to another.
  const Pages orders[] = {{5, 4, 7, 6}, {15, 0, 8, 1}, {1, 15, 0, 8}, {3, 2, 1, 0}};
  // Going from {15, 0, 8, 1} to {1, 15, 0, 8} moves all four pages at once. Copying one in before
  // the others are saved would lose what they hold.
  for (const Pages& order : orders) {
    ASSERT_EQ(ems_.MapFrame(a, order), ems::kOk);
    for (int p = 0; p < 4; ++p)
      for (uint32_t off : {0u, 777u, ems::kPageBytes - 2})
        EXPECT_EQ(Memory::load16(Frame(p, off)), 0x100 * a + order[p]) << order[p];
  }
  ASSERT_EQ(ems_.MapFrame(b, Pages{4, 5, 6, 7}), ems::kOk);
  EXPECT_EQ(Memory::load16(Frame(3, 777)), 0x100 * b + 7);
}

TEST_F(ExpandedMemoryTest, WritesThroughTheFrameFollowThePageWhenItMoves) {
  uint16_t h = Open(8);
  ASSERT_EQ(ems_.MapFrame(h, Pages{0, 1, 2, 3}), ems::kOk);
  std::memset(Frame(1), 0xAB, ems::kPageBytes);   // logical page 1
  ASSERT_EQ(ems_.MapFrame(h, Pages{1, 2, 3, 4}), ems::kOk);
  EXPECT_EQ(*Frame(0, 123), 0xAB);
  EXPECT_EQ(*Frame(3, 123), 0x00);                // page 4, never written
}

TEST_F(ExpandedMemoryTest, MappingBeyondTheHandleOrTwiceChangesNothing) {
  uint16_t h = Open(4);
  Mark(h, 4);
  EXPECT_EQ(ems_.MapFrame(h, Pages{4, 5, 6, 7}), ems::kLogicalPageRange);
  // Since mapping copies, a page shown twice would have two copies that could come to differ.
  EXPECT_EQ(ems_.MapFrame(h, Pages{0, 0, 1, 2}), ems::kLogicalPageRange);
  EXPECT_EQ(ems_.MapFrame(99, Pages{0, 1, 2, 3}), ems::kInvalidHandle);
  // Mark left page 2 at physical page 2, and the three refused calls must not have disturbed it.
  EXPECT_EQ(Memory::load16(Frame(2, 777)), 0x100 * h + 2);
}

TEST_F(ExpandedMemoryTest, PagesAreCountedAndFreedPagesReadAsZero) {
  uint16_t h;
  // 65 pages exceed the total of 64. Further down, 25 would fit the total but not the 24 still
  // free, and that has its own code.
  EXPECT_EQ(ems_.Allocate(65, h), ems::kNotEnoughPages);
  uint16_t a = Open(40);
  EXPECT_EQ(ems_.FreePages(), 24u);
  EXPECT_EQ(ems_.Allocate(25, h), ems::kNotEnoughFree);
  EXPECT_EQ(ems_.Reallocate(a, 65), ems::kNotEnoughPages);
  EXPECT_EQ(ems_.Reallocate(a, 41), ems::kOk);
  EXPECT_EQ(ems_.HandlePages(a), 41u);
  Mark(a, 40);
  // Shrinking while the frame shows pages that go: they are dropped, not
  // written back.
  ASSERT_EQ(ems_.MapFrame(a, Pages{36, 37, 38, 39}), ems::kOk);
  EXPECT_EQ(ems_.Reallocate(a, 4), ems::kOk);
  // Only 4 of the 64 pages are still held, so 60 are free.
  EXPECT_EQ(ems_.FreePages(), 60u);
  ASSERT_EQ(ems_.MapFrame(a, Pages{0, 1, 2, 3}), ems::kOk);
  EXPECT_EQ(Memory::load16(Frame(3, 777)), 0x100 * a + 3);
  EXPECT_EQ(ems_.Deallocate(a), ems::kOk);
  EXPECT_EQ(ems_.Deallocate(a), ems::kInvalidHandle);
  EXPECT_EQ(ems_.FreePages(), 64u);
  // Takes every page there is, including those marked earlier, so old contents would show up here.
  uint16_t b = Open(64);
  for (uint32_t k = 0; k < 64; k += 4) {
    ASSERT_EQ(ems_.MapFrame(b, Pages{k, k + 1, k + 2, k + 3}), ems::kOk);
    for (int p = 0; p < 4; ++p) EXPECT_EQ(Memory::load16(Frame(p, 777)), 0) << k + p;
  }
}

TEST(ExpandedMemoryConfigTest, NoPagesMeansNoDriverAndTheSizeIsCapped) {
  Memory mem;
  ExpandedMemory none(mem, EmsConfig{0});
  uint16_t h, seg;
  EXPECT_FALSE(none.Installed());
  // Without a driver even a request for zero pages fails.
  EXPECT_NE(none.Allocate(0, h), ems::kOk);
  EXPECT_NE(none.PageFrame(seg), ems::kOk);
  ExpandedMemory big(mem, EmsConfig{ems::kMaxPages + 100});
  EXPECT_EQ(big.FreePages(), ems::kMaxPages);
  ASSERT_EQ(big.PageFrame(seg), ems::kOk);
  EXPECT_EQ(seg, mm::kEmsPageFrameSeg);
}

}  // namespace
}  // namespace kalmir::testing
