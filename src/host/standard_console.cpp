#include "host/standard_console.h"

#include <unistd.h>

#include "host/batch_console.h"
#include "host/line_terminal.h"

namespace kalmir {

std::unique_ptr<ConsoleBackend> OpenStandardConsole() {
  if (!::isatty(0)) return std::make_unique<BatchConsole>(0, 1);
  // With standard output redirected the typed lines are echoed into it, so
  // that it reads like a batch transcript.
  return std::make_unique<LineTerminal>(0, 1, ::isatty(1) != 0);
}

}  // namespace kalmir
