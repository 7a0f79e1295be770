#include "host/dos_files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace kalmir {

uint8_t DosAttributes(std::string_view name, mode_t mode) {
  uint8_t a = 0;
  if (!name.empty() && name[0] == '.' && name != "." && name != "..") a |= kAttrHidden;
  if (S_ISDIR(mode)) return uint8_t(a | kAttrDirectory);
  a |= kAttrArchive;
  if (!(mode & S_IWUSR)) a |= kAttrReadOnly;
  return a;
}

FileError RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return FileError::None;
  }
  if (errno != EINVAL && errno != ENOSYS) return FileErrorFromErrno(errno);
#endif
  // The file system cannot refuse by itself: look first.
  struct stat st;
  if (lstat(to.c_str(), &st) == 0) return FileError::AccessDenied;
  if (std::rename(from.c_str(), to.c_str()) != 0) return FileErrorFromErrno(errno);
  return FileError::None;
}

namespace {

// Clears the O_NONBLOCK an open was made with, for the reads and writes
// that follow. The open set no other flag that F_SETFL changes (append,
// async, direct, noatime), so the new flags are known without asking.
void ClearNonBlocking(int fd) { (void)fcntl(fd, F_SETFL, 0); }

// Opens for reading a path that was just looked at and found to be a
// regular file, so that no device is opened at all; the open file is looked
// at again, because it is what is read.
FileError OpenLookedAtFileForReading(const std::string& path, int* fd) {
  int f = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (f < 0) return FileErrorFromErrno(errno);
  struct stat st;
  FileError e = FileError::None;
  if (fstat(f, &st) != 0) e = FileErrorFromErrno(errno);
  else if (!S_ISREG(st.st_mode)) e = FileError::NotAFile;
  if (e != FileError::None) {
    close(f);
    return e;
  }
  ClearNonBlocking(f);
  *fd = f;
  return FileError::None;
}

}  // namespace

FileError OpenRegularFileForReading(const std::string& path, int* fd) {
  *fd = -1;
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return FileErrorFromErrno(errno);
  if (!S_ISREG(st.st_mode)) return FileError::NotAFile;
  return OpenLookedAtFileForReading(path, fd);
}

int DosFiles::Fd(FileHandle h) const {
  if (h < kFirstHandle || h >= kFirstHandle + kHandleCount) return -1;
  return open_[h - kFirstHandle].fd;
}

FileError DosFiles::Adopt(int fd, FileHandle* handle) {
  for (int i = 0; i < kHandleCount; ++i) {
    if (open_[i].fd >= 0) continue;
    open_[i].fd = fd;
    *handle = FileHandle(kFirstHandle + i);
    return FileError::None;
  }
  close(fd);  // the table is full: too many open files
  return FileError::DiskError;
}

FileError DosFiles::ResolveExisting(std::string_view name, HostName* out) const {
  FileError e = drives_.Resolve(name, Lookup::Name, out);
  if (e != FileError::None) return e;
  return out->exists ? FileError::None : FileError::NotFound;
}

namespace {

// A FIFO or a socket: its reads and writes wait for the other side.
bool WaitsForOtherSide(int fd) {
  struct stat st;
  return fstat(fd, &st) != 0 || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode);
}

// From what the lookup of the name found: it has just looked.
bool IsReadOnly(const HostName& h) { return !(h.mode & S_IWUSR); }

}  // namespace

FileError DosFiles::Open(std::string_view name, OpenMode mode, FileHandle* handle) {
  *handle = kNoHandle;
  HostName h;
  FileError e = ResolveExisting(name, &h);
  if (e != FileError::None) return e;
  std::string path = h.path();
  int fd = -1;
  if (mode == OpenMode::Read) {
    if (!S_ISREG(h.mode)) return FileError::NotAFile;
    e = OpenLookedAtFileForReading(path, &fd);
    if (e != FileError::None) return e;
    return Adopt(fd, handle);
  }
  if (h.isDirectory) return FileError::AccessDenied;
  if (IsReadOnly(h)) return FileError::AccessDenied;
  // The open never waits, and a FIFO (or a socket), whose reads and writes
  // would wait for another side that never comes, is no file to write.
  fd = open(path.c_str(), (mode == OpenMode::Write ? O_WRONLY : O_RDWR) | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENXIO ? FileError::NotAFile : FileErrorFromErrno(errno);
  if (WaitsForOtherSide(fd)) {
    close(fd);
    return FileError::NotAFile;
  }
  ClearNonBlocking(fd);
  return Adopt(fd, handle);
}

FileError DosFiles::Create(std::string_view name, FileHandle* handle) {
  *handle = kNoHandle;
  HostName h;
  FileError e = drives_.Resolve(name, Lookup::Name, &h);
  if (e != FileError::None) return e;
  if (h.leaf.empty() || h.isDirectory) return FileError::AccessDenied;
  std::string path = h.path();
  if (h.exists && IsReadOnly(h)) return FileError::AccessDenied;
  ++writeGeneration_;
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return FileErrorFromErrno(errno);
  if (WaitsForOtherSide(fd)) {
    close(fd);
    return FileError::NotAFile;
  }
  ClearNonBlocking(fd);
  return Adopt(fd, handle);
}

FileError DosFiles::Read(FileHandle h, std::span<uint8_t> data, size_t* got) {
  *got = 0;
  int fd = Fd(h);
  if (fd < 0) return FileError::DiskError;
  while (*got < data.size()) {
    ssize_t n = read(fd, data.data() + *got, data.size() - *got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return FileErrorFromErrno(errno);
    }
    if (n == 0) break;
    *got += size_t(n);
  }
  return FileError::None;
}

FileError DosFiles::Write(FileHandle h, std::span<const uint8_t> data, size_t* written) {
  *written = 0;
  int fd = Fd(h);
  if (fd < 0) return FileError::DiskError;
  ++writeGeneration_;
  if (data.empty()) {
    off_t at = lseek(fd, 0, SEEK_CUR);
    if (at < 0 || ftruncate(fd, at) != 0) return FileErrorFromErrno(errno);
    return FileError::None;
  }
  while (*written < data.size()) {
    ssize_t n = write(fd, data.data() + *written, data.size() - *written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return FileErrorFromErrno(errno);
    }
    if (n == 0) return FileError::DiskFull;
    *written += size_t(n);
  }
  return FileError::None;
}

FileError DosFiles::Seek(FileHandle h, int64_t offset, SeekFrom from, uint64_t* position) {
  int fd = Fd(h);
  if (fd < 0) return FileError::DiskError;
  int whence = from == SeekFrom::Start ? SEEK_SET : from == SeekFrom::Current ? SEEK_CUR : SEEK_END;
  off_t at = lseek(fd, off_t(offset), whence);
  if (at < 0) return FileErrorFromErrno(errno);
  *position = uint64_t(at);
  return FileError::None;
}

FileError DosFiles::Tell(FileHandle h, uint64_t* position) {
  return Seek(h, 0, SeekFrom::Current, position);
}

FileError DosFiles::Size(FileHandle h, uint64_t* size) {
  int fd = Fd(h);
  if (fd < 0) return FileError::DiskError;
  struct stat st;
  if (fstat(fd, &st) != 0) return FileErrorFromErrno(errno);
  *size = uint64_t(st.st_size);
  return FileError::None;
}

FileError DosFiles::Close(FileHandle h) {
  int fd = Fd(h);
  if (fd < 0) return FileError::DiskError;
  open_[h - kFirstHandle].fd = -1;
  // The descriptor is released even when close reports a late write error.
  return close(fd) == 0 || errno == EINTR ? FileError::None : FileErrorFromErrno(errno);
}

void DosFiles::CloseAll() {
  for (OpenFile& f : open_) {
    if (f.fd >= 0) close(f.fd);
    f.fd = -1;
  }
}

FileError DosFiles::Delete(std::string_view name) {
  HostName h;
  FileError e = ResolveExisting(name, &h);
  if (e != FileError::None) return e;
  if (h.isDirectory) return FileError::AccessDenied;
  std::string path = h.path();
  if (IsReadOnly(h)) return FileError::AccessDenied;
  if (unlink(path.c_str()) != 0) return FileErrorFromErrno(errno);
  return FileError::None;
}

FileError DosFiles::Rename(std::string_view from, std::string_view to) {
  HostName src, dst;
  FileError e = ResolveExisting(from, &src);
  if (e != FileError::None) return e;
  if (src.leaf.empty()) return FileError::AccessDenied;  // a drive's root or "."
  e = drives_.Resolve(to, Lookup::Name, &dst);
  if (e != FileError::None) return e;
  if (dst.drive != src.drive) return FileError::DiskError;  // not the same device
  if (dst.leaf.empty()) return FileError::AccessDenied;
  std::string srcPath = src.path();
  std::string dstPath = JoinHostPath(dst.dirPath, dst.writtenLeaf);
  if (dst.exists) {
    struct stat a, b;
    if (stat(srcPath.c_str(), &a) != 0) return FileErrorFromErrno(errno);
    if (stat(dst.path().c_str(), &b) != 0) return FileErrorFromErrno(errno);
    if (a.st_dev != b.st_dev || a.st_ino != b.st_ino) return FileError::AccessDenied;
    // The file itself under another spelling: only its letter case changes.
    if (srcPath == dstPath) return FileError::None;
    if (std::rename(srcPath.c_str(), dstPath.c_str()) != 0) return FileErrorFromErrno(errno);
    return FileError::None;
  }
  return RenameNoReplace(srcPath, dstPath);
}

namespace {

// The errors of link() on a file system without hard links (or where they
// are not allowed for this file): the rename form of the test is used there.
bool NoHardLinks(int err) {
  return err == EPERM || err == EOPNOTSUPP || err == ENOSYS || err == EMLINK || err == EXDEV;
}

// Renames `path` to `scratch` and back, with the signals that could end the
// process held until the file has its name again.
FileError RenameThereAndBack(const std::string& path, const std::string& scratch) {
  sigset_t all, old;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &old);
  FileError e = RenameNoReplace(path, scratch);
  if (e == FileError::None) {
    e = RenameNoReplace(scratch, path);
    // The name was taken in between: the file goes back all the same.
    if (e != FileError::None && std::rename(scratch.c_str(), path.c_str()) == 0)
      e = FileError::AccessDenied;
  }
  sigprocmask(SIG_SETMASK, &old, nullptr);
  return e;
}

}  // namespace

FileError DosFiles::RenameTest(std::string_view name) {
  HostName h;
  FileError e = ResolveExisting(name, &h);
  if (e != FileError::None) return e;
  if (h.isDirectory) return FileError::AccessDenied;
  std::string path = h.path();
  // A scratch name of this process alone, so that no file of the user's is
  // in the way; a name that is taken all the same is passed over. The file
  // is linked under it and the link removed: the file never leaves its name.
  for (int attempt = 0; attempt < 100; ++attempt) {
    char leaf[64];
    std::snprintf(leaf, sizeof leaf, ".kmdummy-%ld-%u.$$$", long(getpid()),
                  NextTemporaryNumber());
    std::string scratch = JoinHostPath(h.dirPath, leaf);
    if (link(path.c_str(), scratch.c_str()) == 0) {
      unlink(scratch.c_str());
      return FileError::None;
    }
    int err = errno;
    if (err == EEXIST) continue;
    if (!NoHardLinks(err)) return FileErrorFromErrno(err);
    struct stat st;
    if (lstat(scratch.c_str(), &st) == 0) continue;
    return RenameThereAndBack(path, scratch);
  }
  return FileError::DiskError;
}

FileError DosFiles::GetAttributes(std::string_view name, uint8_t* attributes) {
  HostName h;
  FileError e = ResolveExisting(name, &h);
  if (e != FileError::None) return e;
  struct stat st;
  if (stat(h.path().c_str(), &st) != 0) return FileErrorFromErrno(errno);
  *attributes = DosAttributes(h.leaf, st.st_mode);
  return FileError::None;
}

FileError DosFiles::SetAttributes(std::string_view name, uint8_t attributes) {
  HostName h;
  FileError e = ResolveExisting(name, &h);
  if (e != FileError::None) return e;
  if (h.isDirectory || (attributes & (kAttrDirectory | kAttrVolume))) {
    return FileError::AccessDenied;
  }
  std::string path = h.path();
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return FileErrorFromErrno(errno);
  mode_t mode = st.st_mode & 07777;
  mode = (attributes & kAttrReadOnly) ? mode & ~mode_t(0222) : mode | S_IWUSR;
  if (chmod(path.c_str(), mode) != 0) return FileErrorFromErrno(errno);
  return FileError::None;
}

bool DosFiles::FileExists(std::string_view name) const {
  HostName h;
  return drives_.Resolve(name, Lookup::Name, &h) == FileError::None && h.exists &&
         !h.isDirectory;
}

FileError DosFiles::FreeSpace(char drive, uint64_t* bytes) const {
  struct statvfs fs;
  if (statvfs(drives_.root(drive).c_str(), &fs) != 0) return FileErrorFromErrno(errno);
  *bytes = uint64_t(fs.f_bavail) * uint64_t(fs.f_frsize);
  return FileError::None;
}

}  // namespace kalmir
