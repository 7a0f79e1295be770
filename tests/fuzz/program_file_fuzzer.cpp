// libFuzzer entry of the program_file target (see fuzz_targets.h).
#include <cstddef>
#include <cstdint>

#include "fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kalmir::fuzz::ProgramFileTarget({data, size});
  return 0;
}
