// What the commands that write a whole file share (save and asave; gsave
// follows the same rules, freeze uses the safe write): a name made from the
// clock when only a directory is given, the "Rewrite?(Y/N)" question for an
// existing file, and a write that never loses the old file when it fails.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "files/file_name.h"
#include "value/interp.h"

namespace kalmir {

// For a directory-only name: the day of the month, hour, minute and second
// (two digits each), "." and the extension, after the directory part.
void NameFromClock(FileName& name, std::string_view extension);

// When the file exists: shows "Rewrite?(Y/N)", waits for Y or N (other keys
// beep) and echoes it. Returns false, after CR LF and "Canceled.", for N.
bool ConfirmRewrite(Interp& I, std::string_view name);

// Replaces (or creates) the file with these bytes: written beside it and
// put in its place only when complete, so a failure leaves the old file as
// it was. A full disk is "Disk full", any other failure "Disk error".
// `checkRoom`: once the file could be made, a drive with less free space
// than the bytes need is "Disk full" before anything is written.
void WriteWholeFile(Interp& I, std::string_view name, std::span<const uint8_t> bytes,
                    bool checkRoom = false);

}  // namespace kalmir
