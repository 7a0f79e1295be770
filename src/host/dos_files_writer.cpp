#include "host/dos_files_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace kalmir {

namespace {

// A target that is a symbolic link is replaced where the link leads, so the
// link itself stays.
std::string FollowLink(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* real = realpath(path.c_str(), nullptr);
  if (real == nullptr) return path;
  std::string r = real;
  std::free(real);
  return r;
}

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

FileError WholeFileWriter::Open(std::string_view name) {
  Abandon();
  HostName h;
  FileError e = files_.drives().Resolve(name, Lookup::Name, &h);
  if (e != FileError::None) return e;
  if (h.leaf.empty() || h.isDirectory) return FileError::AccessDenied;
  target_ = FollowLink(h.path());
  directory_ = DirectoryOf(target_);

  mode_t mode = 0666;  // a new file: the process's umask applies
  struct stat st;
  bool exists = stat(target_.c_str(), &st) == 0;
  if (exists) {
    if (S_ISDIR(st.st_mode) || !(st.st_mode & S_IWUSR)) return FileError::AccessDenied;
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    char leaf[64];
    std::snprintf(leaf, sizeof leaf, ".kalmir-%ld-%u.tmp", long(getpid()),
                  files_.NextTemporaryNumber());
    std::string tmp = JoinHostPath(directory_, leaf);
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      int err = errno;
      // No file can be made beside the target (a directory the user may
      // not write), but the target itself may be writable: rewrite it in
      // place. That is not safe against a failed write, but it is the only
      // way such a file can be saved at all.
      if (exists && S_ISREG(st.st_mode) && (err == EACCES || err == EPERM))
        return OpenInPlace(err);
      return FileErrorFromErrno(err);
    }
    if (exists) (void)fchmod(fd, st.st_mode & 07777);  // keep the old file's permissions
    fd_ = fd;
    temporary_ = std::move(tmp);
    failed_ = FileError::None;
    return FileError::None;
  }
  return FileError::DiskError;
}

FileError WholeFileWriter::OpenInPlace(int createErrno) {
  // O_NONBLOCK: should the entry have become a FIFO, the open must not wait.
  int fd = open(target_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return FileErrorFromErrno(createErrno);
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return FileErrorFromErrno(createErrno);
  }
  int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) (void)fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  fd_ = fd;
  inPlace_ = true;
  length_ = 0;
  failed_ = FileError::None;
  return FileError::None;
}

FileError WholeFileWriter::Write(std::span<const uint8_t> data, size_t* written) {
  *written = 0;
  if (fd_ < 0) return FileError::DiskError;
  if (failed_ != FileError::None) return failed_;
  while (*written < data.size()) {
    ssize_t n = write(fd_, data.data() + *written, data.size() - *written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failed_ = n < 0 ? FileErrorFromErrno(errno) : FileError::DiskFull;
      return failed_;
    }
    *written += size_t(n);
  }
  length_ += *written;
  return FileError::None;
}

FileError WholeFileWriter::Commit() {
  if (fd_ < 0) return FileError::DiskError;
  if (inPlace_) return CommitInPlace();
  FileError e = failed_;
  if (e == FileError::None && fsync(fd_) != 0) e = FileErrorFromErrno(errno);
  int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0 && e == FileError::None && errno != EINTR) e = FileErrorFromErrno(errno);
  if (e == FileError::None && std::rename(temporary_.c_str(), target_.c_str()) != 0) {
    e = FileErrorFromErrno(errno);
  }
  if (e != FileError::None) {
    unlink(temporary_.c_str());
    temporary_.clear();
    return e;
  }
  temporary_.clear();
  // Make the new directory entry durable too; a failure here loses nothing.
  int dir = open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    (void)fsync(dir);
    close(dir);
  }
  return FileError::None;
}

// The old contents past the new end are cut off, and the data made durable.
FileError WholeFileWriter::CommitInPlace() {
  FileError e = failed_;
  if (e == FileError::None && ftruncate(fd_, off_t(length_)) != 0) e = FileErrorFromErrno(errno);
  if (e == FileError::None && fsync(fd_) != 0) e = FileErrorFromErrno(errno);
  int fd = fd_;
  fd_ = -1;
  inPlace_ = false;
  if (close(fd) != 0 && e == FileError::None && errno != EINTR) e = FileErrorFromErrno(errno);
  return e;
}

void WholeFileWriter::Abandon() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  inPlace_ = false;
  if (!temporary_.empty()) unlink(temporary_.c_str());
  temporary_.clear();
}

}  // namespace kalmir
