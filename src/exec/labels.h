// The LabelTable: every label that begins a program line, with the text
// position just after its definition. Rebuilt before a program or a direct
// line runs whenever the text has changed.
//
// The table lives in the image (mm::kLabelTableSeg): up to 100 entries of 26
// bytes (name length 1..23, 23 name bytes, target word), kept in order of
// name length, names of one length in the order they were added. Names
// compare ignoring the case of ASCII letters; double-byte characters compare
// byte for byte. Entries are addressed by their index; a call binds its
// label reference to the index, so a routine parameter can redirect it.
#pragma once

#include <cstdint>

#include "host/memory.h"
#include "value/interp.h"

namespace kalmir {

// Marks the table as no longer matching the text.
inline void InvalidateLabels(Interp& I) { I.text.labelsValid = false; }
// Rebuilds the table if it is invalid ("Labels too many(>100)", "Label
// duplicate defined"); the table stays invalid after a failure.
void PrepareLabels(Interp& I);

// The entry with this name, or -1.
int FindLabel(const Interp& I, const uint8_t* name, uint8_t length);
// The entry named by the label item (0xF5 or 0xF6) at `item` ("Undefined
// line number/label").
int LookupLabel(const Interp& I, uint16_t item);
// Appends an entry with target 0 for a routine parameter's label that no
// line defines ("Labels too many(>100)").
int AddLabel(Interp& I, const uint8_t* name, uint8_t length);

// An entry's target, and changing it (routine parameters). Target 0 means
// the entry names no routine at present.
uint16_t LabelTarget(const Interp& I, int entry);
void SetLabelTarget(Interp& I, int entry, uint16_t target);
// Where the label item at `item` continues: its entry's target ("Undefined
// line number/label" when there is none).
uint16_t LabelItemTarget(const Interp& I, uint16_t item);

// The record of the line that begins with the label named by the item at
// `item` (after an optional `fn`), for `list` ranges and the like; 0 when no
// line does.
uint16_t FindLabelLine(const Memory& mem, uint16_t item);

// Label names compare ignoring the case of ASCII letters; a double-byte
// character compares byte for byte, both bytes.
bool SameLabelName(const uint8_t* a, const uint8_t* b, uint8_t length);

}  // namespace kalmir
