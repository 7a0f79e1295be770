// Chooses the console back end for the process's standard input and output.
#pragma once

#include <memory>
#include <optional>

#include "host/code_page.h"
#include "host/console_backend.h"

namespace kalmir {

struct ConsoleOptions {
  bool line = false;                  // the line back end even where the full screen could be
  std::optional<CodePage> codePage;   // default: 437 at a terminal, bytes unchanged otherwise
};

// Batch mode when standard input is not a terminal. Otherwise the full
// screen when standard output is the same kind of terminal and large
// enough (80 x 25); else, with a note on standard error saying why, the
// line back end.
std::unique_ptr<ConsoleBackend> OpenStandardConsole(const ConsoleOptions& options);

}  // namespace kalmir
