// The functions that read the machine: peek(, peekw(, peeks( (bytes of the
// memory image in the `defseg` segment), varptr( (where a variable lies in
// the image) and inp( (a byte from the port model of host/ports.h). Every
// address is one of the 1 MiB image (host/segment_memory.h).
#pragma once

#include "value/interp.h"

namespace kalmir {

void PeekFunction(Interp& I);
void PeekwFunction(Interp& I);
void PeeksFunction(Interp& I);
void VarptrFunction(Interp& I);
void InpFunction(Interp& I);

}  // namespace kalmir
