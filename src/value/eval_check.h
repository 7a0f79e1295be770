// The checked build's test of decoded expressions: the items each one was
// decoded from are hashed when it is made and again before every run, so a
// change of the text that did not move the text's generation (a missing
// invalidation) stops the checked build at once. Nothing in other builds.
#pragma once

#include "host/checked.h"
#include "value/eval_code.h"
#include "value/interp.h"

namespace kalmir {

#if KALMIR_CHECKED
uint32_t DecodedSourceHash(const Memory& mem, const ExprCode& c);
inline void SealDecodedExpression(const Memory& mem, ExprCode& c) {
  c.sourceHash = DecodedSourceHash(mem, c);
}
inline void CheckDecodedExpression(const Interp& I, const ExprCode& c) {
  KALMIR_CHECK(DecodedSourceHash(I.mem, c) == c.sourceHash,
               "decoded code runs on changed items (a missing invalidation)");
}
#else
inline void SealDecodedExpression(const Memory&, ExprCode&) {}
inline void CheckDecodedExpression(const Interp&, const ExprCode&) {}
#endif

}  // namespace kalmir
