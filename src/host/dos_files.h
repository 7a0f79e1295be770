// The file layer every file command of the interpreter uses: DOS handle
// services over POSIX. Names are DOS names (a drive prefix "X:", "\" or "/"
// as separator, ".." allowed) resolved through the drive table, so a path
// never leaves its drive's root and an existing file is found without regard
// to letter case, for reading and for replacing alike; a new file takes the
// name as written.
//
// Every operation reports a FileError and never prints or raises; the
// command that called it chooses the message. Handles are small numbers
// from kFirstHandle, as DOS gives them, so that they fit the byte the file
// table keeps.
#pragma once

#include <sys/types.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/dos_files_drives.h"
#include "host/dos_files_error.h"

namespace kalmir {

using FileHandle = uint8_t;
inline constexpr FileHandle kNoHandle = 0;

// The DOS attribute byte.
inline constexpr uint8_t kAttrReadOnly = 0x01;
inline constexpr uint8_t kAttrHidden = 0x02;
inline constexpr uint8_t kAttrSystem = 0x04;
inline constexpr uint8_t kAttrVolume = 0x08;
inline constexpr uint8_t kAttrDirectory = 0x10;
inline constexpr uint8_t kAttrArchive = 0x20;

enum class OpenMode : uint8_t { Read, Write, ReadWrite };
enum class SeekFrom : uint8_t { Start, Current, End };

// One directory entry as a search returns it.
struct DirEntry {
  std::string name;     // the host name, with its extension
  uint8_t attributes = 0;
  uint32_t size = 0;    // saturated at 0xFFFFFFFF
  bool regular = true;  // a regular file (not a directory, FIFO, device or socket)
};

// The state of a search between FindFirst and FindNext.
struct FindState {
  std::vector<DirEntry> entries;
  size_t next = 0;
};

class DosFiles {
 public:
  static constexpr FileHandle kFirstHandle = 5;  // 0..4 are the standard devices
  static constexpr int kHandleCount = 32;

  DosFiles(const std::string& startDirectory, const EnvLookup& env)
      : drives_(startDirectory, env) {}
  ~DosFiles() { CloseAll(); }
  DosFiles(const DosFiles&) = delete;
  DosFiles& operator=(const DosFiles&) = delete;

  DriveTable& drives() { return drives_; }
  const DriveTable& drives() const { return drives_; }

  // ---- handles -------------------------------------------------------------
  // Opens an existing file. Writing to a read-only file is refused, as is a
  // directory in place of the file. Only a regular file opens for reading:
  // anything else is NotAFile, at once (a FIFO would wait for a writer); for
  // writing a FIFO or a socket is NotAFile too.
  FileError Open(std::string_view name, OpenMode mode, FileHandle* handle);
  // Creates the file, or empties an existing one, open for reading and
  // writing; an existing FIFO or socket is NotAFile, at once.
  FileError Create(std::string_view name, FileHandle* handle);
  // Reads up to data.size() bytes; fewer only at the end of the file.
  FileError Read(FileHandle h, std::span<uint8_t> data, size_t* got);
  // Writes the bytes. A full disk stops the write: DiskFull, with `written`
  // telling how much went out; a caller treats written < size as "Disk full"
  // too. As in DOS, writing zero bytes sets the file's end at the position.
  FileError Write(FileHandle h, std::span<const uint8_t> data, size_t* written);
  FileError Seek(FileHandle h, int64_t offset, SeekFrom from, uint64_t* position);
  FileError Tell(FileHandle h, uint64_t* position);
  FileError Size(FileHandle h, uint64_t* size);
  FileError Close(FileHandle h);
  void CloseAll();
  bool isOpen(FileHandle h) const { return Fd(h) >= 0; }
  // Writes reach the host at once; there are no buffers of our own to flush.
  void FlushBuffers() {}

  // ---- names ---------------------------------------------------------------
  // Deletes a file; a read-only file or a directory is AccessDenied.
  FileError Delete(std::string_view name);
  // Renames (and may move) a file within its drive. An existing target is
  // AccessDenied, unless it is the file itself (a change of letter case);
  // another drive is DiskError.
  FileError Rename(std::string_view from, std::string_view to);
  // The test a file must pass before it is appended to: can its directory
  // entry be changed? The file is linked under a scratch name of this
  // process in its directory and that name removed again, so it never
  // leaves its own name (where the file system has no hard links it is
  // renamed there and back). NotFound when it does not exist.
  FileError RenameTest(std::string_view name);
  FileError GetAttributes(std::string_view name, uint8_t* attributes);
  // Only the read-only bit can be changed; a directory is AccessDenied.
  FileError SetAttributes(std::string_view name, uint8_t attributes);
  // Is there a file (not a directory) of this name, in any letter case?
  bool FileExists(std::string_view name) const;

  // ---- directory searches --------------------------------------------------
  // Entries matching the pattern's last component (DOS wildcards, any letter
  // case). Hidden, system and directory entries appear only when `mask`
  // holds their bit; read-only and archive bits do not filter. NoMoreFiles
  // when nothing (further) matches, NotFound when the directory is missing.
  FileError FindFirst(std::string_view pattern, uint8_t mask, FindState* state, DirEntry* entry);
  FileError FindNext(FindState* state, DirEntry* entry);
  // Does anything match? (the `exist(` test)
  bool AnyMatch(std::string_view pattern, uint8_t mask);

  // ---- drives --------------------------------------------------------------
  // Free bytes on the host file system of a drive (0: the current drive).
  FileError FreeSpace(char drive, uint64_t* bytes) const;

  // ---- commands (dos_files_shell.cpp) ----------------------------------------
  // Runs a command line through the host shell, `/bin/sh -c command`, in
  // the host directory of the current drive's current directory, and waits
  // for it; an empty command starts the user's interactive shell ($SHELL,
  // else /bin/sh). Running what the user typed is the point: the command is
  // passed on as it stands. The child reads standard input only when
  // `shareInput` (a terminal; otherwise it reads nothing); a Ctrl-C while it
  // runs is the child's alone. DiskError when no shell could be started.
  FileError RunShell(std::string_view command, bool shareInput);
  // Off: RunShell runs nothing and reports DiskError.
  void AllowCommands(bool allowed) { commandsAllowed_ = allowed; }

  // A fresh number for naming temporary files.
  uint32_t NextTemporaryNumber() { return ++temporaryCounter_; }

  // Counts the writes through this layer (and the changes made outside it,
  // by a command the user ran), so that bytes read ahead of a file can tell
  // that they may be stale.
  uint64_t writeGeneration() const { return writeGeneration_; }
  void NoteOutsideChange() { ++writeGeneration_; }

 private:
  struct OpenFile {
    int fd = -1;
  };
  int Fd(FileHandle h) const;
  FileError Adopt(int fd, FileHandle* handle);
  FileError ResolveExisting(std::string_view name, HostName* out) const;

  DriveTable drives_;
  std::array<OpenFile, kHandleCount> open_{};
  uint32_t temporaryCounter_ = 0;
  uint64_t writeGeneration_ = 0;
  bool commandsAllowed_ = true;
};

// The attribute byte of a host entry: a file without the owner's write
// permission is read-only; a name beginning with "." is hidden.
uint8_t DosAttributes(std::string_view name, mode_t mode);

// Renames without replacing an existing target (AccessDenied then).
FileError RenameNoReplace(const std::string& from, const std::string& to);

// Opens a host path for reading if it is a regular file; a directory, FIFO,
// device or socket is NotAFile. The open never waits (O_NONBLOCK, which is
// cleared again for the reads).
FileError OpenRegularFileForReading(const std::string& path, int* fd);

}  // namespace kalmir
