// DOS names without the file system: drive prefixes, separators, lexical
// normalisation of a path inside its drive, comparison without regard to
// letter case, and the DOS wildcard match used by directory searches.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kalmir {

inline constexpr bool IsDosSeparator(char c) { return c == '\\' || c == '/'; }

inline constexpr char DosUpper(char c) { return c >= 'a' && c <= 'z' ? char(c - 0x20) : c; }

inline constexpr bool HasDosWildcards(std::string_view s) {
  return s.find_first_of("*?") != std::string_view::npos;
}

// Names are compared ignoring the case of ASCII letters only; other bytes
// (code page characters) must be equal.
bool SameDosName(std::string_view a, std::string_view b);

// The text a DOS request sees: names are zero-terminated, so a zero byte ends them.
std::string_view AsciizPrefix(std::string_view s);

// A DOS path split into its parts. `drive` is the upper-case letter of an
// "X:" prefix, or 0 without one; `absolute` when the rest begins with a
// separator.
struct DosPath {
  char drive = 0;
  bool absolute = false;
  std::string_view rest;  // the path after the drive prefix
};
DosPath SplitDosPath(std::string_view path);

// Applies the components of `rest` to `dirs` (the directory components of
// the starting directory, relative to the drive root): "." and empty parts
// are skipped and ".." drops one component, never going above the root.
// The final component (after the last separator) is returned in `leaf`;
// it is empty when the path ends in a separator or in "." or "..", which
// name the directory itself. False when a directory component holds a
// wildcard or any component a ":" (an invalid drive: such a path cannot
// exist).
bool NormaliseDosPath(std::string_view rest, std::vector<std::string>& dirs, std::string& leaf);

// The DOS wildcard match of a directory search. Pattern and name are split
// at their last "." into base and extension (a name without "." has an empty
// extension, and "." and ".." are bases without extension); in each field "?"
// matches one character or nothing at the field's end, "*" matches the rest
// of the field, other characters match ignoring case. So "*.*" matches every
// name, "*" and "PROG." only names without an extension.
bool MatchesDosPattern(std::string_view pattern, std::string_view name);

}  // namespace kalmir
