// The program lines as the screen editor sees them: the records of the
// program text in order, their listing text, and the listed lines that the
// screen shows (a row that starts, after blanks, with a line number).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "value/interp.h"

namespace kalmir {

// The records of the program, in order.
std::vector<uint16_t> ProgramRecords(const Interp& I);
// The index of the first record whose number is at least n (size() when none).
size_t FirstAtLeast(const Interp& I, const std::vector<uint16_t>& records, uint16_t n);

// The listing text of a record (jump targets must be unbound).
std::string ListingText(const Interp& I, uint16_t rec);
// The rows a text of n characters takes on the screen.
int RowsFor(const Interp& I, size_t n);
// Writes text to the screen alone (not to the printer or a file), with a
// line end after it when `newLine`.
void ShowOnScreen(Interp& I, const std::string& text, bool newLine);

// A row of the window that shows a listed program line.
struct ListedLine {
  int row;
  uint16_t number;
};
// The first listed line from the top of the window.
std::optional<ListedLine> TopListedLine(const Interp& I);
// The last listed line: the logical line of the window's last non-empty
// cell, or the first listed row above it.
std::optional<ListedLine> BottomListedLine(const Interp& I);

}  // namespace kalmir
