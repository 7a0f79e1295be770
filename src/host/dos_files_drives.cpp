/*
 * Turns DOS names into host paths against a table of 26 drives. The constructor sets each drive's
 * root; afterwards SelectDrive and ChangeDirectory alter the table, the latter only after a
 * successful Resolve. Resolve first combines the drive's current directory with the given path as
 * plain text, then checks the result on disk one directory at a time with FindEntryIgnoringCase.
 * What is stored as a current directory is therefore the host spelling, which CurrentHostDirectory
 * can join without searching again.
 */
#include "host/dos_files_drives.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "host/dos_files_path.h"

namespace kalmir {

EnvLookup ProcessEnvironment() {
  return [](std::string_view name) -> std::optional<std::string> {
    const char* v = std::getenv(std::string(name).c_str());
    if (v == nullptr) return std::nullopt;
    return std::string(v);
  };
}

std::string StartDirectory() {
  std::string buf(4096, '\0');
  // ERANGE means the path did not fit, so the buffer doubles and the call is repeated; other
  // failures give ".".
  while (getcwd(buf.data(), buf.size()) == nullptr) {
    if (errno != ERANGE) return ".";
    buf.resize(buf.size() * 2);
  }
  buf.resize(std::strlen(buf.c_str()));
  return buf;
}

std::string JoinHostPath(const std::string& dir, std::string_view leaf) {
  if (leaf.empty()) return dir;
  std::string p = dir;
  if (p.empty() || p.back() != '/') p += '/';
  p.append(leaf);
  return p;
}

std::string HostName::path() const { return JoinHostPath(dirPath, leaf); }

namespace {

// Makes a root absolute and drops trailing slashes, though "/" itself stays: "games/" with start
// "/home/u" becomes "/home/u/games".
std::string CleanRoot(std::string root, const std::string& start) {
  if (root.empty()) root = start;
  if (root[0] != '/') root = JoinHostPath(start, root);
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return root;
}

}  // namespace

DriveTable::DriveTable(const std::string& startDirectory, const EnvLookup& env) {
  std::string start = CleanRoot(startDirectory, "/");
  for (int i = 0; i < kDriveCount; ++i) {
    std::string var = "KALMIR_DRIVE_";
    var += char('A' + i);
    std::optional<std::string> v = env ? env(var) : std::nullopt;
    drives_[i].root = v && !v->empty() ? CleanRoot(*v, start) : start;
  }
}

// Zero or a non-letter means the current drive. The result stays within 0..25 because SelectDrive
// stores only upper-case letters in current_, so callers index drives_ without a check.
int DriveTable::Index(char drive) const {
  char d = drive == 0 ? current_ : DosUpper(drive);
  return d >= 'A' && d <= 'Z' ? d - 'A' : current_ - 'A';
}

void DriveTable::SelectDrive(char letter) {
  char d = DosUpper(letter);
  if (d >= 'A' && d <= 'Z') current_ = d;
}

std::string DriveTable::CurrentDirectoryText(char drive) const {
  int i = Index(drive);
  std::string s(1, char('A' + i));
  s += ":\\";
  for (size_t k = 0; k < drives_[i].dirs.size(); ++k) {
    if (k) s += '\\';
    s += drives_[i].dirs[k];
  }
  return s;
}

std::string DriveTable::CurrentHostDirectory() const {
  const Drive& d = drives_[Index(0)];
  std::string path = d.root;
  for (const std::string& dir : d.dirs) path = JoinHostPath(path, dir);
  return path;
}

FileError FindEntryIgnoringCase(const std::string& dirPath, std::string_view name,
                                std::string* actual, bool* isDirectory, mode_t* mode) {
  struct stat st;
  std::string exact = JoinHostPath(dirPath, name);
  if (stat(exact.c_str(), &st) == 0) {
    actual->assign(name);
    *isDirectory = S_ISDIR(st.st_mode);
    if (mode != nullptr) *mode = st.st_mode;
    return FileError::None;
  }
  if (errno != ENOENT) return FileErrorFromErrno(errno);

  DIR* dir = opendir(dirPath.c_str());
  if (dir == nullptr) return FileErrorFromErrno(errno);
  bool found = false;
  while (struct dirent* e = readdir(dir)) {
    std::string_view n = e->d_name;
    if (n == "." || n == ".." || !SameDosName(n, name)) continue;
    // readdir promises no order, so the smallest name so far is kept: with "Readme" and "README"
    // present, "readme" finds "README".
    if (!found || n < std::string_view(*actual)) actual->assign(n);
    found = true;
  }
  // The entry found is looked at through the directory just read, with no
  // second walk down its path.
  int err = 0;
  // errno is saved here since closedir may change it. A link whose target is gone fails with
  // ENOENT and so comes back as NotFound.
  if (found && fstatat(dirfd(dir), actual->c_str(), &st, 0) != 0) err = errno;
  closedir(dir);
  if (!found) return FileError::NotFound;
  if (err != 0) return FileErrorFromErrno(err);
  *isDirectory = S_ISDIR(st.st_mode);
  if (mode != nullptr) *mode = st.st_mode;
  return FileError::None;
}

FileError DriveTable::Resolve(std::string_view dosName, Lookup mode, HostName* out) const {
  DosPath p = SplitDosPath(AsciizPrefix(dosName));
  const Drive& drive = drives_[Index(p.drive)];
  out->drive = char('A' + Index(p.drive));
  std::vector<std::string> wanted;
  if (!p.absolute) wanted = drive.dirs;
  std::string leaf;
  // `wanted` is a copy, so ".." shortens it without touching the drive. With current directory
  // WORK, "..\SRC\A.TXT" gives wanted {SRC} and leaf A.TXT.
  if (!NormaliseDosPath(p.rest, wanted, leaf)) return FileError::NotFound;

  // Walk down from the root, taking each directory under its own spelling.
  out->dirs.clear();
  out->dirPath = drive.root;
  for (const std::string& want : wanted) {
    std::string actual;
    bool isDir = false;
    FileError e = FindEntryIgnoringCase(out->dirPath, want, &actual, &isDir);
    if (e != FileError::None) return e;
    if (!isDir) return FileError::NotFound;
    out->dirPath = JoinHostPath(out->dirPath, actual);
    out->dirs.push_back(std::move(actual));
  }

  out->leaf.clear();
  out->writtenLeaf.clear();
  out->exists = true;
  out->isDirectory = true;
  out->mode = 0;
  if (leaf.empty()) {
    struct stat st;
    if (stat(out->dirPath.c_str(), &st) != 0) return FileErrorFromErrno(errno);
    out->mode = st.st_mode;
    return FileError::None;
  }
  if (mode == Lookup::Pattern) {
    out->leaf = std::move(leaf);
    out->exists = false;
    out->isDirectory = false;
    return FileError::None;
  }
  // As in DOS, "PROG." names PROG; a name with wildcards names no file.
  if (leaf.back() == '.') leaf.pop_back();
  if (leaf.find_first_not_of('.') == std::string::npos || HasDosWildcards(leaf)) {
    return FileError::NotFound;  // only dots ("..." less one is "..") or a pattern
  }
  out->writtenLeaf = leaf;
  FileError e =
      FindEntryIgnoringCase(out->dirPath, leaf, &out->leaf, &out->isDirectory, &out->mode);
  // A missing last component counts as success, which lets a caller create the file; a missing
  // directory has already returned NotFound. The failed lookup does not set isDirectory, so the
  // true stored earlier must be cleared.
  if (e == FileError::NotFound) {
    out->leaf = std::move(leaf);  // a new file takes the name as written
    out->exists = false;
    out->isDirectory = false;
    return FileError::None;
  }
  return e;
}

FileError DriveTable::ChangeDirectory(std::string_view dosPath) {
  // An empty name would otherwise resolve to the current directory and succeed.
  if (AsciizPrefix(dosPath).empty()) return FileError::NotFound;
  HostName h;
  FileError e = Resolve(dosPath, Lookup::Name, &h);
  if (e != FileError::None) return e;
  if (!h.exists) return FileError::NotFound;
  if (!h.isDirectory) return FileError::NotFound;
  // With a leaf, dirs stops at its parent, so the leaf's host spelling is added; "\" or ".." leave
  // no leaf and dirs is already complete.
  if (!h.leaf.empty()) h.dirs.push_back(h.leaf);
  drives_[h.drive - 'A'].dirs = std::move(h.dirs);
  return FileError::None;
}

}  // namespace kalmir
