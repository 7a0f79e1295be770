// The loops: for/next/cancel for with run-time frames on the ForStack, and
// the frameless while/wend, repeat/until and loop/endloop, which find their
// partner once and remember it in the LinkSlots of the text.
#pragma once

#include "value/interp.h"

namespace kalmir {

void ForStatement(Interp& I);
// What a ForFrame records to identify a control variable of class `cls`
// (0x81 or 0x83) bound to VariableTable entry `entry`.
uint16_t ControlVariable(const Interp& I, uint8_t cls, uint16_t entry);
// Adds the loop's step to its control variable, as `next` does ("Overflow").
void StepControlVariable(Interp& I, const ForFrame& f);
void NextStatement(Interp& I);
void CancelStatement(Interp& I);

void WhileStatement(Interp& I);
void WendStatement(Interp& I);
void RepeatStatement(Interp& I);
void UntilStatement(Interp& I);
void LoopStatement(Interp& I);
void EndloopStatement(Interp& I);

}  // namespace kalmir
