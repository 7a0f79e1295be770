/*
 * Keeps a list, under one mutex, of the image allocations now alive and tests whether a block of
 * memory lies wholly inside one of them; an allocation counts only between its RegisterImage and
 * UnregisterImage calls.
 */
#include "host/checked.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace kalmir {

namespace {

struct Range {
  const uint8_t* begin;
  size_t bytes;
};
std::mutex gImagesLock;
std::vector<Range> gImages;

}  // namespace

void RegisterImage(const uint8_t* begin, size_t bytes) {
  std::lock_guard<std::mutex> lock(gImagesLock);
  gImages.push_back({begin, bytes});
}

void UnregisterImage(const uint8_t* begin) {
  std::lock_guard<std::mutex> lock(gImagesLock);
  for (size_t i = 0; i < gImages.size(); ++i)
    if (gImages[i].begin == begin) {
      gImages.erase(gImages.begin() + long(i));
      return;
    }
}

bool InsideImage(const void* p, size_t bytes) {
  auto q = static_cast<const uint8_t*>(p);
  std::lock_guard<std::mutex> lock(gImagesLock);
  // The size is compared first, so r.bytes - bytes cannot wrap: 4 bytes in a 100-byte image start
  // at offset 96 at the latest.
  for (const Range& r : gImages)
    if (q >= r.begin && bytes <= r.bytes && q <= r.begin + (r.bytes - bytes)) return true;
  return false;
}

void CheckFailed(const char* what, const char* file, int line) {
  std::fprintf(stderr, "kalmir: check failed: %s (%s:%d)\n", what, file, line);
  std::abort();
}

}  // namespace kalmir
