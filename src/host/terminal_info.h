// The terminal's description (terminfo), where the system has one: the key
// strings the decoder learns, and the sequences that put a terminal back
// as it was. Without curses at build time nothing is known and every
// lookup gives an empty string.
#pragma once

#include <string>

namespace kalmir {

// Loads the description of the terminal that TERM names, for the terminal
// on `fd`, unless curses has loaded one already. False when there is none.
bool LoadTerminfo(int fd);

// A string capability of the loaded description ("kcuu1", "rmcup", ...),
// empty when it has none.
std::string TerminfoString(const char* cap);

}  // namespace kalmir
