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
// Whether the range forms give anything at the TextPointer (not the end of
// the statement).
bool RangeGiven(const Interp& I);

// The output of a listing command: with `printer` the printer joins the
// output routing; when the command ends, however it ends, the printer
// leaves it again.
class ListingOutput {
 public:
  ListingOutput(Interp& I, bool printer);
  ~ListingOutput();
  ListingOutput(const ListingOutput&) = delete;
  ListingOutput& operator=(const ListingOutput&) = delete;

 private:
  Interp& I_;
};

// What a listing does between two of its lines: a short pause at a
// terminal, then the keyboard check (Ctrl-S pauses until a key, Ctrl-C
// ends the command with the "OK " prompt). False when the break handler
// has asked the listing to end.
bool ListingPause(Interp& I);

}  // namespace kalmir
