// The extended statements that set modes of the run: `on error goto` (the
// program's error trap, which the error path follows), `school` (school
// mode and its precision settings), and the keywords `error` and `create`,
// which are parts of other statements and "Syntax error" on their own.
#pragma once

#include "value/interp.h"

namespace kalmir {

// `on error goto` line | label.
void OnStatement(Interp& I);
// `school` [n].
void SchoolStatement(Interp& I);
// `error` or `create` where a statement begins.
void KeywordOnlyStatement(Interp& I);

}  // namespace kalmir
