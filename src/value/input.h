// Reading values: the `input` and `strinput` statements, from the keyboard
// (a line typed on the screen editor after "? ") or, after `input =`, from a
// file. `input` evaluates one expression of the answer per target, so an
// answer may hold numbers, strings, variables and function calls; `strinput`
// takes the whole answer as a string.
#pragma once

#include "value/interp.h"

namespace kalmir {

// `input` [`=` ...] [prompt `;`] v, v, ...  (`input =` redirects, see
// files/redirection.h).
void InputStatement(Interp& I);
// `strinput` [prompt `;`] v.
void StrinputStatement(Interp& I);

}  // namespace kalmir
