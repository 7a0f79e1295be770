// The loops: for/next/cancel for with run-time frames on the ForStack, and
// the frameless while/wend, repeat/until and loop/endloop, which find their
// partner once and remember it in the LinkSlots of the text.
#pragma once

#include "value/interp.h"

namespace kalmir {

void ForStatement(Interp& I);
void NextStatement(Interp& I);
void CancelStatement(Interp& I);

void WhileStatement(Interp& I);
void WendStatement(Interp& I);
void RepeatStatement(Interp& I);
void UntilStatement(Interp& I);
void LoopStatement(Interp& I);
void EndloopStatement(Interp& I);

}  // namespace kalmir
