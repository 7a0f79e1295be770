#include "core/start.h"

#include <cstdio>

namespace kalmir {

int startInterpreter(int argc, char** argv) {
  std::fputs("not implemented yet: the interpreter\n", stderr);
  return 1;
}

}  // namespace kalmir
