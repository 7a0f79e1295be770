// Reading and writing the numbered files: the read-ahead buffer of an input
// file, the look-ahead header of a value file, and the check that every
// value read from a data file passes.
#pragma once

#include <cstdint>

#include "value/interp.h"
#include "value/value.h"

namespace kalmir {

// The bytes read ahead of file number k are dropped (the file was closed,
// reopened or rewound).
void ForgetReadAhead(Interp& I, int k);
// A value file's look-ahead: the header word at the read position, or
// 0xFFFF when the file ends there. Text files have none (0).
void LoadLookAhead(Interp& I, int k);
// Whether input file k has nothing more to read.
bool AtEndOfFile(Interp& I, int k);

// A value read from a value file or a direct file written under
// `filePoint`: refused unless well formed ("Read bad data"), then its reals
// brought to the current POINT.
void AcceptValueRead(Interp& I, ValueRef v, uint16_t filePoint);

}  // namespace kalmir
