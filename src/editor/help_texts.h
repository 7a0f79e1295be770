// The help texts: one short entry (the syntax, one line of meaning, an
// example) for every keyword and function, written in docs/help/*.txt and
// built into the interpreter. An entry starts with a line "@@" and the
// keywords it answers for (lower case, functions without their "("); the
// lines after it, up to the next such line, are its text. The entry of
// the empty keyword is the overview `help` shows without an argument.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace kalmir {

// The source of all entries, generated at build time.
extern const std::string_view kHelpSource;

// The text of the entry for a keyword as the help key or `help` gives it:
// letter case and blanks around it do not matter, nor a "(" at its end,
// and "print #" is "print#". Nothing when no entry answers for it.
std::optional<std::string_view> FindHelp(std::string_view keyword);

// Every keyword that has an entry (for the check that none is missing).
std::vector<std::string_view> HelpKeywords();

}  // namespace kalmir
