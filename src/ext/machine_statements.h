// The statements that write the machine: `defseg` (the segment of peek and
// poke), `poke`, `pokew`, `pokes` (bytes, words and strings into the memory
// image) and `out` (a byte to the port model of host/ports.h). Nothing they
// write reaches outside the image or touches a host port.
#pragma once

#include "value/interp.h"

namespace kalmir {

void DefsegStatement(Interp& I);
void PokeStatement(Interp& I);
void PokewStatement(Interp& I);
void PokesStatement(Interp& I);
void OutStatement(Interp& I);

}  // namespace kalmir
