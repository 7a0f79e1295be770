// A VariableTable entry as the program text sees it. The table has 180
// entries of 22 bytes in the image (mm::kVariableTableSeg):
//   byte 0      class byte (0x81..0x86; 0 = free entry)
//   byte 1      name length n (2..16)
//   bytes 2-19  name bytes (n used; the spelling of the first binding)
//   bytes 20-21 value word (short scalar: the ShortValue; otherwise the
//               paragraph of its storage block, 0 for an undimensioned array)
// A bound reference in the text carries the entry's index (0..179) as a
// little-endian word in place of its first two name bytes.
#pragma once

#include <cstdint>

#include "host/memory.h"
#include "host/memory_map.h"

namespace kalmir {

inline constexpr uint8_t kEntryClass = 0;
inline constexpr uint8_t kEntryNameLength = 1;
inline constexpr uint8_t kEntryName = 2;
inline constexpr uint8_t kEntryNameBytes = 18;
inline constexpr uint8_t kEntryValue = 20;

inline constexpr uint16_t kVariableTableBytes = mm::kVariableEntries * mm::kVariableEntryBytes;

// The offset of entry `index`'s value word from the table's start (the form
// a save record keeps), and back: false when no entry's value word lies at
// `offset`.
inline uint16_t EntryValueOffset(uint16_t index) {
  return uint16_t(index * mm::kVariableEntryBytes + kEntryValue);
}
inline bool EntryOfValueOffset(uint16_t offset, uint16_t& index) {
  if (offset >= kVariableTableBytes || offset % mm::kVariableEntryBytes != kEntryValue) return false;
  index = uint16_t(offset / mm::kVariableEntryBytes);
  return true;
}

// The entry of `index`. The table is addressed in its segment, so an index
// beyond the table (an unbound reference read as a bound one: the direct
// line of `list`, `asave` and the other commands that run on the canonical
// text is never bound) wraps at 64 KB as the 8086's offset arithmetic did,
// and the entry lies in the image whatever the index.
inline uint16_t VariableEntryOffset(uint16_t index) {
  return uint16_t(index * mm::kVariableEntryBytes);
}
// The linear address of an entry's value word (for code that keeps the
// address rather than a host pointer).
inline uint32_t EntryValueAddress(uint16_t index) {
  return mm::ParagraphAddress(mm::kVariableTableSeg) + VariableEntryOffset(index) + kEntryValue;
}
inline uint8_t* VariableEntry(Memory& mem, uint16_t index) {
  uint8_t* e = mem.para(mm::kVariableTableSeg) + VariableEntryOffset(index);
  KALMIR_CHECK_IMAGE(e, mm::kVariableEntryBytes);
  return e;
}
inline const uint8_t* VariableEntry(const Memory& mem, uint16_t index) {
  const uint8_t* e = mem.para(mm::kVariableTableSeg) + VariableEntryOffset(index);
  KALMIR_CHECK_IMAGE(e, mm::kVariableEntryBytes);
  return e;
}

}  // namespace kalmir
