// Array block operations: the `block` statement fills a region with one
// value, copies one region into another, or combines a region element by
// element with a value or another region (+ - * / @ \ //); `clr block`,
// `neg block` and `swap block` clear, negate and exchange regions. Regions
// are walked element by element in row-major order, so overlapping regions
// of one array see the elements already written.
//
// A block statement may not run inside another (a user function called from
// an index or an expression): "Block cannot be nested".
#pragma once

#include "value/interp.h"

namespace kalmir {

// `block` (0xA2), entered after its token.
void BlockStatement(Interp& I);

// The block forms inside the lists of `clr` and `neg` and after `swap`,
// entered after the `block` token.
void ClearBlock(Interp& I);
void NegateBlock(Interp& I);
void SwapBlock(Interp& I);

}  // namespace kalmir
