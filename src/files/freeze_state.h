// The machine state a frozen state saves beside the memory image: the
// interpreter's registers and stacks (the TextPointer, the calculation and
// operator stacks, the for and routine stacks, the continuation of `cont`),
// the precision, the trace and run flags, the heap pointers, the
// redirection and the data files with their names, modes and positions, the
// console's routing,
// its screen geometry, window, cursor and attributes, and the printer's
// line position.
//
// The record is written field by field, little-endian, in one list of
// fields (freeze_state.cpp) that also yields the layout hash: any change to
// the list changes the hash, so a file of another layout is refused. No
// host pointer and no host handle is written: a file that was open is
// written as a flag, and a melted state carries kFrozenHandle in its place
// until the file is opened again by its name.
//
// Left out on purpose: what is the host's or derived (decoded code, the
// loop-plan note, the host's counters of nested prompts and print
// statements), the I/O ports (hardware, not the interpreter's), the
// function-key strings, the graphics state and the expanded memory (a
// state with expanded-memory arrays cannot be frozen).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "value/interp.h"

namespace kalmir {

// The hash of the record's layout and of the memory map it goes with (the
// state is only looked at for its fields' names and widths).
uint64_t FrozenStateLayoutHash(Interp& I);

// The record of the running state.
std::vector<uint8_t> EncodeMachineState(Interp& I);

// Whether `bytes` hold a whole record that fits this session: every field
// present and in its range, the screen geometry, the shadow buffer and the
// heap's end those of this session. Nothing changes.
bool MachineStateFits(Interp& I, std::span<const uint8_t> bytes);

// Replaces the running state by the record (which MachineStateFits took).
// The host's counters of nested prompts and print statements stay; every
// routine frame's evaluation counts as abandoned; the files the record
// names as open get kFrozenHandle. False, with nothing changed, for a
// record that does not fit.
bool RestoreMachineState(Interp& I, std::span<const uint8_t> bytes);

}  // namespace kalmir
