#include "editor/navigation.h"

#include <algorithm>

#include "editor/help_window.h"
#include "editor/program_lines.h"
#include "text/line_store.h"

namespace kalmir {

namespace {

// The program text back in its numeric line-reference form, and the cursor
// back where it was when the action ends.
class NavigationScope {
 public:
  explicit NavigationScope(Interp& I) : I_(I), col_(I.con.column()), row_(I.con.row()) {
    UnbindJumps(I.mem, I.text);
  }
  ~NavigationScope() { I_.con.SetCursor(col_, row_); }
  int row() const { return row_; }

 private:
  Interp& I_;
  int col_, row_;
};

}  // namespace

// From the top listed line back one page: the line before it and B - 4
// more, at most B - 2 lines listed from the window's top.
void ProgramNavigation::PageBack() {
  NavigationScope scope(I_);
  std::optional<ListedLine> top = TopListedLine(I_);
  if (!top) return;
  std::vector<uint16_t> records = ProgramRecords(I_);
  size_t at = FirstAtLeast(I_, records, top->number);
  if (at == 0) return;
  size_t from = at - 1 - std::min(at - 1, size_t(std::max(I_.con.bottom() - 4, 0)));
  I_.con.ClearScreen();
  for (size_t i = from, n = 0; i < records.size() && int(n) < I_.con.bottom() - 2; ++i, ++n)
    ShowOnScreen(I_, ListingText(I_, records[i]), true);
}

// The program line before the top listed one, printed just above it (the
// window scrolls down for it when it has no room); the rows above it are
// emptied. At the program's first line the window only scrolls down one row
// when the cursor was below the top listed line.
void ProgramNavigation::LineBack() {
  NavigationScope scope(I_);
  Screen& screen = I_.con.screen();
  std::optional<ListedLine> top = TopListedLine(I_);
  std::vector<uint16_t> records = ProgramRecords(I_);
  size_t at = top ? FirstAtLeast(I_, records, top->number) : 0;
  if (!top || at == 0) {
    if (scope.row() > (top ? top->row : I_.con.top())) screen.ScrollDown();
    return;
  }
  std::string text = ListingText(I_, records[at - 1]);
  for (int r = I_.con.top(); r < top->row; ++r) screen.FillRow(r, 0, screen.blankCell());
  int row = top->row - RowsFor(I_, text.size());
  for (; row < I_.con.top(); ++row) screen.ScrollDown();
  I_.con.SetCursor(0, row);
  ShowOnScreen(I_, text, false);
}

// The first program line from the bottom listed one, and the line after
// it, listed from that row on; the end of the program scrolls the window up
// one row when the cursor was more than a row above where the listing ended.
void ProgramNavigation::LineForward() {
  NavigationScope scope(I_);
  std::optional<ListedLine> bottom = BottomListedLine(I_);
  if (!bottom) return;
  std::vector<uint16_t> records = ProgramRecords(I_);
  size_t at = FirstAtLeast(I_, records, bottom->number);
  if (at == records.size()) return;
  I_.con.screen().ClearFromRow(bottom->row);
  I_.con.SetCursor(0, bottom->row);
  ShowOnScreen(I_, ListingText(I_, records[at]), true);
  if (at + 1 < records.size()) {
    ShowOnScreen(I_, ListingText(I_, records[at + 1]), true);
  } else if (scope.row() + 1 < I_.con.row()) {
    I_.con.screen().ScrollUp();
  }
}

// From the bottom listed line on, as many whole lines as the window holds
// below its top.
void PageForward(Interp& I) {
  NavigationScope scope(I);
  std::optional<ListedLine> bottom = BottomListedLine(I);
  if (!bottom) return;
  std::vector<uint16_t> records = ProgramRecords(I);
  size_t at = FirstAtLeast(I, records, bottom->number);
  if (at == records.size()) return;
  I.con.ClearScreen();
  for (size_t i = at; i < records.size(); ++i) {
    std::string text = ListingText(I, records[i]);
    if (I.con.row() + RowsFor(I, text.size()) >= I.con.bottom()) break;
    ShowOnScreen(I, text, true);
  }
}

void ProgramNavigation::Help() { HelpAtCursor(I_); }

}  // namespace kalmir
