/*
 * Shows texts as a paged grid on the console and lets the user pick one by key. The constructor
 * fixes each entry's row and cells from the console width; Draw paints the page holding the
 * selected entry, and Run moves the highlight. Draw has to come before Run and PlaceCursorBelow,
 * as it sets the range of shown rows and the highlight that moves toggle.
 */
#include "console/selection_grid.h"

#include <algorithm>

namespace kalmir {

namespace {

constexpr uint8_t kEnter = 0x0D;
constexpr uint8_t kEscape = 0x1B;
constexpr uint8_t kCtrlC = 0x03;
constexpr uint8_t kRight = 0x04;
constexpr uint8_t kLeft = 0x13;
constexpr uint8_t kUp = 0x05;
constexpr uint8_t kDown = 0x18;
constexpr uint8_t kLastFunctionKeyScan = 0x44;   // F10

// Exchanges the attribute's two halves and keeps the character: 0x0741 becomes 0x7041. A second
// call restores the cell, so one routine turns the highlight on and off.
uint16_t Swapped(uint16_t cell) {
  uint8_t attr = uint8_t(cell >> 8);
  attr = uint8_t((attr << 4) | (attr >> 4));
  return uint16_t((cell & 0xFF) | (attr << 8));
}

}  // namespace

SelectionGrid::SelectionGrid(Console& con, std::vector<std::string> entries, std::string keyHelp)
    : con_(con), entries_(std::move(entries)), keyHelp_(std::move(keyHelp)) {
  Layout();
}

int SelectionGrid::CellsFor(size_t textLength) {
  // Rounds up after adding one column for a separating blank: kCellColumns - 1 characters fit one
  // cell, kCellColumns need two.
  return int(std::max<size_t>(1, (textLength + 1 + kCellColumns - 1) / kCellColumns));
}

void SelectionGrid::Layout() {
  cellsPerRow_ = std::max(1, con_.width() / kCellColumns);
  int row = 0, cell = 0;
  for (const std::string& e : entries_) {
    // Capped at a full row, so an overlong entry still gets a place; Draw cuts its text.
    int cells = std::min(CellsFor(e.size()), cellsPerRow_);
    if (cell + cells > cellsPerRow_) {
      ++row;
      cell = 0;
    }
    places_.push_back({row, cell, cells});
    cell += cells;
  }
  rows_ = row + 1;
}

void SelectionGrid::Draw() {
  con_.ResetWindow();
  con_.ClearScreen();
  con_.HideCursor();
  // Room below the entries for the key help line and the line after it.
  pageRows_ = std::max(1, con_.bottom() - con_.top() - 2);
  int row = places_[selected_].row;
  // Pages begin at multiples of pageRows_: with 22 rows to a page, row 47 gives first row 44.
  if (row < firstRow_ || row >= firstRow_ + pageRows_) firstRow_ = row - row % pageRows_;
  lastShownRow_ = std::min(rows_, firstRow_ + pageRows_) - 1;
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Place& p = places_[i];
    if (p.row < firstRow_ || p.row > lastShownRow_) continue;
    if (p.cell == 0 && p.row > firstRow_) con_.CondNewLine();
    int width = p.cells * kCellColumns;
    std::string_view text = entries_[i];
    text = text.substr(0, size_t(width - 1));
    con_.PutString(text);
    for (size_t k = text.size(); k < size_t(width); ++k) con_.Put(' ');
  }
  con_.CondNewLine();
  con_.PutString(keyHelp_);
  con_.NewLine();
  Highlight();
  ShowChoiceAsText();
}

// A host that edits lines itself shows no highlight: it is told the
// highlighted entry as a line of text.
void SelectionGrid::ShowChoiceAsText() {
  if (!con_.editsLines()) return;
  std::string_view text = entries_[selected_];
  text = text.substr(0, text.find_last_not_of(' ') + 1);
  con_.StreamText("> " + std::string(text));
}

void SelectionGrid::Highlight() {
  const Place& p = places_[selected_];
  int y = screenRow(p.row);
  int x0 = p.cell * kCellColumns;
  int x1 = std::min(con_.width(), x0 + p.cells * kCellColumns - 2);
  for (int x = x0; x < x1; ++x) con_.screen().SetCell(x, y, Swapped(con_.cell(x, y)));
}

void SelectionGrid::MoveTo(int index) {
  // Has to run before selected_ changes and before a redraw, while the old entry is still on
  // screen.
  Highlight();   // off
  selected_ = index;
  int row = places_[index].row;
  if (row < firstRow_ || row > lastShownRow_) return Draw();
  Highlight();
  ShowChoiceAsText();
}

// The entry of `row` that covers `cell`, else the row's last one.
int SelectionGrid::EntryInRow(int row, int cell) const {
  int last = -1;
  for (size_t i = 0; i < places_.size(); ++i) {
    const Place& p = places_[i];
    if (p.row != row) continue;
    if (cell >= p.cell && cell < p.cell + p.cells) return int(i);
    last = int(i);
  }
  return last;
}

void SelectionGrid::PlaceCursorBelow() {
  // The key help takes the row below the last entries, hence the 2.
  con_.SetCursor(0, std::min(screenRow(lastShownRow_) + 2, con_.bottom() - 1));
}

SelectionGrid::Outcome SelectionGrid::Run() {
  const int count = int(entries_.size());
  for (;;) {
    int key = con_.ReadKey();
    uint8_t c = KeyChar(key);
    if (c == 0) {
      // EditingCodeOf turns unlisted scan codes into 0x06, which would end the loop as OtherKey;
      // codes up to F10 are ignored instead.
      if (KeyScan(key) <= kLastFunctionKeyScan) continue;
      c = EditingCodeOf(KeyScan(key));
    }
    const Place& at = places_[selected_];
    switch (c) {
      case kEnter: return Outcome::Chosen;
      case kEscape: case kCtrlC: return Outcome::Cancelled;
      case kRight: MoveTo((selected_ + 1) % count); break;
      case kLeft: MoveTo((selected_ + count - 1) % count); break;
      // Adding rows_ - 1 wraps without a negative remainder: of 3 rows, row 0 goes to row 2.
      case kUp: MoveTo(EntryInRow((at.row + rows_ - 1) % rows_, at.cell)); break;
      case kDown: MoveTo(EntryInRow((at.row + 1) % rows_, at.cell)); break;
      default: return Outcome::OtherKey;
    }
  }
}

}  // namespace kalmir
