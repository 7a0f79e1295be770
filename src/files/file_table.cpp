/*
 * Closes the data files, resets redirection, and after a melt turns the names kept in the file
 * table back into open handles. A slot whose handle is kFrozenHandle is waiting to be reopened;
 * ReopenDataFiles goes through these slots in order, and DropFrozenDataFiles clears those still
 * waiting after a failure. Both work on the table in I.fileTable, which must already hold the
 * restored state.
 */
#include "files/file_table.h"

#include "files/data_file_io.h"
#include "files/data_files.h"
#include "files/direct_files.h"
#include "files/redirection.h"
#include "host/dos_files.h"

namespace kalmir {

void CloseFileTable(Interp& I) {
  CloseNumberedFiles(I);
  CloseDirectFiles(I);
}

// The redirection files are closed and output goes to the screen and the
// printer again, input comes from the keyboard.
void ResetRedirection(Interp& I) {
  CloseRedirection(I);
  I.con.printMask = kDevScreen;
  I.con.lprintMask = kDevPrinter;
}

FileError OpenKeptName(Interp& I, const std::array<char, 40>& name, OpenMode mode,
                       uint8_t& handle) {
  // Zeroed first, so a failed open also removes a kFrozenHandle mark from the caller's slot.
  handle = 0;
  if (I.files == nullptr) return FileError::DiskError;
  FileHandle h = kNoHandle;
  FileError e = I.files->Open(std::string_view(name.data()), mode, &h);
  if (e == FileError::None) handle = h;
  return e;
}

bool NumberedFileOpen(const Interp& I) {
  for (const DataFileSlot& slot : I.fileTable.slots)
    if (slot.mode != FileMode::Free) return true;
  return false;
}

// ---- After a melt -------------------------------------------------------------------

namespace {

bool ReopenDirect(Interp& I, DirectFileSlot& f) {
  FileError e = OpenKeptName(I, f.name, OpenMode::ReadWrite, f.handle);
  // Only a denied open is retried read-only; a missing file fails at once.
  if (e == FileError::AccessDenied) e = OpenKeptName(I, f.name, OpenMode::Read, f.handle);
  return e == FileError::None;
}

bool ReopenNumbered(Interp& I, DataFileSlot& slot) {
  // No seek is needed for input: the slot itself keeps the offset of the next unread byte.
  if (slot.mode == FileMode::Input)
    return OpenKeptName(I, slot.name, OpenMode::Read, slot.handle) == FileError::None;
  uint64_t at = 0;
  if (OpenKeptName(I, slot.name, OpenMode::ReadWrite, slot.handle) != FileError::None) return false;
  if (I.files->Seek(slot.handle, 0, SeekFrom::End, &at) == FileError::None) return true;
  // The caller clears the slot on failure, which would lose the handle while the file was still
  // open.
  I.files->Close(slot.handle);
  slot.handle = 0;
  return false;
}

}  // namespace

std::string ReopenDataFiles(Interp& I) {
  FileTableState& t = I.fileTable;
  for (int k = 0; k < FileTableState::kNumbers; ++k) ForgetReadAhead(I, k);
  std::string failed;
  for (DirectFileSlot& f : t.direct) {
    // Skips slots that were not waiting as well as those just reopened.
    if (f.handle != kFrozenHandle || ReopenDirect(I, f)) continue;
    failed = f.name.data();
    f = DirectFileSlot{};
    break;
  }
  // A direct file that failed keeps this loop from starting, so the numbered files stay closed.
  for (int k = 0; failed.empty() && k < FileTableState::kNumbers; ++k) {
    DataFileSlot& slot = t.slots[k];
    if (slot.handle != kFrozenHandle || ReopenNumbered(I, slot)) continue;
    failed = slot.name.data();
    slot = DataFileSlot{};
  }
  DropFrozenDataFiles(I);
  return failed;
}

void DropFrozenDataFiles(Interp& I) {
  for (DirectFileSlot& f : I.fileTable.direct)
    if (f.handle == kFrozenHandle) f = DirectFileSlot{};
  for (DataFileSlot& slot : I.fileTable.slots)
    if (slot.handle == kFrozenHandle) slot = DataFileSlot{};
}

}  // namespace kalmir
