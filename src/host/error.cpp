/*
 * Ties error codes to their message texts and throws them: Raise throws a BasicError built from
 * the code alone, and ErrorMessage gives the words for a code.
 */
#include "host/error.h"

namespace kalmir {

namespace {
// Position carries the meaning: code n has its text at index n - 1, so code 1 gives "Syntax error"
// and 11 "Division by zero". Inserting or moving a line shifts the messages after it. Too many
// strings fail to compile, but too few leave empty views at the end.
constexpr std::string_view kMessages[kErrorCount] = {
    "Syntax error",
    "System error",
    "Overflow",
    "Calculation stack full",
    "Loop too complicated/illegal",
    "Illegal Line number",
    "Line too long",
    "Undefined line number/label",
    "Variables too many. Asave the program and do New.",
    "Variable area full.",
    "Division by zero",
    "Disk full",
    "Disk error",
    "Cannot do",
    "Text area full",
    "Illegal array index",
    "Undefined array/variable",
    "Array already defined",
    "Type mismatch",
    "No while(wend)",
    "No repeat(until)",
    "No for(next)",
    "No gosub",
    "No return",
    "No file",
    "Series not converge",
    "No data",
    "Illegal next variable",
    "Must be integer for \\",
    "File type mismatch",
    "Already opened",
    "Cannot open",
    "Not yet opened",
    "Must be integer",
    "No program to save",
    "Illegal parameter",
    "Write protected",
    "Read bad data",
    "Already exists",
    "Undefined user routine",
    "Array size too small",
    "Stack full",
    "No data in Stack",
    "Stack mismatch",
    "Lack of return value",
    "Labels too many(>100)",
    "Label duplicate defined",
    "Illegal program",
    "Opened file exists",
    "Cannot melt",
    "No corresponding mark",
    "No corresponding loop(endloop)",
    "Different members of blocks",
    "Too long file name",
    "Simple short cannot be passed by address",
    "Fractional number exists",
    "Word must be bigger",
    "Lack of work area",
    "Block cannot be nested",
    "There is a variable that cannot be LOCAL",
    "Illegal modulus",
    "ema area full/illegal",
    "different video mode",
};
}  // namespace

// A code outside 1..kErrorCount, such as 0, gets the same text as code 2 instead of an
// out-of-range read. The view points at string literals, so it stays valid.
std::string_view ErrorMessage(ErrorCode code) {
  int i = int(code) - 1;
  if (i < 0 || i >= kErrorCount) return "System error";
  return kMessages[i];
}

void Raise(ErrorCode code) { throw BasicError{code}; }

}  // namespace kalmir
