#include "host/dos_files_error.h"

#include <cerrno>

namespace kalmir {

FileError FileErrorFromErrno(int err) {
  switch (err) {
    case 0:
      return FileError::None;
    case ENOENT:
    case ENOTDIR:  // a path component is a file: the path does not exist
      return FileError::NotFound;
    case ENOSPC:
    case EFBIG:  // the file may grow no further: no room, as far as the writer can tell
#ifdef EDQUOT
    case EDQUOT:
#endif
      return FileError::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:  // a directory where a file is wanted
    case EEXIST:
    case ENOTEMPTY:
      return FileError::AccessDenied;
    default:
      return FileError::DiskError;
  }
}

}  // namespace kalmir
