// The LabelTable: every label that begins a program line, with the text
// position just after its definition. Rebuilt before a program or a direct
// line runs whenever the text has changed.
#pragma once

#include "value/interp.h"

namespace kalmir {

// Marks the table as no longer matching the text.
inline void InvalidateLabels(Interp& I) { I.text.labelsValid = false; }
// Rebuilds the table if it is invalid ("Labels too many(>100)", "Label
// duplicate defined").
void PrepareLabels(Interp& I);

}  // namespace kalmir
