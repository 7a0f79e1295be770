// The string functions that cut, search and map the bytes of a string:
// left(, right(, mid( (of packed lists too, through funcs/packed_functions.h)
// and the assignment mid(v, i, n) = s; len(; instr(, instr2(; chr(, asc(,
// spc(; upper(, lower(, cutspc(, cutlspc(; type(. Positions count bytes from
// 1; a double-byte character is two bytes to all of them.
#pragma once

#include "value/interp.h"

namespace kalmir {

void LeftPartFunction(Interp& I);
void RightPartFunction(Interp& I);
void MidPartFunction(Interp& I);
void LenFunction(Interp& I);
void InstrFunction(Interp& I);
void Instr2Function(Interp& I);
void ChrFunction(Interp& I);
void AscFunction(Interp& I);
void SpcFunction(Interp& I);
void UpperFunction(Interp& I);
void LowerFunction(Interp& I);
void CutspcFunction(Interp& I);
void CutlspcFunction(Interp& I);
void TypeFunction(Interp& I);

// mid( v, i [, n or *] ) = s, entered after the mid( token.
void MidAssignment(Interp& I);

}  // namespace kalmir
