/*
 * Fills a caller's buffer from a host file, looping because one read may return fewer bytes than
 * asked.
 */
#include "files/host_read.h"

#include <unistd.h>

#include <cerrno>

namespace kalmir {

FileError ReadHostFile(const std::string& path, std::span<uint8_t> out, size_t* got) {
  *got = 0;
  int fd = -1;
  FileError e = OpenRegularFileForReading(path, &fd);
  if (e != FileError::None) return e;
  while (*got < out.size()) {
    ssize_t n = ::read(fd, out.data() + *got, out.size() - *got);
    if (n < 0 && errno == EINTR) continue;
    // After a failure, got still counts the bytes already stored.
    if (n < 0) e = FileErrorFromErrno(errno);
    if (n <= 0) break;
    *got += size_t(n);
  }
  ::close(fd);
  return e;
}

}  // namespace kalmir
