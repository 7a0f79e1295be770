// Reading a file by its host path, for the two files the interpreter takes
// from outside its drives: the constants file beside the interpreter's own
// program, and a program named by its path on the command line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "host/dos_files.h"

namespace kalmir {

// Reads up to out.size() bytes from the start of the file (fewer only at
// its end); `got` tells how many. Only a regular file is read: anything
// else is NotAFile, at once.
FileError ReadHostFile(const std::string& path, std::span<uint8_t> out, size_t* got);

}  // namespace kalmir
