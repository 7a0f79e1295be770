// Expanded memory: a LIM EMS 4.0 driver of our own. It offers a fixed number
// of 16 KB logical pages, hands them out to handles, and maps up to four of
// them at a time into the page frame, a 64 KB window of the memory image
// (mm::kEmsPageFrameSeg), where programs read and write them as ordinary
// memory.
//
// The pages themselves live outside the image, in one arena of host memory
// reserved for all of them at once and filled only where pages are used
// (in huge pages where the host offers them, since arrays in expanded
// memory are large). Freed pages go back to the host and read as zeros
// when they are allocated again. Mapping copies: the frame's
// current contents go back to the pages they came from, then the new pages
// are copied in. So the frame always shows exactly the mapped pages, also
// to `peek` and `poke`, and a page not mapped cannot be reached from the
// image at all. A physical page that already holds the requested logical
// page is left alone, so mapping the bank that is in place costs nothing.
//
// The calls are those of the EMS functions the interpreter uses; each
// returns the driver's status byte (0 for success), as AH would.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "host/memory.h"
#include "host/memory_map.h"

namespace kalmir {

// EMS status codes (the AH of interrupt 0x67).
namespace ems {
inline constexpr uint8_t kOk = 0x00;
inline constexpr uint8_t kInvalidHandle = 0x83;
inline constexpr uint8_t kNoFreeHandle = 0x85;
inline constexpr uint8_t kNotEnoughPages = 0x87;   // more than the memory has in all
inline constexpr uint8_t kNotEnoughFree = 0x88;    // more than is free now
inline constexpr uint8_t kLogicalPageRange = 0x8A;
inline constexpr uint8_t kPhysicalPageRange = 0x8B;

inline constexpr uint32_t kPageBytes = 16 * 1024;
inline constexpr int kFramePages = 4;              // physical pages 0..3 of the frame
// The most the interpreter can address: 0x0800 banks of 64 KB (128 MB).
inline constexpr uint32_t kMaxPages = 0x0800 * kFramePages;
// The default is what a LIM EMS 4.0 driver could offer at most, 32 MB:
// the programs written for the system never saw more. Host memory is taken
// only as pages are allocated, so the default costs nothing until used.
inline constexpr uint32_t kDefaultPages = 2048;
}  // namespace ems

// What the driver offers. A driver with no pages is not installed.
struct EmsConfig {
  uint32_t pages = ems::kDefaultPages;      // at most ems::kMaxPages
  uint16_t frameSegment = mm::kEmsPageFrameSeg;
  uint8_t version = 0x40;                   // BCD: 4.0
};

class ExpandedMemory {
 public:
  ExpandedMemory(Memory& mem, EmsConfig config);
  ~ExpandedMemory();
  ExpandedMemory(const ExpandedMemory&) = delete;
  ExpandedMemory& operator=(const ExpandedMemory&) = delete;

  // Whether the driver is present (the "EMMXXXX0" signature behind
  // interrupt vector 0x67): it has pages, and the host gave room for them.
  bool Installed() const { return arena_ != nullptr; }
  uint8_t Status() const { return Installed() ? ems::kOk : ems::kInvalidHandle; }  // 0x40
  uint8_t PageFrame(uint16_t& segment) const;                                       // 0x41
  uint8_t Version(uint8_t& bcd) const;                                              // 0x46
  uint8_t Allocate(uint32_t pages, uint16_t& handle);                               // 0x43
  uint8_t Reallocate(uint16_t handle, uint32_t pages);                              // 0x51
  uint8_t Deallocate(uint16_t handle);                                              // 0x45
  // Maps logical[p] of the handle to physical page p, for p = 0..3
  // (function 0x50, map multiple pages). Nothing changes when a logical
  // page lies beyond the handle's pages, or appears twice: a copy cannot
  // show one page in two places.
  uint8_t MapFrame(uint16_t handle, const std::array<uint32_t, ems::kFramePages>& logical);

  uint32_t FreePages() const { return uint32_t(free_.size()); }
  uint32_t HandlePages(uint16_t handle) const;

 private:
  struct Handle {
    bool open = false;
    std::vector<uint32_t> pages;   // the arena's page of each logical page
  };
  // What a physical page of the frame holds.
  struct Mapping {
    uint16_t handle = 0;      // 0: nothing (the frame's bytes belong to no page)
    uint32_t logical = 0;
  };

  Handle* Find(uint16_t handle);
  uint8_t* FramePage(int physical) { return mem_.para(config_.frameSegment) + physical * ems::kPageBytes; }
  uint8_t* ArenaPage(uint32_t page) { return arena_ + size_t(page) * ems::kPageBytes; }
  // Gives pages back to the free list and their memory to the host.
  void Release(const uint32_t* pages, size_t n);
  // Copies the frame's page back to the logical page it shows and forgets it.
  void WriteBack(int physical);
  // Forgets the frame's pages of a handle from logical page `from` on,
  // without copying them back (their pages are gone).
  void Unmap(uint16_t handle, uint32_t from);

  Memory& mem_;
  EmsConfig config_;
  uint8_t* arena_ = nullptr;      // config_.pages pages
  std::vector<uint32_t> free_;    // free pages of the arena, the lowest on top
  std::vector<Handle> handles_;   // handle k at index k - 1 (handle 0 belongs to the system)
  std::array<Mapping, ems::kFramePages> frame_{};
};

}  // namespace kalmir
