// The dispatch tables of statements, commands, functions and extended
// statements, declared in one place.
#pragma once

#include "value/interp.h"

namespace kalmir {

const DispatchTables& BuiltinTables();
// Fills the hooks through which the evaluator reaches higher floors.
void InstallHooks(Interp& I);

}  // namespace kalmir
