// Chooses the console back end for the process's standard input and output.
#pragma once

#include <memory>

#include "host/console_backend.h"

namespace kalmir {

// Batch mode when standard input is not a terminal; otherwise the terminal
// in line mode (a full-screen terminal back end will take this place).
std::unique_ptr<ConsoleBackend> OpenStandardConsole();

}  // namespace kalmir
