#include "host/terminal_info.h"

#ifdef KALMIR_HAVE_CURSES
// term.h defines a macro for every capability name; it stays in this file.
#include <curses.h>
#include <term.h>
#endif

namespace kalmir {

#ifdef KALMIR_HAVE_CURSES

bool LoadTerminfo(int fd) {
  if (cur_term != nullptr) return true;
  int err = 0;
  return setupterm(nullptr, fd, &err) == OK;
}

std::string TerminfoString(const char* cap) {
  if (cur_term == nullptr) return {};
  char* s = tigetstr(cap);
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  return s;
}

#else

bool LoadTerminfo(int) { return false; }
std::string TerminfoString(const char*) { return {}; }

#endif

}  // namespace kalmir
