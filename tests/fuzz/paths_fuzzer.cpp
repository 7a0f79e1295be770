// libFuzzer entry of the target comparing decoded and plain runs (see fuzz_targets.h).
#include <cstddef>
#include <cstdint>

#include "fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kalmir::fuzz::PathsTarget({data, size});
  return 0;
}
