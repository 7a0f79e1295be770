// The statements that move the TextPointer without frames: `jump` to the
// next mark `**`, runs of comment lines, `data` when executed, and `eval(`,
// which executes the items of a string.
#pragma once

#include "value/interp.h"
#include "value/value.h"

namespace kalmir {

void JumpStatement(Interp& I);
void RemStatement(Interp& I);
void DataStatement(Interp& I);

// eval( text ): the string, tokenized first unless it begins with a 0 byte,
// is executed in its calculation slot, with its last byte replaced by ":"
// and the end token 0xBD after it; 0xBD pops the string and resumes after
// the `eval(` statement.
void EvalStatement(Interp& I);
void EvalEndStatement(Interp& I);
// The statement loop met the end of a text (a 0x0D and a zero word) that is
// neither the program nor the direct line. When it is the end of an eval(
// text (reached by a comment or a data statement that runs to the line end),
// resumes as 0xBD does and returns true.
bool EvalTextEnds(Interp& I);

// The string in v as an encoded string (first byte 0, then items in token
// form, ended by 0x0D), as encode( makes it: the empty string becomes the
// single byte 0; a string that begins with 0 is left as it is; otherwise the
// text is tokenized in the free slot below the top ("Calculation stack
// full" if there is none) and its variables are bound ("Variable area
// full."). v must be a string in the top calculation slot.
void EncodeString(Interp& I, ValueRef v);

}  // namespace kalmir
