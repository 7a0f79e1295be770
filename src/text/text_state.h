// The state of the program text area: where it ends and which of the three
// prepared forms (variables bound, jump targets bound, link caches filled)
// it is in. The text bytes themselves live in the image from kTextStart.
#pragma once

#include <cstdint>

#include "host/memory_map.h"
#include "value/calc_stack.h"

namespace kalmir {

struct TextState {
  // Position of the terminating zero word + 1 (kTextStart + 1 for an empty program).
  uint16_t end = uint16_t(mm::kTextStart + 1);
  bool variablesBound = false;   // references carry VariableTable handles
  bool jumpsBound = false;       // some 0xF1/0xF5 references rewritten as 0xF4/0xF6
  bool linksFilled = false;      // some LinkSlot holds a position
  bool labelsValid = false;      // the LabelTable matches the text
  CalcStack* calc = nullptr;     // kept one slot away from the end of text
  // Moves on every change that can alter what the items of the text or of
  // the direct line mean (storing lines, loading, binding, renumbering, a
  // new direct line, the precision settings): decoded code made before is
  // dropped (value/code_cache.h).
  uint32_t generation = 0;

  void Changed() { ++generation; }

  void SetEnd(uint16_t e) {
    end = e;
    Changed();
    if (calc) calc->SetTextEnd(e);
  }
  uint16_t FreeBytes() const { return uint16_t(mm::kTextLimit - end); }
  bool Empty() const { return end == mm::kTextStart + 1; }
};

}  // namespace kalmir
