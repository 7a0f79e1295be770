#include "value/eval_check.h"

namespace kalmir {

#if KALMIR_CHECKED

// FNV-1a over the items from the expression's start to where the decoder
// stopped relying on them, leaving out what function handlers read
// themselves (their arguments may be bound in place, as a `fn` label is).
uint32_t DecodedSourceHash(const Memory& mem, const ExprCode& c) {
  const ExprOp& last = c.ops[c.opCount - 1];
  uint16_t stop = last.kind == OpKind::kEnd     ? c.end
                  : last.kind == OpKind::kPlain ? c.resumes[last.resume].pos
                                                : last.pos;
  uint32_t h = 2166136261u;
  uint16_t p = c.start;
  for (uint32_t i = 0; i < c.opCount && p != stop; ++i) {
    const ExprOp& op = c.ops[i];
    if (op.kind != OpKind::kCall || op.end == 0) continue;
    for (; p != op.pos && p != stop; ++p) h = (h ^ mem.byte(p)) * 16777619u;
    p = op.end;
  }
  for (; p != stop; ++p) h = (h ^ mem.byte(p)) * 16777619u;
  return h;
}

#endif

}  // namespace kalmir
