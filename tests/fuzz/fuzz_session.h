// A whole interpreter session for the fuzz targets and their replay: the
// bytes of an input are typed at a batch keyboard, exactly as `kalmir <
// file` would read them, in a file root of its own that starts empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kalmir::fuzz {

// A file put into the session's root before it starts.
struct RootFile {
  std::string name;
  std::span<const uint8_t> bytes;
};

struct SessionResult {
  int status = 0;            // what RunSession returned
  bool budgetSpent = false;  // the statement budget ran out (the session was left as by `system`)
};

// Statements a session may dispatch before it is left as `system` leaves:
// enough for every seed program, few enough that a program looping forever
// costs well under a second.
inline constexpr long kStatementBudget = 200'000;

// How a session runs: by the plain handlers or from decoded code (the
// environment's KALMIR_PLAIN when not given), its screen text kept, on a
// clock that starts at the same instant and moves a millisecond per reading.
struct SessionOptions {
  int plain = -1;                // -1: from the environment, 0: decoded, 1: plain
  std::string* output = nullptr; // receives the screen text
  bool fixedClock = false;
};

// Runs a session over `keys` in a fresh, empty file root holding `files`,
// with a printer file in that root. The
// session ends at the end of the keys, at `system`, or when the statement
// budget is spent. Nothing is caught but the interpreter's own exits: any
// other exception passes to the caller. With KALMIR_FUZZ_ECHO set in the
// environment the screen text goes to standard error.
SessionResult RunFuzzSession(std::span<const uint8_t> keys, const std::vector<RootFile>& files = {},
                             long statementBudget = kStatementBudget,
                             const SessionOptions& options = {});

}  // namespace kalmir::fuzz
