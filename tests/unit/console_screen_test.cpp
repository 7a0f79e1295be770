// The screen model: wrapping, the window, control codes, editing codes, the
// shadow cells in the image and the function-key line.
#include "console_test_backend.h"

namespace kalmir::testing {
namespace {

// Each character is the last digit of its own column, so a cell that shifted or went missing shows
// up in a row comparison. The length equals the back end's default 80 columns, so printing it from
// column 0 fills a row exactly.
const std::string kDigits80 = [] {
  std::string s;
  for (int i = 0; i < 80; ++i) s += char('0' + i % 10);
  return s;
}();

using ScreenTest = ConsoleTest;

TEST_F(ScreenTest, ShadowCellsLieAtTheTopOfConventionalMemory) {
  // (25 + 1) x 80 x 2 = 4,160 bytes is below the 310-paragraph minimum.
  EXPECT_EQ(con.screen().state().shadowSegment, 0xA000 - 310);
  con.PutString("A");
  const uint8_t* p = mem.para(0xA000 - 310);
  // In memory the character byte comes first and the attribute second; read as one word by cell()
  // the attribute is the high byte, so 'B' (0x42) under 0x1E reads 0x1E42.
  EXPECT_EQ(p[0], 'A');
  EXPECT_EQ(p[1], 0x07);
  con.SetTextAttribute(0x1E, true);
  con.SetCursor(0, 3);
  con.PutString("B");
  EXPECT_EQ(con.cell(0, 3), 0x1E42);
  con.ClearScreen();
  EXPECT_EQ(con.cell(0, 3), 0x1E00);   // the blank cell carries the text attribute
}

TEST_F(ScreenTest, ExactlyWidthCharactersWrapToTheNextRow) {
  con.PutString(kDigits80);
  // The wrap happens with the 80th character itself, not when an 81st arrives. Row 0 is then
  // marked as continuing, which is what ties both rows into one logical line for the editing
  // codes.
  EXPECT_EQ(con.column(), 0);
  EXPECT_EQ(con.row(), 1);
  EXPECT_TRUE(con.screen().RowContinues(0));
  EXPECT_EQ(Row(0), kDigits80);
  EXPECT_EQ(Row(1), "");
}

TEST_F(ScreenTest, WrapOnTheWindowsLastRowScrollsOnlyTheWindow) {
  con.SetWindow(2, 8, std::nullopt);   // rows 2..9
  ASSERT_EQ(con.top(), 2);
  // bottom() is exclusive: 2 + 8 = 10, so row 9 is the last one inside and row 10 already lies
  // outside.
  ASSERT_EQ(con.bottom(), 10);
  con.SetCursor(0, 0);
  con.PutString("keep0");
  con.SetCursor(0, 1);
  con.PutString("keep1");
  // SetCursor does not clamp to the window, which lets the test plant text above and below it as
  // witnesses that scrolling leaves those rows alone.
  con.SetCursor(0, 10);
  con.PutString("below");
  for (int r = 2; r < 10; ++r) {
    con.SetCursor(0, r);
    con.PutString("r" + std::to_string(r));
  }
  std::string keyLine = Row(24);
  con.SetCursor(0, 9);
  // The digits overwrite "r9", then the wrap scrolls rows 2 to 9 up by one: "r2" is lost, "r3"
  // lands on row 2, the digits on row 8, and row 9 comes up empty.
  con.PutString(kDigits80);            // wraps on row B-1
  EXPECT_EQ(con.row(), 9);
  EXPECT_EQ(con.column(), 0);
  EXPECT_EQ(Row(0), "keep0");
  EXPECT_EQ(Row(1), "keep1");
  EXPECT_EQ(Row(2), "r3");
  EXPECT_EQ(Row(8), kDigits80);
  EXPECT_EQ(Row(9), "");
  EXPECT_EQ(Row(10), "below");
  EXPECT_EQ(Row(24), keyLine);
  con.NewLine();                       // LF on row B-1 scrolls too
  EXPECT_EQ(Row(7), kDigits80);
  EXPECT_EQ(Row(2), "r4");
  EXPECT_EQ(Row(1), "keep1");
}

TEST_F(ScreenTest, TabStops) {
  // Stops lie at multiples of 8. From 72 on the next stop would be 80, past the edge, so the
  // cursor goes to column 0 of the next row instead.
  struct { int from, col, rowStep; } cases[] = {
      {0, 8, 0}, {7, 8, 0}, {8, 16, 0}, {71, 72, 0}, {72, 0, 1}, {75, 0, 1}, {79, 0, 1},
  };
  for (auto& c : cases) {
    con.SetCursor(c.from, 5);
    con.ScreenPut(0x09);
    EXPECT_EQ(con.column(), c.col) << c.from;
    EXPECT_EQ(con.row(), 5 + c.rowStep) << c.from;
  }
  con.SetCursor(75, 23);               // the window's last row: scrolls
  con.PutString("x");
  con.ScreenPut(0x09);
  EXPECT_EQ(con.row(), 23);
  // Row() shows untouched cells as dots and trims them at the end, so a string ending in "x" also
  // proves that the tab wrote no spaces after it.
  EXPECT_EQ(Row(22), std::string(75, '.') + "x");
}

TEST_F(ScreenTest, BackspaceAtTheWindowsTopLeftDoesNothing) {
  con.SetWindow(2, 10, std::nullopt);
  con.SetCursor(0, 1);
  con.PutString("above");
  con.SetCursor(0, 2);
  con.PutString("abc");
  con.SetCursor(0, 2);
  // Column 0 normally joins with the row above, but here that row is outside the window, so
  // joining would pull "abc" into text the window must not touch.
  con.ScreenPut(0x08);
  EXPECT_EQ(con.column(), 0);
  EXPECT_EQ(con.row(), 2);
  EXPECT_EQ(Row(1), "above");
  EXPECT_EQ(Row(2), "abc");
}

TEST_F(ScreenTest, BackspaceDeletesTheCharacterBeforeTheCursor) {
  con.PutString("abcdef");
  con.SetCursor(3, 0);
  con.ScreenPut(0x08);
  EXPECT_EQ(Row(0), "abdef");
  EXPECT_EQ(con.column(), 2);
  // The count runs from the construction of the fixture's back end, hence a lower bound instead of
  // an exact number.
  EXPECT_GE(backend.typeAheadFlushes, 1);
}

TEST_F(ScreenTest, BackspaceInColumnZeroJoinsTheRowAbove) {
  con.PutString("abc");
  con.SetCursor(0, 1);
  con.PutString("def");
  con.SetCursor(0, 1);
  con.ScreenPut(0x08);
  EXPECT_EQ(con.column(), 79);
  EXPECT_EQ(con.row(), 0);
  // The cursor steps back to column 79 of row 0 and deletes that empty cell; the "d" of the row
  // below moves up into it, after 3 letters and 76 empty cells.
  EXPECT_EQ(Row(0), "abc" + std::string(76, '.') + "d");
  EXPECT_EQ(Row(1), "ef");
}

TEST_F(ScreenTest, DeleteShiftsTheRestOfTheLogicalLine) {
  // 82 characters fill row 0 and put "XY" on row 1. Deleting one leaves 81, so "X" crosses the row
  // boundary and "Y" stays alone. Row 1 never wrapped, so row 2 is a separate logical line and
  // must not move.
  con.PutString(kDigits80 + "XY");
  con.SetCursor(0, 2);
  con.PutString("other");
  con.SetCursor(5, 0);
  con.ScreenPut(0x07);
  EXPECT_EQ(Row(0), kDigits80.substr(0, 5) + kDigits80.substr(6) + "X");
  EXPECT_EQ(Row(1), "Y");
  EXPECT_EQ(Row(2), "other");
  EXPECT_EQ(con.column(), 5);
}

TEST_F(ScreenTest, DeleteSkipsFillerCells) {
  con.PutString("ab");
  con.ScreenPut(0xFF);
  con.PutString("cd");
  con.SetCursor(0, 0);
  con.ScreenPut(0x07);
  // The filler between "b" and "c" does not survive the shift: the remaining letters end up side
  // by side.
  EXPECT_EQ(Row(0), "bcd");
}

TEST_F(ScreenTest, EraseToTheEndOfTheLogicalLine) {
  con.PutString(kDigits80 + "0123456789");
  con.SetCursor(0, 2);
  con.PutString("other");
  con.SetCursor(50, 0);
  // The erase follows the wrap from row 0 into row 1 and stops there, because row 1 does not
  // continue into row 2. The cursor stays where the erase began.
  con.ScreenPut(0x19);
  EXPECT_EQ(Row(0), kDigits80.substr(0, 50));
  EXPECT_EQ(Row(1), "");
  EXPECT_EQ(Row(2), "other");
  EXPECT_EQ(con.column(), 50);
}

TEST_F(ScreenTest, CursorControlCodes) {
  con.PutString("abc");
  con.SetCursor(0, 0);
  con.ScreenPut(0x06);                 // after the last character
  EXPECT_EQ(con.column(), 3);
  con.SetCursor(0, 1);
  con.PutString(kDigits80);
  con.SetCursor(10, 1);
  con.ScreenPut(0x06);                 // a full row: at most W-1
  EXPECT_EQ(con.column(), 79);
  con.SetCursor(4, 5);
  con.ScreenPut(0x06);                 // an empty row
  EXPECT_EQ(con.column(), 0);

  con.SetCursor(0, 1);
  con.ScreenPut(0x13);                 // left from column 0: end of the row above
  EXPECT_EQ(con.column(), 79);
  EXPECT_EQ(con.row(), 0);
  con.SetCursor(0, 0);
  con.ScreenPut(0x13);
  con.ScreenPut(0x05);                 // not above row 0
  EXPECT_EQ(con.column(), 0);
  EXPECT_EQ(con.row(), 0);

  con.SetCursor(79, 3);
  con.ScreenPut(0x04);                 // right past the last column
  EXPECT_EQ(con.column(), 0);
  EXPECT_EQ(con.row(), 4);
  con.SetCursor(12, 7);
  // All three codes return to column 0 of the same row; 0x0D in particular does not advance to the
  // next row. The cursor is set again for each code so that one result cannot hide another.
  for (uint8_t c : {0x01, 0x0D, 0x11}) {
    con.SetCursor(12, 7);
    con.ScreenPut(c);
    EXPECT_EQ(con.column(), 0) << int(c);
    EXPECT_EQ(con.row(), 7) << int(c);
  }
  // These codes leave the cursor alone; the loop checks its position only, not the cells.
  for (uint8_t c : {0x00, 0x03, 0x0B, 0x10, 0x14, 0x15, 0x1B, 0x1D, 0x1E, 0x1F}) {
    con.SetCursor(12, 7);
    con.ScreenPut(c);
    EXPECT_EQ(con.column(), 12) << int(c);
    EXPECT_EQ(con.row(), 7) << int(c);
  }
}

TEST_F(ScreenTest, CursorDownScrollsOnTheLastRowAndKeepsTheColumn) {
  con.SetCursor(0, 23);
  con.PutString("last");
  con.ScreenPut(0x18);
  EXPECT_EQ(con.row(), 23);
  EXPECT_EQ(con.column(), 4);
  EXPECT_EQ(Row(22), "last");
  EXPECT_EQ(Row(23), "");
}

TEST_F(ScreenTest, ClearingCodes) {
  con.SetWindow(2, 10, std::nullopt);
  // Rows 0, 1, 12 and 13 lie outside the window and serve to show that both clearing codes stop at
  // its edges.
  for (int r = 0; r < 14; ++r) {
    con.SetCursor(0, r);
    con.PutString("row" + std::to_string(r));
  }
  con.SetCursor(3, 5);
  con.ScreenPut(0x02);                 // from the start of row 5 to the window's end
  EXPECT_EQ(con.column(), 3);
  EXPECT_EQ(Row(4), "row4");
  // The clearing starts at column 0 although the cursor is in column 3, so the whole of "row5"
  // goes while the cursor keeps its column.
  EXPECT_EQ(Row(5), "");
  EXPECT_EQ(Row(12), "row12");         // below the window (rows 2-11)
  con.ScreenPut(0x0C);                 // the whole window, cursor home
  EXPECT_EQ(con.column(), 0);
  EXPECT_EQ(con.row(), 2);
  EXPECT_EQ(Row(1), "row1");
  EXPECT_EQ(Row(2), "");
  EXPECT_EQ(Row(12), "row12");
}

TEST_F(ScreenTest, InsertRowMovesTheRestOfTheWindowDown) {
  for (int r = 0; r < 24; ++r) {
    con.SetCursor(0, r);
    con.PutString("row" + std::to_string(r));
  }
  con.SetCursor(5, 10);
  con.ScreenPut(0x0E);
  EXPECT_EQ(Row(9), "row9");
  EXPECT_EQ(Row(10), "");
  EXPECT_EQ(Row(11), "row10");
  // Rows 10 to 22 each move down one, and the old text of row 23 is dropped, not pushed onto the
  // key line in row 24.
  EXPECT_EQ(Row(23), "row22");
  EXPECT_EQ(con.column(), 5);
}

TEST_F(ScreenTest, SyncWrapsAColumnPastTheEdge) {
  con.SetCursor(80, 3);
  con.Sync();
  EXPECT_EQ(con.column(), 0);
  EXPECT_EQ(con.row(), 4);
  con.SetCursor(0, 22);
  con.PutString("x");
  // Column 80 of row 23 stands for column 0 of row 24, which is outside the window, so Sync has to
  // scroll and the "x" moves from row 22 to row 21.
  con.SetCursor(80, 23);
  con.Sync();
  EXPECT_EQ(con.row(), 23);
  EXPECT_EQ(Row(21), "x");             // scrolled
}

TEST_F(ScreenTest, FunctionKeyLineShowsTheDefaultLabels) {
  const int r = 24;
  // Collects the six cells of one label and checks on the way that each has the swapped attribute
  // 0x70. Labels start every 7 columns, with 2 more after the fourth and eighth: 24 + 7 + 2 = 33.
  auto label = [&](int col) {
    std::string s;
    for (int c = col; c < col + 6; ++c) {
      EXPECT_EQ(con.cell(c, r) >> 8, 0x70) << c;
      s += char(con.cell(c, r));
    }
    return s;
  };
  EXPECT_EQ(label(3), "load \"");
  EXPECT_EQ(label(10), "dir \"*");
  EXPECT_EQ(label(17), "auto  ");      // 0x19 shows as a blank
  EXPECT_EQ(label(24), "list  ");
  EXPECT_EQ(label(33), "run   ");      // two more blanks after F4
  EXPECT_EQ(label(40), "save \"");
  EXPECT_EQ(label(47), "xref  ");
  EXPECT_EQ(label(54), "append");
  EXPECT_EQ(label(63), "edit  ");      // two more blanks after F8
  EXPECT_EQ(label(70), "cont  ");
  for (int c : {0, 1, 2, 9, 30, 31, 32, 61, 62, 76, 79}) EXPECT_EQ(con.cell(c, r), 0x0700) << c;
  // The key line cuts the label to six characters, but the stored string keeps its full length and
  // its control codes.
  EXPECT_EQ(con.functionKey(2), "dir \"*.km\"\x19\r");
}

TEST_F(ScreenTest, FunctionKeyStrings) {
  con.SetFunctionKey(3, "goto *start");
  con.SetFunctionKey(4, "GOSUB *x");
  con.SetFunctionKey(1, "");
  con.SetFunctionKey(10, "0123456789abcdefghij");
  std::string l3, l4;
  for (int c = 17; c < 23; ++c) l3 += char(con.cell(c, 24));
  for (int c = 24; c < 30; ++c) l4 += char(con.cell(c, 24));
  // A leading goto or gosub and the asterisk are left out of the label, in either letter case, so
  // the six cells show the target's name.
  EXPECT_EQ(l3, "start ");
  EXPECT_EQ(l4, "x     ");
  // An empty string is stored as one blank, and a string of 20 characters is cut to 15. Key
  // numbers outside 1 to 10 raise error 36.
  EXPECT_EQ(con.functionKey(1), " ");
  EXPECT_EQ(con.functionKey(10), "0123456789abcde");
  EXPECT_EQ(ErrorOf([&] { con.SetFunctionKey(0, "x"); }), 36);
  EXPECT_EQ(ErrorOf([&] { con.SetFunctionKey(11, "x"); }), 36);
}

TEST_F(ScreenTest, ConsoleWindow) {
  con.SetCursor(0, 20);
  EXPECT_EQ(ErrorOf([&] { con.SetWindow(20, 4, std::nullopt); }), 36);   // fewer than 5 lines
  // A refused call must leave the old window in force, so the bounds are read again after the
  // error.
  EXPECT_EQ(con.top(), 0);
  EXPECT_EQ(con.bottom(), 24);

  con.SetWindow(5, 10, 0);             // rows 5..14, key line off
  EXPECT_EQ(con.top(), 5);
  EXPECT_EQ(con.bottom(), 15);
  EXPECT_FALSE(con.keyLineOn());
  EXPECT_EQ(con.row(), 14);            // moved into the window
  for (int c = 0; c < 80; ++c) ASSERT_EQ(con.cell(c, 24), 0x0700);

  // An omitted top means row 0, not the current top of 5, whereas an omitted height keeps the
  // current 10 rows.
  con.SetWindow(std::nullopt, std::nullopt, std::nullopt);   // keeps the height
  EXPECT_EQ(con.top(), 0);
  EXPECT_EQ(con.bottom(), 10);
  con.SetWindow(0, 25, 0);
  EXPECT_EQ(con.bottom(), 25);
  con.SetWindow(0, 25, 1);             // the key line takes the last row back
  EXPECT_EQ(con.bottom(), 24);
  EXPECT_TRUE(con.keyLineOn());
  EXPECT_EQ(char(con.cell(3, 24)), 'l');

  // With 25 rows, 21 + 5 = 26 does not fit, nor does 10 + 16 = 26 in the next call.
  EXPECT_EQ(ErrorOf([&] { con.SetWindow(21, std::nullopt, 0); }), 36);   // top + 5 > R
  EXPECT_EQ(ErrorOf([&] { con.SetWindow(10, 16, 0); }), 36);            // B > R
  EXPECT_EQ(con.bottom(), 24);
}

TEST_F(ScreenTest, LocateClampsToTheWindowAndChecksThePrinterColumn) {
  con.Locate(kDevScreen, 200, 5);
  EXPECT_EQ(con.column(), 79);
  EXPECT_EQ(con.row(), 5);
  // The omitted column keeps 79 from the call before, and row 100 is clamped to 23, the last row
  // above the key line.
  con.Locate(kDevScreen, std::nullopt, 100);
  EXPECT_EQ(con.column(), 79);
  EXPECT_EQ(con.row(), 23);
  EXPECT_EQ(ErrorOf([&] { con.Locate(kDevScreen | kDevPrinter, 150, 1); }), 36);
  EXPECT_EQ(con.row(), 1);             // the screen moved before the printer check
  con.Locate(kDevPrinter, 10, std::nullopt);
  EXPECT_EQ(printer.column(), 10);
  // This is everything the printer received, so the rejected column 150 sent nothing. Column 10 is
  // reached by a carriage return and ten spaces.
  EXPECT_EQ(PrinterOutput(), "\r" + std::string(10, ' '));
  EXPECT_TRUE(con.printerUsed);
}

}  // namespace
}  // namespace kalmir::testing
