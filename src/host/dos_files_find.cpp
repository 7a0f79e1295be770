// Directory searches: find-first collects and orders the matching entries,
// find-next hands them out one by one.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "host/dos_files.h"
#include "host/dos_files_path.h"

namespace kalmir {

namespace {

// "." and ".." first, as a DOS directory holds them; then by name ignoring
// case, so a listing is the same on every host.
bool EntryBefore(const DirEntry& a, const DirEntry& b) {
  auto rank = [](const std::string& n) { return n == "." ? 0 : n == ".." ? 1 : 2; };
  if (rank(a.name) != rank(b.name)) return rank(a.name) < rank(b.name);
  size_t n = std::min(a.name.size(), b.name.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = uint8_t(DosUpper(a.name[i])), y = uint8_t(DosUpper(b.name[i]));
    if (x != y) return x < y;
  }
  if (a.name.size() != b.name.size()) return a.name.size() < b.name.size();
  return a.name < b.name;
}

}  // namespace

FileError DosFiles::FindFirst(std::string_view pattern, uint8_t mask, FindState* state,
                              DirEntry* entry) {
  state->entries.clear();
  state->next = 0;
  HostName h;
  FileError e = drives_.Resolve(pattern, Lookup::Pattern, &h);
  if (e != FileError::None) return e;
  if (h.leaf.empty()) return FileError::NoMoreFiles;

  DIR* dir = opendir(h.dirPath.c_str());
  if (dir == nullptr) return FileErrorFromErrno(errno);
  const uint8_t filtered = kAttrHidden | kAttrSystem | kAttrDirectory;
  const bool atRoot = h.dirs.empty();  // a drive's root has no "." and ".."
  while (struct dirent* d = readdir(dir)) {
    std::string_view name = d->d_name;
    if ((name == "." || name == "..") && atRoot) continue;
    if (!MatchesDosPattern(h.leaf, name)) continue;
    struct stat st;
    if (fstatat(dirfd(dir), d->d_name, &st, 0) != 0) continue;  // a dangling link
    uint8_t attr = DosAttributes(name, st.st_mode);
    if (attr & filtered & ~mask) continue;
    uint64_t size = S_ISDIR(st.st_mode) ? 0 : std::min<uint64_t>(uint64_t(st.st_size), 0xFFFFFFFFu);
    state->entries.push_back({std::string(name), attr, uint32_t(size), S_ISREG(st.st_mode)});
  }
  closedir(dir);
  std::sort(state->entries.begin(), state->entries.end(), EntryBefore);
  return FindNext(state, entry);
}

FileError DosFiles::FindNext(FindState* state, DirEntry* entry) {
  if (state->next >= state->entries.size()) return FileError::NoMoreFiles;
  *entry = state->entries[state->next++];
  return FileError::None;
}

bool DosFiles::AnyMatch(std::string_view pattern, uint8_t mask) {
  FindState state;
  DirEntry entry;
  return FindFirst(pattern, mask, &state, &entry) == FileError::None;
}

}  // namespace kalmir
