// The state of the data files: the file table of numbers 0 to 10 and the
// three direct files `file1` to `file3`. Plain data in the interpreter's
// state record, with every file's name, mode and position, so that a frozen
// state can save it and reopen the files; files/data_files.h works on it.
//
// The read-ahead buffers beside it are a cache only: what they hold can
// always be read again from the file at the slot's position.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kalmir {

enum class FileMode : uint8_t {
  Free = 0,
  Input = 1,    // `for input`
  Output = 2,   // `for output`, `for append`, `for create`
};

// One numbered file.
struct DataFileSlot {
  uint8_t handle = 0;                 // DOS handle, 0 when free
  FileMode mode = FileMode::Free;
  uint16_t point = 0;                 // 0: a text data file; a value file: its header's POINT
  uint32_t position = 0;              // input: file offset of the next unread byte
  uint16_t lookAhead = 0;             // value file input: header of the next value, 0xFFFF at end
  uint16_t column = 0;                // text file output: the column written to (for `tab(`)
  std::array<char, 40> name{};        // the name as opened, zero-terminated
};

// One direct file: an array of fixed-size value slots on disk.
struct DirectFileSlot {
  uint8_t handle = 0;                 // 0 when not open
  uint32_t last = 0;                  // L, the last element number
  uint16_t elementBytes = 0;          // S
  uint16_t point = 0;                 // POINT at creation
  uint32_t secondBound = 0;           // m, 0 for one index
  std::array<char, 40> name{};
};

struct FileTableState {
  static constexpr int kNumbers = 11;       // file numbers 0..10
  static constexpr int kDirectFiles = 3;
  std::array<DataFileSlot, kNumbers> slots{};
  std::array<DirectFileSlot, kDirectFiles> direct{};
  int printing = -1;                  // the number of the `print #` running on a text file
};

// Bytes read ahead of a numbered input file, starting at file offset
// `start`; `generation` is the file layer's write count when they were read
// (a write anywhere may have changed them); `atEnd`: they reach the end of
// the file.
struct ReadAhead {
  uint32_t start = 0;
  uint64_t generation = 0;
  bool atEnd = false;
  std::vector<uint8_t> bytes;
};

using ReadAheadCache = std::array<ReadAhead, FileTableState::kNumbers>;

// The file `rename` chose in the selection screen: the command line it
// leaves shows `shown`; when that line comes back with the same text, the
// file meant is `dosName` (a host name may be longer than a typed name may).
struct RenameChoice {
  std::string shown;
  std::string dosName;
};

}  // namespace kalmir
