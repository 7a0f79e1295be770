// Data files: the numbered files 0 to 10 of `open`, `close`, `print #`,
// `input #`, `eof(` and `restore #`, in their two sequential kinds, and the
// direct files `file1` to `file3` (files/direct_files.h).
//
// A value file (no extension, which gets ".KMD", or the extension kmd in any
// case) starts with a 16-byte header ("QS", the POINT it was created under
// at offset 8) and then holds values in their exact memory image, back to
// back. A text data file (any other extension) holds the characters
// `print` would show. Values are written with one write each, straight to
// the host, so an error or a break never leaves part of a value behind; a
// value cut short by a full disk is taken back out before "Disk full".
// Reading goes through a read-ahead buffer per file number.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "files/file_name.h"
#include "host/dos_files_error.h"
#include "value/interp.h"

namespace kalmir {

// The statements, entered just after their token (`print #`, `input #` and
// `restore #` with the TextPointer on the "#").
void OpenCommand(Interp& I);
void CloseCommand(Interp& I);
void PrintToDataFile(Interp& I, uint16_t statementStart);
void InputFromDataFile(Interp& I);
void RestoreDataFile(Interp& I);
// `eof(k)`.
void EofFunction(Interp& I);

// Closes every numbered file (writing nothing: every value is out already),
// or one number (a free one is passed over).
void CloseNumberedFiles(Interp& I);
void CloseNumber(Interp& I, int k);

// The column the running `print #` has reached in its text file (for `tab(`).
int DataFileColumn(const Interp& I);

// ---- Shared by the data-file statements --------------------------------------------------

// A value file's header: "QS", zeros, the POINT at offset 8, zeros.
inline constexpr uint32_t kValueHeaderBytes = 16;

// The file layer; "Cannot open" when the interpreter runs without one.
DosFiles& DataFileLayer(Interp& I);
// A value file's name: none given (then ".KMD" is appended) or the extension
// kmd in any case.
bool IsValueFileName(FileName& name);
// "#" and a numeric literal 0..10 ("Syntax error" without the "#", "Illegal
// parameter" for anything but such a literal).
int FileNumberLiteral(Interp& I);
// Keeps the name a file was opened under (zero-terminated, cut to fit).
void KeepName(std::array<char, 40>& dst, std::string_view name);
// "Disk full" for a write the disk had no room for, "Disk error" otherwise.
[[noreturn]] void RaiseWriteError(FileError e);

}  // namespace kalmir
