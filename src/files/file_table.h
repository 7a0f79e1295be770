// The file table (file numbers 0 to 10 and the direct files) and the
// redirection of print, lprint and input.
#pragma once

#include <array>
#include <string>

#include "host/dos_files.h"
#include "value/interp.h"

namespace kalmir {

// Closes every numbered and direct file.
void CloseFileTable(Interp& I);
// Output and input redirection back to the screen, the printer and the keyboard.
void ResetRedirection(Interp& I);

// Opens a file by the name a state record kept (after a melt); `handle`
// is 0 when that fails.
FileError OpenKeptName(Interp& I, const std::array<char, 40>& name, OpenMode mode,
                       uint8_t& handle);

// Whether a numbered file (0 to 10) is open (`melt` refuses then).
bool NumberedFileOpen(const Interp& I);

// After a melt: the data files the restored state names (handle
// kFrozenHandle) are opened again by their names, in the order `file1` to
// `file3` (for reading and writing, read-only where writing is denied),
// then numbers 0 to 10: output files for reading and writing at their end,
// input files read-only (reading goes on at the kept position and
// look-ahead). The first that cannot be opened is dropped with the ones
// after it and its name returned; empty when all are open again.
std::string ReopenDataFiles(Interp& I);
// Drops every data file still waiting to be opened again (a file before
// them in the order could not be).
void DropFrozenDataFiles(Interp& I);

}  // namespace kalmir
