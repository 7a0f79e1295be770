// Start-up of the interpreter: command line, machine set-up, the input cycle.
#pragma once

namespace kalmir {

// Runs the interpreter with the process's command line; returns the exit status.
int StartInterpreter(int argc, char** argv);

}  // namespace kalmir
