/*
 * Fills the constants area of the interpreter's memory from a file, looked for through the host
 * directory first and the DOS file layer after that. Each helper reports whether its file opened,
 * and the first success ends the search. A failed read after opening still counts as success, so
 * the result says nothing about how much was read.
 */
#include "files/constants_file.h"

#include <algorithm>
#include <span>

#include "files/host_read.h"
#include "host/memory_map.h"

namespace kalmir {

namespace {

constexpr size_t kReadBytes = std::min<size_t>(mm::kConstantsFileMax, mm::kConstantsAreaBytes);

bool ReadFromOwnDirectory(const std::string& dir, std::span<uint8_t> area) {
  if (dir.empty()) return false;
  std::string actual;
  bool isDirectory = false;
  if (FindEntryIgnoringCase(dir, kConstantsFileName, &actual, &isDirectory) != FileError::None ||
      isDirectory)
    return false;
  size_t got;
  FileError e = ReadHostFile(JoinHostPath(dir, actual), area, &got);
  // A file that opened counts as read, even when reading it failed midway.
  return e != FileError::NotFound && e != FileError::AccessDenied && e != FileError::NotAFile;
}

bool ReadByDosName(DosFiles& files, std::string_view name, std::span<uint8_t> area) {
  FileHandle h;
  if (files.Open(name, OpenMode::Read, &h) != FileError::None) return false;
  size_t got;
  files.Read(h, area, &got);
  files.Close(h);
  return true;
}

}  // namespace

bool LoadConstantsFile(Memory& mem, DosFiles& files, const std::string& ownDirectory) {
  std::span<uint8_t> area(mem.para(mm::kConstantsSeg), kReadBytes);
  bool found = ReadFromOwnDirectory(ownDirectory, area) ||
               ReadByDosName(files, kConstantsFileName, area) ||
               ReadByDosName(files, "A:\\VEZUVOV7.DAT", area);
  if (!found) return false;
  // Stored after the read, so that bytes from the file cannot replace this zero.
  Memory::store16(mem.para(mm::kConstantsSeg) + mm::kConstantsEndMark, 0);
  return true;
}

}  // namespace kalmir
