// The drives: every drive letter A..Z is a host directory, its root, and
// keeps its own current directory below that root. A DOS name is resolved
// here to a host path: lexically normalised inside its drive (".." stops at
// the root), then found component by component without regard to letter
// case, so that an existing file is always reached under its own spelling.
#pragma once

#include <sys/types.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/dos_files_error.h"

namespace kalmir {

// Reads one environment variable; injectable so tests need not touch the
// process environment.
using EnvLookup = std::function<std::optional<std::string>(std::string_view name)>;

// The process environment and start directory, for the interpreter itself.
EnvLookup ProcessEnvironment();
std::string StartDirectory();

// A DOS name resolved to the host.
struct HostName {
  char drive = 0;
  std::vector<std::string> dirs;  // host names of the directories below the root
  std::string dirPath;            // host path of the containing directory (it exists)
  std::string leaf;               // host name of the last component; empty: the directory itself
  std::string writtenLeaf;        // the last component as the DOS name spells it
  bool exists = false;            // the leaf exists (or, with no leaf, the directory does)
  bool isDirectory = false;       // what exists is a directory
  mode_t mode = 0;                // its st_mode as the lookup found it (when it exists)

  std::string path() const;       // the host path of the whole name
};

enum class Lookup : uint8_t {
  Name,     // the last component is a file name: found ignoring case, or taken as written
  Pattern,  // the last component is a search pattern and is kept as written
};

class DriveTable {
 public:
  static constexpr int kDriveCount = 26;

  // Drive X's root is the value of KALMIR_DRIVE_X when that is set and not
  // empty (relative to the start directory), otherwise the start directory.
  DriveTable(const std::string& startDirectory, const EnvLookup& env);

  char currentDrive() const { return current_; }
  // Makes `letter` (either case) the current drive; anything else is ignored.
  void SelectDrive(char letter);
  const std::string& root(char drive) const { return drives_[Index(drive)].root; }

  // Changes the current directory of the drive the path names (or of the
  // current drive); the path must name an existing directory.
  FileError ChangeDirectory(std::string_view dosPath);
  // "X:\" and the directory below the root, components joined by "\".
  std::string CurrentDirectoryText(char drive = 0) const;
  // The host path of the current drive's current directory.
  std::string CurrentHostDirectory() const;

  FileError Resolve(std::string_view dosName, Lookup mode, HostName* out) const;

 private:
  struct Drive {
    std::string root;
    std::vector<std::string> dirs;  // current directory, host names below the root
  };
  int Index(char drive) const;

  std::array<Drive, kDriveCount> drives_;
  char current_ = 'C';
};

// Finds `name` in the host directory `dirPath` ignoring case: an exact match
// first, else the first case-insensitive match in byte order. On success
// `actual` holds the entry's own name (and `mode`, when given, its st_mode).
FileError FindEntryIgnoringCase(const std::string& dirPath, std::string_view name,
                                std::string* actual, bool* isDirectory,
                                mode_t* mode = nullptr);

std::string JoinHostPath(const std::string& dir, std::string_view leaf);

}  // namespace kalmir
