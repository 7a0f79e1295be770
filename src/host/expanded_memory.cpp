/*
 * Hands out 16 KB pages from one mmap arena and shows up to four of them by copying them in and
 * out of the frame. Once the arena is in place, a page number sits either on free_ or in one
 * handle's page list, and Reallocate and Release move it between the two. MapFrame relies on
 * frame_ to know where edited bytes must be saved, so a call that takes pages away clears their
 * frame_ entries before the list shrinks.
 */
#include "host/expanded_memory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>

namespace kalmir {

namespace {
constexpr size_t kMaxHandles = 255;   // handles 1..255, as EMS 4.0 numbers them
}  // namespace

ExpandedMemory::ExpandedMemory(Memory& mem, EmsConfig config) : mem_(mem), config_(config) {
  // The clamped count is kept because the destructor works out the munmap length from it again.
  config_.pages = std::min(config_.pages, ems::kMaxPages);
  if (config_.pages == 0) return;
  // Address space only: the host supplies memory as pages are first
  // written, zero-filled.
  size_t bytes = size_t(config_.pages) * ems::kPageBytes;
  void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  // On failure arena_ stays null and free_ empty, so Installed() is false and the calls answer
  // kInvalidHandle.
  if (p == MAP_FAILED) return;
  madvise(p, bytes, MADV_HUGEPAGE);   // a hint; without huge pages all works the same
  arena_ = static_cast<uint8_t*>(p);
  free_.resize(config_.pages);
  // Descending order puts page 0 at the back: four pages give 3, 2, 1, 0, and Reallocate pops 0
  // first.
  for (uint32_t k = 0; k < config_.pages; ++k) free_[k] = config_.pages - 1 - k;
}

ExpandedMemory::~ExpandedMemory() {
  if (arena_) munmap(arena_, size_t(config_.pages) * ems::kPageBytes);
}

uint8_t ExpandedMemory::PageFrame(uint16_t& segment) const {
  if (!Installed()) return ems::kInvalidHandle;
  segment = config_.frameSegment;
  return ems::kOk;
}

uint8_t ExpandedMemory::Version(uint8_t& bcd) const {
  if (!Installed()) return ems::kInvalidHandle;
  bcd = config_.version;
  return ems::kOk;
}

ExpandedMemory::Handle* ExpandedMemory::Find(uint16_t handle) {
  if (handle == 0 || handle > handles_.size() || !handles_[handle - 1].open) return nullptr;
  return &handles_[handle - 1];
}

uint32_t ExpandedMemory::HandlePages(uint16_t handle) const {
  if (handle == 0 || handle > handles_.size() || !handles_[handle - 1].open) return 0;
  return uint32_t(handles_[handle - 1].pages.size());
}

uint8_t ExpandedMemory::Allocate(uint32_t pages, uint16_t& handle) {
  if (!Installed()) return ems::kInvalidHandle;
  // A closed slot is reused before the table grows, and slots are never erased, so open handles
  // keep their numbers.
  auto slot = std::find_if(handles_.begin(), handles_.end(), [](const Handle& h) { return !h.open; });
  if (slot == handles_.end()) {
    if (handles_.size() >= kMaxHandles) return ems::kNoFreeHandle;
    handles_.emplace_back();
    slot = handles_.end() - 1;
  }
  uint16_t number = uint16_t(slot - handles_.begin() + 1);
  slot->open = true;
  // Reallocate finds open handles only, hence the flag is set first. It checks before moving any
  // page, so a failure needs just the flag undone.
  if (uint8_t status = Reallocate(number, pages); status != ems::kOk) {
    slot->open = false;
    return status;
  }
  handle = number;
  return ems::kOk;
}

uint8_t ExpandedMemory::Reallocate(uint16_t handle, uint32_t pages) {
  Handle* h = Find(handle);
  if (!h) return ems::kInvalidHandle;
  size_t have = h->pages.size();
  if (pages > have) {
    if (pages > config_.pages) return ems::kNotEnoughPages;
    // With 10 pages in all, 3 free and 4 held here, asking for 7 succeeds, 8 gives kNotEnoughFree
    // and 11 gives kNotEnoughPages.
    if (pages - have > free_.size()) return ems::kNotEnoughFree;
    h->pages.reserve(pages);
    while (h->pages.size() < pages) {
      h->pages.push_back(free_.back());
      free_.pop_back();
    }
  } else {
    // Unmapping must come first: a stale frame entry would make a later WriteBack index past the
    // shortened list.
    Unmap(handle, pages);
    Release(h->pages.data() + pages, have - pages);
    h->pages.resize(pages);
  }
  return ems::kOk;
}

uint8_t ExpandedMemory::Deallocate(uint16_t handle) {
  Handle* h = Find(handle);
  if (!h) return ems::kInvalidHandle;
  Unmap(handle, 0);
  Release(h->pages.data(), h->pages.size());
  h->pages.clear();
  h->pages.shrink_to_fit();
  h->open = false;
  return ems::kOk;
}

// Runs of consecutive arena pages are given back in one call each.
void ExpandedMemory::Release(const uint32_t* pages, size_t n) {
  for (size_t k = 0; k < n;) {
    size_t run = 1;
    while (k + run < n && pages[k + run] == pages[k] + run) ++run;
    madvise(ArenaPage(pages[k]), run * ems::kPageBytes, MADV_DONTNEED);
    k += run;
  }
  // Back on the free list, so that the lowest page is taken first again.
  free_.insert(free_.end(), pages, pages + n);
  std::sort(free_.begin(), free_.end(), std::greater<uint32_t>());
}

void ExpandedMemory::WriteBack(int physical) {
  Mapping& m = frame_[physical];
  if (m.handle == 0) return;
  std::memcpy(ArenaPage(handles_[m.handle - 1].pages[m.logical]), FramePage(physical),
              ems::kPageBytes);
  m = Mapping{};
}

void ExpandedMemory::Unmap(uint16_t handle, uint32_t from) {
  for (Mapping& m : frame_)
    if (m.handle == handle && m.logical >= from) m = Mapping{};
}

uint8_t ExpandedMemory::MapFrame(uint16_t handle,
                                 const std::array<uint32_t, ems::kFramePages>& logical) {
  Handle* h = Find(handle);
  if (!h) return ems::kInvalidHandle;
  for (int p = 0; p < ems::kFramePages; ++p) {
    if (logical[p] >= h->pages.size()) return ems::kLogicalPageRange;
    for (int q = 0; q < p; ++q)
      if (logical[q] == logical[p]) return ems::kLogicalPageRange;
  }
  // Everything that leaves the frame goes back first: a page may only move
  // from one physical page to another.
  std::array<bool, ems::kFramePages> changes{};
  // Swapping logical 0 and 1 writes both back before either is read; in a single pass, physical
  // page 0 would load logical 1 without the edits still sitting in physical page 1.
  for (int p = 0; p < ems::kFramePages; ++p) {
    changes[p] = !(frame_[p].handle == handle && frame_[p].logical == logical[p]);
    if (changes[p]) WriteBack(p);
  }
  for (int p = 0; p < ems::kFramePages; ++p) {
    if (!changes[p]) continue;
    std::memcpy(FramePage(p), ArenaPage(h->pages[logical[p]]), ems::kPageBytes);
    frame_[p] = Mapping{handle, logical[p]};
  }
  return ems::kOk;
}

}  // namespace kalmir
