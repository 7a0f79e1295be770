// A choice among entries laid out on the screen in cells 16 columns wide,
// as the file-selection screen shows them: one highlighted entry, moved
// with the cursor keys, taken with Enter, the choice given up with Esc.
//
// Every entry takes as many cells as its text needs (one for a DOS name,
// more for a long host name), and the entries flow across the rows as they
// are printed. The highlight swaps the foreground and background of the
// entry's cells (the last two columns of its span excepted). When there are
// more rows than the window holds, the rows are shown a page at a time and
// a move off the page shows the page that holds the new entry.
//
// Everything is drawn in the screen model with the console's own output,
// so a line-oriented host shows the listing as text; the line back end,
// which cannot show the highlight, is told the highlighted entry as a line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"

namespace kalmir {

class SelectionGrid {
 public:
  static constexpr int kCellColumns = 16;

  enum class Outcome { Chosen, Cancelled, OtherKey };

  // `entries` must not be empty; `keyHelp` is the line shown below them.
  SelectionGrid(Console& con, std::vector<std::string> entries, std::string keyHelp);

  // Resets the window to its default, clears it and shows the page of the
  // highlighted entry, the key help line below it.
  void Draw();
  // Reads keys (no echo) until Enter, Esc (or Ctrl-C) or a key that is no
  // move; extended keys from F10 down are ignored.
  Outcome Run();
  int selected() const { return selected_; }
  // Column 0 of the row two below the last entry row shown.
  void PlaceCursorBelow();
  // The cells of one entry: its text and one blank.
  static int CellsFor(size_t textLength);

 private:
  struct Place {
    int row;     // row of the whole listing (not of the screen)
    int cell;    // first cell in the row
    int cells;
  };
  void Layout();
  void Highlight();        // swaps the attributes of the selected entry's cells
  void ShowChoiceAsText();
  void MoveTo(int index);
  int EntryInRow(int row, int cell) const;
  int screenRow(int row) const { return con_.top() + row - firstRow_; }

  Console& con_;
  std::vector<std::string> entries_;
  std::string keyHelp_;
  std::vector<Place> places_;
  int cellsPerRow_ = 1;
  int rows_ = 0;           // rows of the whole listing
  int pageRows_ = 1;       // rows a page shows
  int firstRow_ = 0;       // the first row of the page shown
  int lastShownRow_ = 0;
  int selected_ = 0;
};

}  // namespace kalmir
