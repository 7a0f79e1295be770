// Arrays in expanded memory, the EMA arrays: up to 16 arrays (numbers 0 to
// 15) of one or two indices, written `ema(`[n`;`] i[`,` j]`)`, whose elements
// are fixed slots of S bytes in the memory of one EMS handle
// (host/expanded_memory.h). Each slot holds one Value of at most S/2 - 1
// data words. The handle's memory is seen through the page frame one 64 KB
// bank at a time: an element's bank is the upper word of its offset, its
// place in the frame the lower word, and a slot never straddles two banks
// (S is a power of two up to 1,024).
//
// Expanded memory is prepared by the first `useema`, `emaword` or `dim
// ema(`: the driver is checked, a handle is taken (with no pages yet: they
// are added as arrays are defined), S follows from the long-variable word
// count. A driver failure prints its message and ends the statement at the
// prompt. Everything is released when the variables are cleared.
#pragma once

#include <cstdint>

#include "value/interp.h"
#include "value/variables.h"

namespace kalmir {

// The slot size S for elements of w words: the smallest power of two of at
// least (w + 1) * 2 bytes, halved once when above 1,088 (so at most 1,024).
uint16_t EmaElementBytes(uint16_t words);

// `useema` and `emaword` [w | *] (commands after the FunctionPrefix).
void UseemaCommand(Interp& I);
void EmawordCommand(Interp& I);

// One `ema(`[n`;`] a[`,` b]`)` item of `dim`, entered after its token.
void DimEmaItem(Interp& I);
// The same in a routine's header: the array's descriptor is saved on the
// SaveStack and marked free first, so that `return` gives it back.
void LocalEmaArray(Interp& I);

// An element, entered after the `ema(` token: the indices are read up to
// and including the ")". The element is found by its offset in the
// handle's memory, so it stays valid while other elements are mapped.
struct EmaElement {
  uint32_t offset = 0;
  uint16_t capacity = 0;  // data words the slot holds: S/2 - 1
};
EmaElement ResolveEmaElement(Interp& I);
// The element's slot in the page frame, its bank mapped; valid until the
// next mapping. A mapping failure frees the handle ("ema area full/illegal").
VarLocation EmaElementLocation(Interp& I, const EmaElement& e);

// `ema(` as an operand: pushes a copy of the element's value.
void EmaFunction(Interp& I);
// `ema(`...`) = x` and `ema(`...`) op= x`, entered after the `ema(` token.
void EmaAssignment(Interp& I);
// `swap` of two elements: their values are exchanged, whatever banks they lie in.
void SwapEmaElements(Interp& I, const EmaElement& a, const EmaElement& b);

// Whether EMA arrays may exist: an EMS handle is held (`freeze` refuses then).
inline bool EmaHandleHeld(const Interp& I) { return I.ema.handle != 0; }

}  // namespace kalmir
