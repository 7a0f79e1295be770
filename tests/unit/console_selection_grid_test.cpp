// The selection grid: entries in 16-column cells flowing over the rows,
// the highlight (swapped attribute nibbles) moved by the cursor keys with
// wrapping, Enter and Esc, and pages when the entries outgrow the window.
#include <string>
#include <vector>

#include "console/selection_grid.h"
#include "console_test_backend.h"

namespace kalmir::testing {
namespace {

using SelectionGridTest = ConsoleTest;

constexpr int kRight = ExtendedKey(0x4D), kLeft = ExtendedKey(0x4B), kUp = ExtendedKey(0x48),
              kDown = ExtendedKey(0x50);

std::vector<std::string> Names(int n) {
  std::vector<std::string> v;
  for (int i = 0; i < n; ++i) v.push_back("F" + std::to_string(i));
  return v;
}

TEST_F(SelectionGridTest, EntriesFlowIn16ColumnCellsAndTheFirstIsHighlighted) {
  SelectionGrid grid(con, Names(7), "help");
  grid.Draw();
  EXPECT_EQ(Row(0).substr(0, 66), "F0              F1              F2              F3              F4");
  EXPECT_EQ(Row(1).substr(0, 2), "F5");
  EXPECT_EQ(Row(2), "help");
  // 14 cells of the first entry have the swapped attribute 0x70.
  for (int x = 0; x < 16; ++x) EXPECT_EQ(con.cell(x, 0) >> 8, x < 14 ? 0x70 : 0x07) << x;
}

TEST_F(SelectionGridTest, CursorKeysMoveWithWrappingAndEnterChooses) {
  struct {
    std::vector<int> keys;
    int chosen;
  } cases[] = {
      {{kRight, kRight}, 2},
      {{kLeft}, 6},                       // before the first: the last
      {{kRight, kRight, kRight, kRight, kRight}, 5},   // past the row's end: the next row
      {{kDown}, 5},
      {{kDown, kDown}, 0},                // past the last row: row 0
      {{kUp}, 5},                         // before row 0: the last row
      {{kRight, kRight, kRight, kDown}, 6},   // a short last row: its last entry
      {{ExtendedKey(0x3B), kRight}, 1},   // F1 is ignored
  };
  for (const auto& c : cases) {
    SelectionGrid grid(con, Names(7), "help");
    grid.Draw();
    for (int k : c.keys) backend.Key(k);
    backend.Key(0x0D);
    EXPECT_EQ(grid.Run(), SelectionGrid::Outcome::Chosen);
    EXPECT_EQ(grid.selected(), c.chosen);
    // Exactly one entry shows the highlight.
    int lit = 0;
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 80; x += 16) lit += (con.cell(x, y) >> 8) == 0x70;
    EXPECT_EQ(lit, 1);
  }
}

TEST_F(SelectionGridTest, EscCancelsAndOtherKeysAreTheCallers) {
  SelectionGrid grid(con, Names(3), "help");
  grid.Draw();
  backend.Key(' ');
  backend.Key(0x1B);
  EXPECT_EQ(grid.Run(), SelectionGrid::Outcome::OtherKey);
  EXPECT_EQ(grid.Run(), SelectionGrid::Outcome::Cancelled);
  grid.PlaceCursorBelow();
  EXPECT_EQ(con.row(), 2);
  EXPECT_EQ(con.column(), 0);
}

TEST_F(SelectionGridTest, ALongNameTakesTheCellsItNeeds) {
  SelectionGrid grid(con, {"a name of twenty-two c", "b"}, "help");
  grid.Draw();
  EXPECT_EQ(Row(0), "a name of twenty-two c          b               ");
  for (int x = 0; x < 32; ++x) EXPECT_EQ(con.cell(x, 0) >> 8, x < 30 ? 0x70 : 0x07) << x;
}

TEST_F(SelectionGridTest, MoreRowsThanTheWindowAreShownAPageAtATime) {
  // 5 entries a row, 22 rows a page (24 window rows less the help line and one).
  SelectionGrid grid(con, Names(5 * 30), "help");
  grid.Draw();
  EXPECT_EQ(Row(0).substr(0, 2), "F0");
  EXPECT_EQ(Row(22), "help");
  backend.Key(kUp);   // to the last row, on the second page
  backend.Key(0x0D);
  EXPECT_EQ(grid.Run(), SelectionGrid::Outcome::Chosen);
  EXPECT_EQ(grid.selected(), 5 * 29);
  EXPECT_EQ(Row(0).substr(0, 4), "F110");   // row 22 of the listing on top
  EXPECT_EQ(Row(7).substr(0, 4), "F145");
  EXPECT_EQ(con.cell(0, 7) >> 8, 0x70);
}

}  // namespace
}  // namespace kalmir::testing
