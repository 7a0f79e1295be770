// Variables and arrays: the VariableTable, binding of the references in the
// text to its entries, storage of long and extra-long values in the variable
// heap, array blocks, and the assignment rules.
//
// Classes: 0x81 short scalar (the ShortValue sits in the table entry), 0x82
// short array (one word per element), 0x83 long scalar and 0x84 long array
// (W + 1 words each), 0x85 extra-long scalar and 0x86 extra-long array (544
// words each). Once bound, a reference carries its entry's index, so
// execution never searches by name.
#pragma once

#include <cstdint>

#include "text/tokens.h"
#include "text/variable_entry.h"
#include "value/eval.h"
#include "value/interp.h"
#include "value/value.h"
#include "value/word_index.h"

namespace kalmir {

// Where a variable or an array element lives.
struct VarLocation {
  uint8_t cls = 0;        // class byte 0x81..0x86; 0 for an element of an ema( array
  uint16_t entry = 0;     // VariableTable index
  uint32_t addr = 0;      // linear address of the value (short: of the entry's value word)
  uint16_t capacity = 0;  // data words the location holds: W (long), 540 (extra-long), 0 (short)

  bool isShort() const { return cls == 0x81 || cls == 0x82; }
};

// At a bound variable reference: resolves it, evaluating array indices, and
// leaves the TextPointer after it (after the ")" of an element).
void ResolveVariableInto(Interp& I, VarLocation& loc);
inline VarLocation ResolveVariable(Interp& I) {
  VarLocation loc;  // filled in place: no struct return through the stack
  ResolveVariableInto(I, loc);
  return loc;
}
// The location of a simple variable of class `cls` (0x81, 0x83, 0x85) bound
// to VariableTable entry `entry`, filled in place (a struct built field by
// field and then copied whole stalls the store forwarding of the copy).
inline void SetScalarLocation(Interp& I, uint8_t cls, uint16_t entry, VarLocation& loc) {
  loc.cls = cls;
  loc.entry = entry;
  if (cls == tok::kVarShort) {
    loc.addr = EntryValueAddress(entry);
    loc.capacity = 0;
  } else {
    loc.addr = mm::ParagraphAddress(Memory::load16(VariableEntry(I.mem, entry) + kEntryValue));
    loc.capacity = cls == tok::kVarLong ? I.prec.word : kMaxWords;
  }
}
inline VarLocation ScalarLocation(Interp& I, uint8_t cls, uint16_t entry) {
  VarLocation loc;
  SetScalarLocation(I, cls, entry, loc);
  return loc;
}
// Pushes a copy of the referenced value (a short location gives a one-word integer).
void LoadVariable(Interp& I);
// Pushes a copy of the value at a location.
void LoadLocation(Interp& I, const VarLocation& loc);
// Stores v by the assignment rules of the location's class ("Must be
// integer", "Overflow").
void StoreValue(Interp& I, const VarLocation& loc, ValueRef v);

// At the operator of a compound assignment `op =`: its token (and the
// TextPointer after the "="); otherwise 0 and the pointer is unchanged.
uint8_t CompoundOperator(Interp& I);

// The statement that starts with a variable reference: `v = x` and `v op= x`,
// entered at the reference.
void AssignStatement(Interp& I);
// The rest of it once the target is resolved: the TextPointer is after the
// target, at "=" or at the operator of `op=`.
void AssignTo(Interp& I, const VarLocation& loc);
// The same as the handler of the variable tokens: entered after the class byte.
void AssignmentHandler(Interp& I);

// Binding. BindProgram binds every reference of the program if it is not
// bound yet ("Variables too many. Asave the program and do New."); BindItems
// binds the references of one token line from `pos` to its 0x0D ("Variable
// area full."). Both need the text unbound or bound by this table.
void BindProgram(Interp& I);
void BindItems(Interp& I, uint8_t* items);
// Empties the table, releases all storage and the arrays in expanded
// memory, sets res to 0, clears the modulus, re-seeds the random generator
// and resets the peek segment. The text must have been unbound first.
void ClearVariables(Interp& I);
// Frees the EMS handle: every array in expanded memory is forgotten.
void ReleaseExpandedMemory(Interp& I);
// Gives every long and extra-long scalar a new zero block and makes every
// array undimensioned (after `word` or `point` change the sizes).
void RelayoutVariables(Interp& I);

// Whether a long or extra-long scalar, or an element of a dimensioned long
// or extra-long array, holds a value whose own header is a real (`point`
// refuses to change P inside a program then). Reals nested in complex
// values, lists or polynomials are not looked at.
bool AnyRealStored(Interp& I);

// `dim` and `erase`.
void DimStatement(Interp& I);
void EraseStatement(Interp& I);
// Creates an array block for the entry of an array reference with the given
// maximum indices (d of them), as `dim` does.
void DimensionArray(Interp& I, uint16_t entry, int d, const uint16_t* maxIndex);
// The maximum indices of a `dim` item (up to three), read from tp up to and
// including its ")"; returns how many.
int ReadArrayBounds(Interp& I, uint16_t* bounds);

// Words of one element of an array class.
uint16_t ElementWords(const Interp& I, uint8_t cls);

// A dimensioned array as its block describes it, for statements that walk
// many elements (array blocks): each dimension's maximum index and stride
// (dimensions beyond d have maximum 0), and where element n lies.
struct ArrayShape {
  uint8_t cls = 0;         // 0x82, 0x84 or 0x86
  uint16_t entry = 0;      // VariableTable index
  int dims = 0;            // d, 1..3
  uint16_t maxIndex[3] = {0, 0, 0};
  uint16_t stride[3] = {0, 0, 0};
  uint32_t base = 0;       // linear address of element 0
  uint32_t elementBytes = 0;
  uint16_t capacity = 0;   // data words an element holds; 0 for short elements

  bool isShort() const { return cls == 0x82; }
  uint32_t Address(uint32_t element) const { return base + element * elementBytes; }
  VarLocation Element(uint32_t element) const {
    VarLocation loc;
    loc.cls = cls;
    loc.entry = entry;
    loc.addr = Address(element);
    loc.capacity = capacity;
    return loc;
  }
};
// The array of an array class entry ("Undefined array/variable" when it is
// not dimensioned).
ArrayShape ArrayOf(Interp& I, uint16_t entry);

}  // namespace kalmir
