// Temporary stand-ins until the jump targets of goto, gosub, then and else
// are built (exec/jumps.h): a reference is recognised, but jumping to it
// is not implemented yet.
#include "exec/jumps.h"

#include "host/error.h"
#include "text/tokens.h"

namespace kalmir {

bool AtJumpTarget(const Interp& I) {
  uint8_t b = I.mem.byte(I.tp);
  return b == tok::kNumWord || b == tok::kLineBound || b == tok::kLabel || b == tok::kLabelBound;
}

// not implemented yet: jumps to lines and labels
void JumpToTarget(Interp& I) { Raise(ErrorCode::SyntaxError); }

}  // namespace kalmir
