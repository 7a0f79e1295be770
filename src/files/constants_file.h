// The constants file: the precomputed constants and prime tables of the
// numeric functions, read once at start-up into the constants area.
#pragma once

#include <string>
#include <string_view>

#include "host/dos_files.h"
#include "host/memory.h"

namespace kalmir {

inline constexpr std::string_view kConstantsFileName = "VEZUVOV7.DAT";

// Looks for the file in `ownDirectory` (the host directory of the
// interpreter's program; skipped when empty), then in the current directory
// of the current drive, then as "A:\VEZUVOV7.DAT"; an existing file is
// found in any letter case. The first that opens is read into the
// constants area (at most 32,768 bytes, and never past the area), and the
// word at kConstantsEndMark of the area is then set to 0. False when none
// opens.
bool LoadConstantsFile(Memory& mem, DosFiles& files, const std::string& ownDirectory);

}  // namespace kalmir
