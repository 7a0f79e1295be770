// `files` (also `dir`) and `lfiles` (also `ldir`): the entries of a
// directory that match a pattern, 16 columns apart, then the free space of
// the drive; and `files =`, which changes the current drive and directory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "host/dos_files.h"
#include "value/interp.h"

namespace kalmir {

// The search mask of a listing: read-only, hidden, system and directory
// entries are all shown.
inline constexpr uint8_t kListingMask = 0x17;

// Every entry that matches `pattern`; None also when nothing matches.
FileError FindAll(DosFiles& files, const std::string& pattern, uint8_t mask,
                  std::vector<DirEntry>* out);

// One entry of a listing: padded to the 16-column cells it needs (one for a
// DOS name), on a new line when it would pass the right edge.
void PutListingEntry(Console& con, std::string_view text);

void FilesCommand(Interp& I);
void LfilesCommand(Interp& I);

}  // namespace kalmir
