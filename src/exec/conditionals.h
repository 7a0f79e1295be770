// if / then / else / elseif / endif, single-line and block forms. A false
// condition continues where its LinkSlot says; the slot is filled by the
// false-branch scan the first time. A block spans several lines only through
// continuation lines that begin with ":".
#pragma once

#include <cstdint>

#include "host/memory.h"
#include "value/interp.h"

namespace kalmir {

// Evaluates a condition at the TextPointer: true when its value is not 0
// (any nonzero header word: every nonzero number, every string).
bool Condition(Interp& I);

// `if` and the `if` half (0xB0) of `elseif`.
void IfStatement(Interp& I);
// An `if` (or 0xB0) whose condition was false, with the TextPointer after
// the condition: on where its LinkSlot at `slot` says (found by the
// false-branch scan and stored on the first time), with the `then` rule.
void IfFalse(Interp& I, uint16_t slot);
// Where that is: the position in the slot, found and stored when it is 0.
uint16_t FalseTarget(Interp& I, uint16_t slot);
// `then` as a statement: a jump when a line or label reference follows.
void ThenStatement(Interp& I);
// `else` and `elseif` reached at the end of a true branch: on after the
// whole construct.
void ElseStatement(Interp& I);

// Where a false condition continues, scanning from `pos` (the end of the
// condition): after the slot of the next `else`, at the 0xB0 of the next
// `elseif`, after the next `endif`, or at the 0x0D of the line that ends the
// construct. Nested constructs are skipped.
uint16_t FalseBranchScan(const Memory& mem, uint16_t pos);
// Skips a nested construct from `pos` (after its `if` and slot): returns the
// position after its `endif`, of the `else` that belongs to an outer `if`,
// or of the 0x0D that ends it.
uint16_t NestedSkip(const Memory& mem, uint16_t pos);

}  // namespace kalmir
