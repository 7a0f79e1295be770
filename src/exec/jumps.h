// Jump targets: the line or label reference after goto, gosub, then and
// else. A used reference is rewritten in place (0xF1 -> 0xF4 with the
// target's position, 0xF5 -> 0xF6 with its binding), so later jumps cost
// nothing.
#pragma once

#include <cstdint>

#include "value/interp.h"

namespace kalmir {

// Whether the item at the TextPointer is a line or label reference.
bool AtJumpTarget(const Interp& I);

// At a jump target item: resolves and binds it ("Undefined line
// number/label"), and continues there: at a line, with the line-start
// processing; at a label, just after its definition.
void JumpToTarget(Interp& I);

// At the target of a call (gosub, fn, a routine passed with &): resolves it,
// leaves the TextPointer after the item and returns where the routine's text
// begins (after the label definition, or after the LabelItem that begins
// the target line). A line becomes 0xF4 as for goto; a label becomes 0xF6
// bound to its LabelTable entry, whose target is read at every call, so a
// routine parameter can redirect it. With `labelsOnly` a line number is
// "Syntax error".
uint16_t ResolveCallTarget(Interp& I, bool labelsOnly);

// goto (0x87).
void GotoStatement(Interp& I);

}  // namespace kalmir
