// Cross-references of the program text: the variables a range of lines
// uses (`vlist`), where each variable occurs (`vxref`), and the places that
// jump to a line or a label (`xref`), with the printed forms the listings
// use. The walks read the items directly; variables are compared by name,
// so the text must have its variables unbound.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/memory.h"

namespace kalmir {

// A variable as a reference writes it: class byte 0x81..0x86 and the name
// bytes (a one-byte name with its 0x00 padding).
struct VariableName {
  uint8_t cls = 0;
  std::string name;
};

// The variables referenced in the records numbered first..last, without
// repeats (names compare ignoring the case of ASCII letters), sorted by
// class, then name length, then name.
std::vector<VariableName> CollectVariables(const Memory& mem, uint16_t first, uint16_t last);

// The line number of every reference to the variable in the program, in
// order, a line once per reference.
std::vector<uint16_t> VariableOccurrences(const Memory& mem, const VariableName& v);

// Every line reference of the program (the line number after goto, gosub,
// restore, then and else): the number it names and the line that holds
// it, ordered by the number named, references to one number in program
// order.
struct LineReference {
  uint16_t target;
  uint16_t line;
};
std::vector<LineReference> LineReferences(const Memory& mem);

// The line number of every label item named as the one at `labelItem`
// that is not a label definition (DefinedLabel), in order.
std::vector<uint16_t> LabelReferencesTo(const Memory& mem, uint16_t labelItem);

// The printed form of a variable: the name up to its padding, "%", "#" and
// "()" by class, and one blank.
std::string PrintedVariable(const VariableName& v);
// A referencing place: a blank, the line number right-aligned in 5
// columns, a blank and ",".
std::string ReferencingPlace(uint16_t line);
// A line number right-aligned in 5 columns.
std::string LineNumber5(uint16_t line);

}  // namespace kalmir
