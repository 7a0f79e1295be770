// The program text: a chain of LineRecords (link, line number, indent,
// items, 0x0D) from mm::kTextStart, ended by a zero word. Storing, replacing
// and deleting lines keeps every link consistent; the area may not grow past
// mm::kTextLimit ("Text area full", program unchanged).
#pragma once

#include <cstdint>

#include "host/memory.h"
#include "text/text_state.h"

namespace kalmir {

inline constexpr uint8_t kRecordHeaderBytes = 5;   // link, line number, indent

struct LineRecordView {
  static uint16_t Link(const Memory& m, uint16_t rec) { return m.word(rec); }
  static uint16_t Number(const Memory& m, uint16_t rec) { return m.word(uint16_t(rec + 2)); }
  static uint8_t Indent(const Memory& m, uint16_t rec) { return m.byte(uint16_t(rec + 4)); }
  static uint16_t FirstItem(uint16_t rec) { return uint16_t(rec + kRecordHeaderBytes); }
  // The record after `rec`, or 0 at the end of the program. A link that does
  // not lead forward (only a text changed with poke has one) also ends the
  // chain, so that no walk can loop.
  static uint16_t Next(const Memory& m, uint16_t rec) {
    uint16_t link = Link(m, rec);
    return link > rec ? link : 0;
  }
};

// The label a record defines: its first item when that is a LabelItem,
// also after `fn`, and with `allowDef` after `def` and then `fn`. Returns
// the position of the LabelItem, or 0.
uint16_t DefinedLabel(const Memory& mem, uint16_t rec, bool allowDef);

struct FoundLine {
  uint16_t pos = 0;      // the record found, or the terminating zero word
  bool exact = false;    // its number equals the one looked for
  bool pastEnd = true;   // no record with a number >= the one looked for
};

// The first record whose number is >= n.
FoundLine FindLine(const Memory& mem, uint16_t n);

// The record that contains position `pos` (the last one starting at or before
// it); 0 when pos lies outside the program text.
uint16_t RecordContaining(const Memory& mem, const TextState& text, uint16_t pos);

// Stores the tokenized program line at data offset `record` (R = length bytes,
// as TokenizeLine wrote it): inserts, replaces, or deletes when R is 6 (a line
// number typed alone; no such line: nothing happens). Canonicalises the text
// first and marks the LabelTable invalid. Raises "Text area full" with the
// program unchanged. The record may lie anywhere, the text area included.
void StoreLine(Memory& mem, TextState& text, uint16_t record, uint16_t length);

// Deletes the records numbered first..last (both included): the later
// records and their links move down over them. Returns false when no
// record lies in the range (nothing changes). The text is made canonical
// first, since positions change.
bool DeleteLineRange(Memory& mem, TextState& text, uint16_t first, uint16_t last);

// Copies the items of a tokenized direct line (record at `record`, `length`
// bytes, link word included) into the DirectLine: a count word (the bytes of
// the items and the 0x0D), the items, 0x0D, a zero word. Raises "Line too
// long" when items plus 0x0D pass 396 bytes, leaving the DirectLine as it was.
void CopyToDirectLine(Memory& mem, uint16_t record, uint16_t length);
inline constexpr uint16_t kDirectLineItems = mm::kDirectLine + 2;

// The unbinding passes. Each walks the text only when its flag is set, and
// clears it. ClearLinkCaches leaves the slot of a bound label (0xF6) alone:
// it holds the jump binding, which UnbindJumps undoes.
void UnbindVariables(Memory& mem, TextState& text);   // names back from VariableTable entries
void UnbindJumps(Memory& mem, TextState& text);       // 0xF4 -> 0xF1, 0xF6 -> 0xF5
void ClearLinkCaches(Memory& mem, TextState& text);   // every LinkSlot to 0
void Canonicalize(Memory& mem, TextState& text);      // all three

// The empty program (cold start): a zero link and a zero line-number word.
void ClearProgram(Memory& mem, TextState& text);
// `new` as far as the text goes: unbind variables and jump targets, mark the
// labels invalid, zero the first link and keep the old bytes.
void ForgetProgram(Memory& mem, TextState& text);
// `revive` as far as the text goes: unbinds variables and jump targets, then
// brings back a program removed by ForgetProgram when nothing was stored
// since (first link 0, first line number not 0, and an intact chain after
// the first record's own 0x0D). Returns whether it did.
bool ReviveProgram(Memory& mem, TextState& text);

}  // namespace kalmir
