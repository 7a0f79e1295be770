// Writing a whole file safely. `save`, `asave`, `freeze` and `gsave` write
// into a temporary file beside the target and put it in the target's place
// only when every byte is written and on the disk, so a failed write (a full
// disk, an error) never loses the old file. A writer that is not committed
// removes its temporary file when it is destroyed.
//
// Where no file can be made beside the target (a directory the user cannot
// write) but the target itself is writable, the target is rewritten in place
// instead: its contents are replaced from the start and cut at the new end
// on Commit. A write that fails then leaves the file part old, part new;
// there is no other way to save such a file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "host/dos_files.h"

namespace kalmir {

class WholeFileWriter {
 public:
  explicit WholeFileWriter(DosFiles& files) : files_(files) {}
  ~WholeFileWriter() { Abandon(); }
  WholeFileWriter(const WholeFileWriter&) = delete;
  WholeFileWriter& operator=(const WholeFileWriter&) = delete;

  // Prepares to replace (or create) the file of this DOS name. An existing
  // file of the name in any letter case is the one replaced; a read-only
  // file or a directory is AccessDenied. In a directory that cannot be
  // written, an existing writable file is opened to be rewritten in place.
  FileError Open(std::string_view name);
  // Appends bytes; as DosFiles::Write, with `written` the bytes that went out.
  // After a failure the writer can only be abandoned.
  FileError Write(std::span<const uint8_t> data, size_t* written);
  // Flushes the data to the disk and renames the file over the target.
  // On failure the temporary file is removed and the old file is untouched.
  FileError Commit();
  // Drops the temporary file, if any; the target stays as it was.
  void Abandon();

  bool isOpen() const { return fd_ >= 0; }
  bool inPlace() const { return inPlace_; }
  const std::string& targetPath() const { return target_; }

 private:
  FileError OpenInPlace(int createErrno);
  FileError CommitInPlace();

  DosFiles& files_;
  int fd_ = -1;
  std::string temporary_;
  std::string target_;
  std::string directory_;
  FileError failed_ = FileError::None;
  bool inPlace_ = false;  // writing into the target itself
  uint64_t length_ = 0;   // bytes written so far (the new length in place)
};

}  // namespace kalmir
