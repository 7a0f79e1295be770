/*
 * Tries the back ends in order, full screen, then line editor, then batch, and returns the first
 * that opens; batch has no opening step that could fail here.
 */
#include "host/standard_console.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "host/batch_console.h"
#include "host/curses_console.h"
#include "host/line_terminal.h"

namespace kalmir {

std::unique_ptr<ConsoleBackend> OpenStandardConsole(const ConsoleOptions& options) {
  const CodePage batchCodePage = options.codePage.value_or(CodePage::Bytes);
  if (!::isatty(0)) return std::make_unique<BatchConsole>(0, 1, batchCodePage);
  bool outputIsTerminal = ::isatty(1) != 0;
  std::string why;
  if (outputIsTerminal && !options.line) {
    auto full = CursesConsole::Open(options.codePage.value_or(CodePage::Cp437), why);
    if (full) return full;
    std::fprintf(stderr, "kalmir: %s: the line editor is used instead\n", why.c_str());
  }
  // With output redirected the line editor is still tried, but its default is then bytes
  // unchanged.
  CodePage cp = options.codePage.value_or(outputIsTerminal ? CodePage::Cp437 : CodePage::Bytes);
  if (auto line = LineTerminal::Open(0, 1, cp, why)) return line;
  return std::make_unique<BatchConsole>(0, 1, batchCodePage);
}

}  // namespace kalmir
