// The graphics statements, commands and functions in the dispatch tables.
#pragma once

#include "value/interp.h"

namespace kalmir {

void InstallGraphicsHandlers(DispatchTables& t);

}  // namespace kalmir
