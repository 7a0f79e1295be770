#include "files/host_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kalmir {

FileError ReadHostFile(const std::string& path, std::span<uint8_t> out, size_t* got) {
  *got = 0;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return FileErrorFromErrno(errno);
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    return FileError::AccessDenied;
  }
  FileError e = FileError::None;
  while (*got < out.size()) {
    ssize_t n = ::read(fd, out.data() + *got, out.size() - *got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) e = FileErrorFromErrno(errno);
    if (n <= 0) break;
    *got += size_t(n);
  }
  ::close(fd);
  return e;
}

}  // namespace kalmir
