// Loop plans: the body of the innermost `for` loop decoded once into the
// steps the statement loop's fast paths would take, with every operand
// resolved to its place in the image, and run from that form pass after
// pass.
//
// A plan covers bodies made only of statements the fast paths take:
// assignments of small integer expressions, `if` with such a condition,
// `inc`/`dec` of a scalar, ":", `then`, line ends and the loop's `next`.
// While it runs no handler runs, so nothing can move a variable's storage,
// dimension an array or change the text: what decoding found stays true,
// and each pass checks only what the fast paths check at run time (the
// values' types and lengths, array indices, the ranges of results). Where a
// fast path would decline, the plan stops before the statement has changed
// anything and the statement loop carries on from there, as it would have
// done; a Break is noticed at the same points as in the statement loop.
#pragma once

#include <cstdint>

#include "value/interp.h"

namespace kalmir {

// Runs the innermost `for` loop from its body at `body`, the position its
// `next` has just gone back to, and returns the position the statement loop
// continues at: after the loop's `next` when the loop has ended, otherwise
// the statement (or the pending Break) the plan left to the statement loop.
// Returns `body` itself where the body has no plan.
uint16_t RunLoopPlan(Interp& I, uint16_t body);

// After a fast `next` at ForStack depth `depth`: the loop's further passes
// by its plan when the `next` went back to the body, else `tp` as it is.
[[gnu::always_inline]] inline uint16_t AfterNext(Interp& I, int depth, uint16_t tp) {
  if (I.forDepth != depth) return tp;
  if (I.unplannedLoop.depth == depth && I.unplannedLoop.body == tp) return tp;
  return RunLoopPlan(I, tp);
}

}  // namespace kalmir
