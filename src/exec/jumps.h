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

}  // namespace kalmir
