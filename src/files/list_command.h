// The listing commands `list` and `llist`: program lines back as source
// text, over a range of line numbers or labels.
#pragma once

#include <cstdint>

#include "value/interp.h"

namespace kalmir {

// Statement handlers, entered just after their token.
void ListCommand(Interp& I);
void LlistCommand(Interp& I);

// A range of line numbers, both ends included.
struct LineRange {
  uint16_t first = 0;
  uint16_t last = 0xFFFF;
};

// Parses the range forms at the TextPointer: nothing (every line), a, a-,
// -b, a-b. A bound is a line number or a label (optionally after `fn`),
// which stands for the number of the line that begins with it; the bound
// after "-" may be any expression. The range must end the statement.
// Raises "Syntax error" and "Undefined line number/label". `delete` uses
// the same forms.
LineRange ParseLineRange(Interp& I);

}  // namespace kalmir
