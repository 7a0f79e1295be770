// The outcome of a host file operation, in the few classes the interpreter
// tells apart. The file layer never prints and never raises: each command
// turns these into its own messages ("No file" and its relatives, "Disk
// full", "Disk error", "Already exists", ...), just as a failing disk request
// fails silently and leaves the report to its caller.
#pragma once

#include <cstdint>

namespace kalmir {

enum class FileError : uint8_t {
  None,          // success
  NotFound,      // the file, or a directory on its path, does not exist
  DiskFull,      // no room left on the device or over quota
  AccessDenied,  // permission, a read-only file or device, a directory where a file is wanted
  DiskError,     // any other failure of the host
  NoMoreFiles,   // a directory search found no (further) entry; not a failure of the host
  NotAFile,      // opened for reading, a directory, FIFO or device; for writing, a FIFO
};

// The one place where host error numbers are classified.
FileError FileErrorFromErrno(int err);

}  // namespace kalmir
