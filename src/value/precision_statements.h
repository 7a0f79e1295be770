// The `word` and `point` statements and the settings lines they (and
// `print word`, `print point`) write.
#pragma once

#include "value/interp.h"

namespace kalmir {

// "Words for long variables " W " (Words for internal calculation " 540 ")"
// and a new line, after a new line when the cursor is not in column 0.
void PrintWordLine(Interp& I);
// "Words for fractionals " P " (Decimals for display " D ")", or in school
// mode "Fractionals for display " and the school display count.
void PrintPointLine(Interp& I);

// `word` N | -N | * | -*  and  `point` N | -N | * | -*.
void WordStatement(Interp& I);
void PointStatement(Interp& I);

}  // namespace kalmir
