// The terminal through the signals that concern it. A back end that puts
// the terminal into raw mode arms this with the terminal's modes: from then
// on every way out of the process puts the terminal back as it was found,
// whatever ends it (a normal exit, exit() without unwinding, SIGTERM,
// SIGHUP, SIGQUIT, and the crash signals SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT, whose default action then follows); a stop (SIGTSTP) gives the
// terminal back to the shell and a continue takes it again. A change of the
// window size and a continue are reported through a pipe that the key
// reader watches.
#pragma once

#include <termios.h>

#include <string>

namespace kalmir {

struct TerminalModes {
  termios original;      // as the terminal was found
  termios raw;           // as the back end runs it
  std::string leave;     // written before the original modes are set again
  std::string enter;     // written after the raw modes are set again
};

// Installs the handlers (once) and records the modes; may be called again
// with new modes.
void ArmTerminalSignals(int fd, const TerminalModes& modes);
// The terminal is the back end's no longer (it has restored it itself).
void DisarmTerminalSignals();
// Puts the terminal back as it was found; safe in a signal handler.
void RestoreTerminalNow();

// Readable when an event below has happened; -1 before the first Arm.
int TerminalEventFd();
enum TerminalEvent : unsigned { kWindowResized = 1, kProcessContinued = 2 };
// The events since the last call (the pipe is drained).
unsigned TakeTerminalEvents();

}  // namespace kalmir
