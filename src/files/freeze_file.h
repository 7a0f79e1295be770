// The bytes of a frozen-state file (.ICE): our own complete state image.
// It names the build it comes from and is checked whole before anything
// of it is used, so that a file of another build, a truncated one or one
// with a changed byte is refused as a whole.
//
// Layout (numbers little-endian):
//
//   offset  size  content
//   0       8     "KMICE" CR LF Ctrl-Z 0 (a text transfer or a stray type shows)
//   8       8     the layout hash of the state record (files/freeze_state.h)
//   16      16    the version of the interpreter, zero-padded
//   32      2     the text screen's columns and
//   34      2     rows it was made on (the video mode)
//   36      4     the number of sections
//   40      8     the length of the whole file
//   48      ...   the sections, back to back: a tag (4 bytes), the length of
//                 the payload (4), the payload
//   end-8   8     the checksum of every byte before it
//
// Sections: "STAT", the machine state record; "MEMR", a stretch of the
// memory image: its linear address (4 bytes), then its bytes. A file holds
// one record and any number of stretches, all inside conventional memory
// from the data space up.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace kalmir {

// What a file must carry to be taken: the build it was made by.
struct FreezeIdentity {
  uint64_t layoutHash = 0;
  std::string_view version;
};

struct MemoryStretch {
  uint32_t address = 0;             // linear address in the image
  std::span<const uint8_t> bytes;
};

struct FrozenFile {
  uint16_t columns = 0, rows = 0;
  std::span<const uint8_t> state;   // the record (into the file's bytes)
  std::vector<MemoryStretch> memory;
};

// The whole file for these contents.
std::vector<uint8_t> EncodeFreezeFile(const FreezeIdentity& id, const FrozenFile& contents);

// The outcome of reading a file.
enum class FreezeFileCheck : uint8_t {
  Ok,
  Foreign,    // not a frozen state of this build
  Damaged,    // this build's, but cut short, changed or malformed
};

// Takes a file apart; `out` points into `file`. Anything but Ok leaves
// `out` unusable.
FreezeFileCheck DecodeFreezeFile(std::span<const uint8_t> file, const FreezeIdentity& id,
                                 FrozenFile* out);

// The 64-bit checksum of the file: any change of one 8-byte word is always
// seen; other changes are missed with a chance of about 2^-64.
uint64_t FreezeChecksum(std::span<const uint8_t> bytes);
// The same sum without vector instructions: what FreezeChecksum computes
// on a processor that lacks them.
uint64_t FreezeChecksumPortable(std::span<const uint8_t> bytes);
// The same sum by the vector loop with registers of 32 or 64 bytes, or
// nothing where the processor lacks them. FreezeChecksum takes the widest.
std::optional<uint64_t> FreezeChecksumVector(std::span<const uint8_t> bytes, int registerBytes);

}  // namespace kalmir
