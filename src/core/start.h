// Start-up of the interpreter: command line, machine set-up, the input cycle.
#pragma once

#include <csignal>
#include <cstdint>
#include <functional>
#include <string>

#include "host/clock.h"
#include "host/console_backend.h"
#include "host/dos_files_drives.h"
#include "host/expanded_memory.h"

namespace kalmir {

struct Interp;
class GraphicsDisplay;
class Memory;

// The largest long-variable length (`word`) for a variable heap from
// paragraph `heapSeg` up to the shadow screen at `shadowSeg`: what is left
// after 0x440 paragraphs (sixteen extra-long blocks), as (paragraphs / 32)
// x 8 - 1 words, at most 540. 0 when memory is short: fewer than 0x440
// paragraphs, or fewer than 100 words.
uint16_t WordLimit(uint16_t heapSeg, uint16_t shadowSeg);

// What one session of the interpreter runs with. The process entry fills it
// from the command line, the standard console and the environment; a test
// harness gives a back end, a printer target and a file root of its own.
struct SessionSetup {
  ConsoleBackend* backend = nullptr;  // the keyboard and the screen (required)
  // The window that shows graphics, or none; keys typed into it join the
  // keyboard. `keyboardPolls`: the back end's KeyWaiting() never waits.
  GraphicsDisplay* display = nullptr;
  bool keyboardPolls = false;
  std::string pngAtExit;              // a host path the screen is written to as PNG at the exit
  std::string printerTarget;          // a host path, or "|command"
  std::string startDirectory;         // the directory the drives default to
  EnvLookup environment;              // where KALMIR_DRIVE_X is looked up
  std::string ownDirectory;           // looked in first for the constants file; may be empty
  bool quiet = false;                 // no banner, no prompts, no echo
  bool plain = false;                 // run by the plain handlers only, nothing decoded
  bool exitOnError = false;           // the first error message ends the session, status 1
  std::string tail;                   // the command-line tail
  std::string hostProgram;            // a host path to a .km file given as the whole tail
  // Ctrl-C as SIGINT: the session installs a handler that arms its break
  // flag and gives the previous handler back at the exit. Without it the
  // break flag is the session's own and nothing arms it.
  bool catchInterrupt = false;
  bool pauseListings = false;         // a quarter tick between listed lines (a watching user)
  // doscmd may run host commands; a harness that types arbitrary input
  // (the fuzzers) turns it off, and doscmd is then "Cannot do".
  bool runCommands = true;
  // The expanded memory the EMS driver offers, in 16 KB pages; 0: no driver.
  uint32_t emsPages = ems::kDefaultPages;
  // The machine's memory to use, cleared to zero at the start as a new one
  // is; none: the session makes its own. (A harness running many sessions
  // saves mapping a fresh megabyte for each.)
  Memory* memory = nullptr;
  // The time of day and the tick counter come from here; none: the host's
  // clock. (A harness comparing two runs gives both the same clock.)
  TimeSource* timeSource = nullptr;
  // Called once start-up is complete, just before the input cycle; a
  // harness may look at or adjust the interpreter's state there.
  std::function<void(Interp&)> onStarted;
};

// Runs a session: the machine is set up, the banner and the start-up
// messages are written, the tail is run and the input cycle reads lines
// until `system` or the end of input, then everything start-up changed is
// undone. Returns the exit status: 0, or 1 when start-up failed, an error
// ended a session with `exitOnError`, or the output could not be written.
// Any other exception passes through unchanged.
int RunSession(const SessionSetup& setup);

// Runs the interpreter with the process's command line; returns the exit status.
int StartInterpreter(int argc, char** argv);

}  // namespace kalmir
