// The SaveStack: 16 KB of words in the image (mm::kSaveStackSeg), I.saveTop
// words in use. A routine call pushes the start marker (the word 0) and
// then one save record per binding it makes (parameters, locals, local
// arrays); `return` pops the records back to the marker and so undoes the
// bindings. This is all the interpreter needs for recursion: there is no
// separate variable scope.
//
// Two kinds of entries:
// - a tagged word w: w and then the word 1 when w != 0, the single word 0
//   when w = 0;
// - a saved Value: its data words and then its header, so that the header
//   is on top. A short value is saved as a one-word Value (magnitude, then
//   0x0001 or 0x8001), or as the single word 0 when it is zero.
//
// Records, bottom to top, the tag pushed last (each reference a tagged word):
//   0x8100 short variable      old value, VariableTable index
//   0x8300 ordinary variable   old value, storage paragraph
//   0x8500 extra-long variable old value, storage paragraph
//   0x27   by-address binding  caller's index, parameter's old storage word,
//                              parameter's index
//   0x26   entry word          old word, address of the word (local array,
//                              array copy, routine parameter label)
//   0x28   expanded-memory     the descriptor's four words (base low, base
//          array               high, a, b), the descriptor's address
// The address of an entry word is its offset from the VariableTable's
// paragraph: a variable's value word or a LabelTable entry's target word.
// The address of a descriptor is its offset in the descriptor table.
#pragma once

#include <cstdint>

#include "value/interp.h"
#include "value/value.h"

namespace kalmir {

namespace save {
inline constexpr uint16_t kMarker = 0;
inline constexpr uint16_t kShortTag = 0x8100;
inline constexpr uint16_t kLongTag = 0x8300;
inline constexpr uint16_t kXLongTag = 0x8500;
inline constexpr uint16_t kByAddressTag = 0x27;
inline constexpr uint16_t kEntryWordTag = 0x26;
inline constexpr uint16_t kEmaTag = 0x28;
inline constexpr uint16_t kWords = uint16_t(mm::kSaveStackBytes / 2);
}  // namespace save

// Word i of the stack (0 at the bottom).
inline uint16_t SaveWord(const Interp& I, uint16_t i) {
  return Memory::load16(I.mem.para(mm::kSaveStackSeg) + 2u * i);
}

// Raw words ("Stack full", "No data in Stack").
void SavePush(Interp& I, uint16_t w);
uint16_t SavePop(Interp& I);
// Tagged words; popping a word other than 0 or 1 on top is "Stack mismatch".
void SavePushTagged(Interp& I, uint16_t w);
uint16_t SavePopTagged(Interp& I);
// Values. Popping copies the value to dst, which holds `capacity` data
// words ("Overflow" for a longer value).
void SavePushValue(Interp& I, ValueRef v);
void SavePopValue(Interp& I, uint8_t* dst, uint16_t capacity);

// Addresses of entry words, as the 0x26 record holds them.
uint16_t VariableWordAddress(uint16_t entry);
uint16_t LabelWordAddress(int entry);

// Save records.
void SaveVariable(Interp& I, uint8_t cls, uint16_t entry);   // 0x81, 0x83, 0x85
void SaveByAddress(Interp& I, uint16_t callerEntry, uint16_t oldWord, uint16_t paramEntry);
void SaveEntryWord(Interp& I, uint16_t address, uint16_t oldWord);
// Saves descriptor n of the EMA arrays and marks it free (a local array).
void SaveEmaDescriptor(Interp& I, uint16_t n);

// Pops records down to and including the start marker, undoing each.
void UndoBindings(Interp& I);

}  // namespace kalmir
