// Registration of the function handlers: the entries of the FunctionTable
// (FunctionPrefix + 0xB0..0xFF) and the ExtFunctionTable (ExtendedPrefix +
// 0xC0..0xFC) that this subsystem fills, the catalogue's error entries, and
// the `randomize` command. Entries not filled here keep the table's default
// ("Syntax error") until their family is built.
#pragma once

#include "value/interp.h"

namespace kalmir {

void InstallFunctionHandlers(DispatchTables& t);

}  // namespace kalmir
