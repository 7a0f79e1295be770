// libFuzzer entry of the session target (see fuzz_targets.h).
#include <cstddef>
#include <cstdint>

#include "fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kalmir::fuzz::SessionTarget({data, size});
  return 0;
}
