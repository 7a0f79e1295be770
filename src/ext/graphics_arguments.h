// Reading the arguments of the graphics statements: optional positions
// between commas, colours, line styles, fills and quoted kinds.
#pragma once

#include <cstdint>
#include <vector>

#include "ext/graphics_bitmap.h"
#include "text/tokens.h"
#include "value/eval.h"
#include "value/interp.h"

namespace kalmir {

inline bool AtStatementEnd(uint8_t b) {
  return b == tok::kEol || b == tok::kColon || b == tok::kElse || b == tok::kEndif;
}
// Steps over a comma when one follows.
inline bool TakeComma(Interp& I) {
  if (PeekItem(I) != tok::kComma) return false;
  ++I.tp;
  return true;
}
// A value stands at this position (not an empty one before a comma, nor the end).
inline bool ValueGiven(const Interp& I) {
  uint8_t b = PeekItem(I);
  return b != tok::kComma && !AtStatementEnd(b);
}

// A colour: a number; 0 clears, any other value sets.
bool EvalPenColour(Interp& I);
// A line style: the magnitude of an integer of at most one word.
uint16_t EvalLineStyle(Interp& I);

// A fill: a tile string, or a colour number (its low 4 bits; 0 clears, 1
// sets, others give the byte pattern not(c - 1)).
struct FillValue {
  bool isTile = false;
  unsigned colour = 1;
  std::vector<uint8_t> tile;
  FillPattern pattern() const {
    return isTile ? FillPattern::Tile(tile.data(), tile.size()) : FillPattern::ColourNumber(colour);
  }
};
FillValue EvalFill(Interp& I);

// A string literal in the text ("B", "BF", "F", "N"): its letters in upper
// case, the quotes consumed. "Syntax error" when no literal stands there.
std::vector<uint8_t> TakeQuotedWord(Interp& I);

}  // namespace kalmir
