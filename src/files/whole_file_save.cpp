/*
 * Provides the steps of saving a whole file: building a name from the clock, asking before an
 * existing file is replaced, and writing the bytes through a WholeFileWriter. The write carries
 * one error code through its stages, and a stage runs only while that code is None.
 */
#include "files/whole_file_save.h"

#include <cstdio>

#include "host/clock.h"
#include "host/dos_files.h"
#include "host/dos_files_writer.h"
#include "host/error.h"

namespace kalmir {

namespace {

constexpr uint8_t kCursorLeft = 0x13;

// The drive a DOS name lies on: its "X:" prefix, or the current drive (0).
char DriveOf(std::string_view name) {
  return name.size() >= 2 && name[1] == ':' ? name[0] : char(0);
}

}  // namespace

void NameFromClock(FileName& name, std::string_view extension) {
  SystemTimeSource clock;
  // The clock is read once so the fields belong to the same moment; day 5 at 14:03:09 gives
  // "05140309.".
  DosDateTime t = DateTimeAt(clock.Now());
  char leaf[16];
  std::snprintf(leaf, sizeof leaf, "%02u%02u%02u%02u.", unsigned(t.day), unsigned(t.hours),
                unsigned(t.minutes), unsigned(t.seconds));
  // A directory part has at most 17 characters, so the leaf always fits.
  name.Append(leaf);
  name.Append(extension);
  name.outcome = NameOutcome::WithExtension;
}

bool ConfirmRewrite(Interp& I, std::string_view name) {
  if (!I.files->FileExists(name)) return true;
  I.con.PutString("Rewrite?(Y/N)   ");
  // Two steps back over the three trailing spaces leave one blank before the echoed answer.
  I.con.Put(kCursorLeft);
  I.con.Put(kCursorLeft);
  I.con.ShowCursor();
  for (;;) {
    uint8_t c = KeyChar(I.con.ReadKey());
    if (c == 'Y' || c == 'y' || c == 'N' || c == 'n') {
      I.con.Put(c);
      I.con.HideCursor();
      I.con.NewLine();
      if (c == 'Y' || c == 'y') return true;
      I.con.PutString("Canceled.");
      return false;
    }
    I.con.Beep();
  }
}

void WriteWholeFile(Interp& I, std::string_view name, std::span<const uint8_t> bytes,
                    bool checkRoom) {
  WholeFileWriter writer(*I.files);
  FileError e = writer.Open(name);
  // A failed free-space query is ignored and the write goes ahead; only a known shortage stops it.
  uint64_t room = 0;
  if (e == FileError::None && checkRoom &&
      I.files->FreeSpace(DriveOf(name), &room) == FileError::None && room < bytes.size())
    e = FileError::DiskFull;
  if (e == FileError::None) {
    size_t written = 0;
    e = writer.Write(bytes, &written);
    // A short write may report no error, so the count is compared too.
    if (e == FileError::None && written < bytes.size()) e = FileError::DiskFull;
  }
  if (e == FileError::None) e = writer.Commit();
  if (e != FileError::None) {
    // Abandon must come before Raise, which does not return.
    writer.Abandon();
    Raise(e == FileError::DiskFull ? ErrorCode::DiskFull : ErrorCode::DiskError);
  }
  I.files->FlushBuffers();
}

}  // namespace kalmir
