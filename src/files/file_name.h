// The file-name rules every file command applies to its name argument: the
// bytes of a string value become the current file name, and the outcome
// says whether the name came without an extension (the command then appends
// its default one), with an extension, or named a directory only.
//
// The caller checks that the argument is a string ("Illegal parameter") since
// it evaluates it; these rules raise "Too long file name" and, for program
// files, "Syntax error".
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace kalmir {

enum class NameOutcome : uint8_t {
  WithoutExtension,  // the name ends in "." and awaits the default extension letters
  WithExtension,     // used as it stands
  DirectoryOnly,     // empty, or ending in ":" or "\": a drive or directory
};

// Default extensions, appended in upper case.
inline constexpr std::string_view kProgramExtension = "KM";
inline constexpr std::string_view kMachineCodeExtension = "KMB";
inline constexpr std::string_view kValueFileExtension = "KMD";
inline constexpr std::string_view kFreezeExtension = "ICE";

struct FileName {
  static constexpr size_t kMaxChars = 31;        // longest string accepted
  static constexpr size_t kMaxDirectory = 17;    // longest directory-only name
  // 31 characters, a "*" put before a leading ".", the "." and the extension
  // letters, and the terminating zero byte.
  static constexpr size_t kCapacity = 40;

  std::array<char, kCapacity> text{};  // zero-terminated
  uint8_t length = 0;
  uint8_t dots = 0;                    // dots among the copied characters
  NameOutcome outcome = NameOutcome::DirectoryOnly;

  std::string_view view() const { return {text.data(), length}; }
  // The leading part through the last ":", "\" or "/" (the whole name when
  // it is directory-only).
  std::string_view directory() const;
  // What follows the directory part.
  std::string_view baseName() const { return view().substr(directory().size()); }

  // Appends text at the end (the extension letters after the "." of a name
  // without extension, or a name after a directory). False, and nothing
  // appended, when it would not fit.
  bool Append(std::string_view s);
};

// Rules 1-6 for any file: raises "Too long file name".
FileName EvaluateFileName(std::span<const uint8_t> str);

// The extension of a program file, the text after the first ".", must be
// "km" in any case; anything else is "Syntax error".
void CheckProgramExtension(const FileName& name);

// A program-file name (`save`, `load`, `append`, `run`, ...): the rules, the
// extension check, and ".KM" appended to a name without extension.
FileName EvaluateProgramFileName(std::span<const uint8_t> str);

// Appends the default extension letters to a name without extension.
void AppendDefaultExtension(FileName& name, std::string_view letters);

// The default of `kill` and `set`: ".KM", but ".KMD" for a name ending in "+"
// (which is dropped).
void AppendKillExtension(FileName& name);

}  // namespace kalmir
