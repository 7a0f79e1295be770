// Renaming a variable throughout the program (`vchg`): every reference to
// it from a given record to the end of the text is replaced by the item of
// another variable, the text moving up or down by the difference in length.
#pragma once

#include <cstdint>

#include "host/memory.h"
#include "text/text_state.h"

namespace kalmir {

enum class RenameStatus { Done, NoReference, TextAreaFull };

// Replaces, in the records from `from` on, every variable reference bound
// to the same VariableTable entry as the item at `oldItem` (same class
// byte, same handle) by a copy of the item at `newItem` (read before the
// text changes, so it may lie anywhere). The text must have its variables
// bound and no jump bindings or link caches. NoReference and TextAreaFull change nothing.
RenameStatus RenameReferences(Memory& mem, TextState& text, uint16_t from, uint16_t oldItem,
                              uint16_t newItem);

}  // namespace kalmir
