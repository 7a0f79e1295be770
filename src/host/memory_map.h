// The machine's memory map: every fixed region of the 1 MiB image, named once.
//
// The interpreter keeps the real-mode layout of the PC it was designed for:
// one 64 KB data space (a segment at paragraph kDataSegment) addressed by
// 16-bit offsets, and further areas above it addressed by paragraph numbers.
// No other file spells an address; code uses these names (and typed views).
#pragma once

#include <cstdint>

namespace kalmir::mm {

// ---- The image -------------------------------------------------------------
inline constexpr uint32_t kImageSize = 0x100000;        // 1 MiB real-mode space
inline constexpr uint16_t kDataSegment = 0x2000;        // paragraph of the data space
inline constexpr uint32_t kDataBase = uint32_t(kDataSegment) << 4;
inline constexpr uint16_t kTopOfMemory = 0xA000;        // end of conventional memory
inline constexpr uint16_t kCgaSegment = 0xB800;         // CGA video memory
// The page frame of expanded memory: four 16 KB physical pages, 64 KB in
// all, above conventional memory where an EMS driver puts it.
inline constexpr uint16_t kEmsPageFrameSeg = 0xD000;

// The linear address of a paragraph (segment:0), and the bytes of n paragraphs.
constexpr uint32_t ParagraphAddress(uint16_t seg) { return uint32_t(seg) << 4; }
constexpr uint32_t ParagraphBytes(uint32_t n) { return n << 4; }

// ---- Offsets inside the data space -----------------------------------------
inline constexpr uint16_t kServiceTable = 0x0000;       // 20 far pointers for machine code
inline constexpr uint16_t kPromptText = 0x00AD;         // "OK " CR LF
inline constexpr uint16_t kKeywordTables = 0x00B4;      // the four keyword tables ...
inline constexpr uint16_t kKeywordTablesEnd = 0x07E3;   // ... up to here
inline constexpr uint16_t kFileHandles = 0x0806;        // 11 words: file-table DOS handles
inline constexpr uint16_t kCalcTopWord = 0x0904;        // calculation-stack top (mirror)
inline constexpr uint16_t kOperatorTopWord = 0x0906;    // operator-stack top (mirror)
inline constexpr uint16_t kOperatorStack = 0x0908;      // operator stack, 109 bytes
inline constexpr uint16_t kOperatorStackSize = 109;
inline constexpr uint16_t kBanner = 0x0C6E;             // start-up banner text
inline constexpr uint16_t kDirectLine = 0x0C78;         // length word, items, 0x0D, zero word
inline constexpr uint16_t kDirectLineItemLimit = 396;   // items plus the 0x0D
inline constexpr uint16_t kTextStart = 0x0E08;          // first LineRecord
inline constexpr uint16_t kTextLimit = 0xA8F0;          // end of text may not pass this
inline constexpr uint16_t kSlotBytes = 0x0440;          // one calculation slot: 544 words
inline constexpr uint16_t kSlotWords = kSlotBytes / 2;
inline constexpr uint16_t kResSlot = 0xE8B4;            // `res`, also the calc-stack base
inline constexpr uint16_t kInputLine = 0xECFC;          // count word + 1,086 bytes of text
inline constexpr uint16_t kInputLineText = kInputLine + 2;
inline constexpr uint16_t kInputLineCapacity = 1086;
inline constexpr uint16_t kScratchRecord = 0xF13C;      // tokenizer output, 1,088 bytes
inline constexpr uint16_t kNumberBuffer = 0xF57C;       // number conversion, 1,088 bytes
inline constexpr uint16_t kStackReserve = 0xFE00;       // machine-stack reserve, 512 bytes
inline constexpr uint16_t kStackFillPattern = 0x2671;   // what `free` looks for
inline constexpr uint16_t kStackFillWords = 255;

// ---- Areas above the data space (paragraph numbers) ------------------------
// The variable and label tables have no place in the data space; they sit in
// the free paragraphs between the data space and the save stack.
inline constexpr uint16_t kVariableTableSeg = kDataSegment + 0x1000;
inline constexpr uint16_t kVariableEntries = 180;
inline constexpr uint16_t kVariableEntryBytes = 22;
inline constexpr uint16_t kLabelTableSeg = kDataSegment + 0x10F8;
inline constexpr uint16_t kLabelEntries = 100;
inline constexpr uint16_t kLabelEntryBytes = 26;        // length, 23 name bytes, target
inline constexpr uint16_t kSaveStackSeg = kDataSegment + 0x11C5;   // 16 KB
inline constexpr uint32_t kSaveStackBytes = 16 * 1024;
inline constexpr uint16_t kWorkAreaSeg = kDataSegment + 0x15C5;    // number text, name lists
inline constexpr uint32_t kWorkAreaBytes = (0x17E5 - 0x15C5) * 16;
inline constexpr uint16_t kConstantsSeg = kDataSegment + 0x17E5;   // VEZUVOV7.DAT
inline constexpr uint32_t kConstantsFileMax = 32768;
inline constexpr uint32_t kConstantsAreaBytes = (0x1FC5 - 0x17E5) * 16;  // room before the EMS descriptors
inline constexpr uint16_t kConstantsEndMark = 0x7DDC;              // word set to 0 after loading
inline constexpr uint16_t kEmsDescriptorSeg = kDataSegment + 0x1FC5;  // 256 bytes
inline constexpr uint16_t kEmaArrays = 16;              // descriptors in that block ...
inline constexpr uint16_t kEmaDescriptorBytes = 16;     // ... of 16 bytes each
inline constexpr uint16_t kHeapSeg = kDataSegment + 0x1FD5;        // variable storage heap

// The shadow copy of the text screen ends at the top of conventional memory.
inline constexpr uint16_t kShadowMinParagraphs = 310;
constexpr uint16_t shadowParagraphs(uint16_t rows, uint16_t cols) {
  uint32_t bytes = uint32_t(rows + 1) * cols * 2;
  uint32_t paras = (bytes + 15) / 16;
  return paras < kShadowMinParagraphs ? kShadowMinParagraphs : uint16_t(paras);
}
constexpr uint16_t shadowSegment(uint16_t rows, uint16_t cols) {
  return uint16_t(kTopOfMemory - shadowParagraphs(rows, cols));
}

// Minimum paragraphs between the heap start and the shadow buffer.
inline constexpr uint16_t kHeapMinParagraphs = 0x440;

static_assert(kTextStart == kDirectLine + 2 + kDirectLineItemLimit + 2);
static_assert(kLabelTableSeg * 16u >= kVariableTableSeg * 16u + kVariableEntries * kVariableEntryBytes + 1);
static_assert(kLabelTableSeg * 16u + kLabelEntries * kLabelEntryBytes <= kSaveStackSeg * 16u);
static_assert(kEmsDescriptorSeg * 16u + kEmaArrays * kEmaDescriptorBytes <= kHeapSeg * 16u);
static_assert(kEmsPageFrameSeg >= kTopOfMemory && kEmsPageFrameSeg * 16u + 0x10000 <= kImageSize);

}  // namespace kalmir::mm
