#include "host/checked.h"

#include <cstdio>
#include <cstdlib>

namespace kalmir {

void CheckFailed(const char* what, const char* file, int line) {
  std::fprintf(stderr, "kalmir: check failed: %s (%s:%d)\n", what, file, line);
  std::abort();
}

}  // namespace kalmir
