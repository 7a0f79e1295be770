// The key loop and the read-back of the logical line: wrapping, the five-row
// limit, empty cells, insert mode, function keys, Ctrl-C, end of input and
// the pause/break polls.
#include "console_test_backend.h"

namespace kalmir::testing {
namespace {

std::string Digits(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += char('0' + i % 10);
  return s;
}

using EditorTest = ConsoleTest;

TEST_F(EditorTest, EnterReadsTheTypedLineIntoTheInputLine) {
  backend.Type("print 2^100\n");
  EXPECT_EQ(con.ReadLine(), 12);
  EXPECT_EQ(InputText(), "print 2^100");
  EXPECT_EQ(InputTerminator(), 0x0D);
  EXPECT_EQ(con.column(), 0);
  EXPECT_EQ(con.row(), 1);
  backend.Type("\n");                  // an empty line
  EXPECT_EQ(con.ReadLine(), 1);
  EXPECT_EQ(InputTerminator(), 0x0D);
}

TEST_F(EditorTest, AFullRowAndTheNextReadBackAsOneLogicalLine) {
  con.PutString(Digits(80));           // the cursor wraps to row 1
  backend.Type("ab\n");
  EXPECT_EQ(con.ReadLine(), 83);
  EXPECT_EQ(InputText(), Digits(80) + "ab");
  EXPECT_EQ(con.row(), 2);
}

TEST_F(EditorTest, AWrappedLineReadsBackFromEitherRow) {
  for (int cursorRow : {0, 1}) {
    con.ClearScreen();
    con.PutString(Digits(100));
    con.SetCursor(7, cursorRow);
    backend.Type("\n");
    EXPECT_EQ(con.ReadLine(), 101) << cursorRow;
    EXPECT_EQ(InputText(), Digits(100)) << cursorRow;
    EXPECT_EQ(con.row(), 2) << cursorRow;
  }
}

TEST_F(EditorTest, TextBelowAShortLineIsALineOfItsOwn) {
  con.PutString("10 print 1");
  con.SetCursor(0, 1);
  backend.Type("run\n");
  con.ReadLine();
  EXPECT_EQ(InputText(), "run");
}

TEST_F(EditorTest, FiveRowLimit) {
  // 399 characters end in the 5th row's last-but-one cell: accepted.
  backend.Type(Digits(399) + "\n");
  EXPECT_EQ(con.ReadLine(), 400);
  EXPECT_EQ(InputText(), Digits(399));

  // Exactly five full rows end in a non-empty cell of the 5th row.
  con.ClearScreen();
  backend.Type(Digits(400) + "\n");
  EXPECT_EQ(ErrorOf([&] { con.ReadLine(); }), int(ErrorCode::LineTooLong));
  EXPECT_EQ(con.column(), 0);          // below the line: rows 0-4 and the empty row 5
  EXPECT_EQ(con.row(), 6);
}

TEST_F(EditorTest, TooLongLineAtTheWindowsEndScrollsBelowIt) {
  con.SetCursor(0, 19);
  backend.Type(Digits(400) + "\n");   // rows 19-23, then the wrap scrolls
  EXPECT_EQ(ErrorOf([&] { con.ReadLine(); }), int(ErrorCode::LineTooLong));
  EXPECT_EQ(con.row(), 23);
  EXPECT_EQ(Row(23), "");
  EXPECT_EQ(Row(21), Digits(80).substr(0, 80));
}

TEST_F(EditorTest, EmptyCellsInsideBecomeBlanksAndTrailingOnesGo) {
  backend.Type("ab");
  for (int i = 0; i < 3; ++i) backend.Key(0x04);   // cursor right over empty cells
  backend.Type("cd  ");
  backend.Key(0x04);
  backend.Type("\n");
  con.ReadLine();
  EXPECT_EQ(InputText(), "ab   cd");
}

TEST_F(EditorTest, EnterInTheMiddleReadsTheWholeLine) {
  backend.Type("hello world");
  backend.Key(0x01);                   // column 0
  backend.Type("J\n");
  con.ReadLine();
  EXPECT_EQ(InputText(), "Jello world");
}

TEST_F(EditorTest, LineFeedKeysAreIgnored) {
  backend.Type("a");
  backend.Key(0x0A);
  backend.Type("b\n");
  con.ReadLine();
  EXPECT_EQ(InputText(), "ab");
}

TEST_F(EditorTest, InsertModePushesAFullRowsLastCharacterToTheNextRow) {
  con.PutString(Digits(80));           // cursor at (0, 1)
  backend.Key(0x05);                   // up to (0, 0)
  backend.Key(0x16);                   // insert mode
  backend.Type("X\n");
  con.ReadLine();
  EXPECT_EQ(InputText(), "X" + Digits(80));
  EXPECT_EQ(Row(0), "X" + Digits(79));
  EXPECT_EQ(Row(1), "9");
  EXPECT_FALSE(con.insertMode);        // switched off after the line
}

TEST_F(EditorTest, InsertModeInsertsARowWhenTheLineFillsUp) {
  con.PutString(Digits(79));
  con.SetCursor(0, 1);
  con.PutString("next");
  con.SetCursor(0, 0);
  con.insertMode = true;
  backend.Type("X\n");
  con.ReadLine();
  EXPECT_EQ(InputText(), "X" + Digits(79));
  EXPECT_EQ(Row(1), "");               // the line's own continuation row
  EXPECT_EQ(Row(2), "next");
}

TEST_F(EditorTest, InsertModeUsesAnEmptyRowBelow) {
  con.PutString(Digits(79));
  con.SetCursor(0, 2);
  con.PutString("two");
  con.SetCursor(0, 0);
  con.insertMode = true;
  backend.Type("X\n");
  con.ReadLine();
  EXPECT_EQ(InputText(), "X" + Digits(79));
  EXPECT_EQ(Row(2), "two");            // row 1 was empty and is used
}

TEST_F(EditorTest, InsertModeGrowsALineOnTheLastRowByScrolling) {
  con.SetCursor(0, 21);
  con.PutString("keep");
  con.SetCursor(0, 23);
  con.PutString(Digits(60));
  con.SetCursor(0, 22);
  con.PutString(Digits(80));           // rows 22-23 form one line, row 23 holds 60
  // Fill row 23 to its last cell without wrapping the cursor away.
  for (int c = 60; c < 80; ++c) con.screen().SetCell(c, 23, uint16_t('z' | 0x0700));
  con.SetCursor(0, 23);
  con.insertMode = true;
  backend.Type("X");
  backend.Key(0x03);                   // abandon: only the screen matters here
  EXPECT_EQ(con.ReadLine(), 0);
  EXPECT_EQ(Row(20), "keep");          // scrolled up one row
  EXPECT_EQ(Row(21), Digits(80));
  EXPECT_EQ(Row(22), "X" + Digits(60).substr(0, 60) + std::string(19, 'z'));
  EXPECT_EQ(Row(23), "z");
  EXPECT_EQ(con.row(), 22);
  EXPECT_EQ(con.column(), 1);
}

TEST_F(EditorTest, CtrlCAbandonsTheLineOnlyWhenBreakingIsAllowed) {
  backend.Type("abc");
  backend.Key(0x03);
  EXPECT_EQ(con.ReadLine(), 0);
  EXPECT_EQ(mem.word(mm::kInputLine), 0);
  EXPECT_EQ(con.column(), 3);          // the cursor stays after the text

  con.breakAllowed = false;
  backend.Key(0x03);
  backend.Type("d\n");
  EXPECT_EQ(con.ReadLine(), 5);
  EXPECT_EQ(InputText(), "abcd");

  con.breakAllowed = true;
  backend.Key(ExtendedKey(0x51));      // PgDn is Ctrl-C too
  EXPECT_EQ(con.ReadLine(), 0);
}

TEST_F(EditorTest, ExtendedKeysBecomeControlCodes) {
  backend.Type("abcd");
  backend.Key(ExtendedKey(0x4B));      // Left
  backend.Key(ExtendedKey(0x4B));
  backend.Key(ExtendedKey(0x53));      // Del: deletes the 'c'
  backend.Key(ExtendedKey(0x52));      // Ins
  backend.Type("XY");
  backend.Key(ExtendedKey(0x47));      // Home: column 0, insert mode still on
  backend.Type("Z\n");
  con.ReadLine();
  EXPECT_EQ(InputText(), "ZabXYd");
}

TEST_F(EditorTest, FunctionKeysTypeTheirStrings) {
  backend.Key(ExtendedKey(0x3F));      // F5: "run", erase, Enter
  EXPECT_EQ(con.ReadLine(), 4);
  EXPECT_EQ(InputText(), "run");
  EXPECT_TRUE(backend.keys.empty());

  backend.Type("xxxxxxxxxx");
  backend.Key(0x01);
  backend.Key(ExtendedKey(0x3E));      // F4: "list " and erase the rest
  backend.Type("10\n");
  con.ReadLine();
  EXPECT_EQ(InputText(), "list 10");

  con.SetFunctionKey(7, "print 7\r");
  backend.Key(ExtendedKey(0x41));
  con.ReadLine();
  EXPECT_EQ(InputText(), "print 7");
}

// A last line without its line end is entered; then the input has ended.
TEST_F(EditorTest, EndOfInputInsideALineEntersIt) {
  backend.Type("ab");
  EXPECT_EQ(con.ReadLine(), 3);
  EXPECT_EQ(InputText(), "ab");
  EXPECT_THROW(con.ReadLine(), EndOfInput);
  EXPECT_THROW(con.ReadKey(), EndOfInput);
}

// The print-screen key is no key: wherever keys are read it goes to the
// screen dump, and the keys after it are read as if it had not been there.
TEST_F(EditorTest, PrintScreenKeyGoesToTheDump) {
  int dumps = 0;
  con.SetPrintScreenHandler([&dumps] { ++dumps; });
  backend.Key(kPrintScreenKey);
  EXPECT_FALSE(con.KeyWaiting());
  EXPECT_EQ(dumps, 1);
  backend.Key(kPrintScreenKey);
  backend.Type("ab");
  backend.Key(kPrintScreenKey);
  backend.Type("\n");
  EXPECT_EQ(con.ReadLine(), 3);
  EXPECT_EQ(InputText(), "ab");
  EXPECT_EQ(dumps, 3);
}

// A host that edits the line itself hands over all of it: what the model
// held after the cursor is not part of the line read back.
TEST_F(EditorTest, ALineEditedByTheHostReplacesTheRestOfTheModelLine) {
  con.PutString("? 12345");
  con.SetCursor(2, 0);
  backend.edits = true;
  backend.shows = true;
  backend.Type("9\n");
  con.ReadLine();
  EXPECT_EQ(InputText(), "? 9");
}

TEST_F(EditorTest, ReadKeyDeliversKeysWithoutEcho) {
  backend.Type("q");
  backend.Key(ExtendedKey(0x48));
  EXPECT_TRUE(con.KeyWaiting());
  EXPECT_EQ(con.ReadKey(), 'q');
  int up = con.ReadKey();
  EXPECT_EQ(KeyByte(up), 72);          // inkey gives the scan code of Up
  EXPECT_FALSE(con.KeyWaiting());
  EXPECT_EQ(Row(0), "");
  EXPECT_EQ(backend.out.text(), "");
}

TEST_F(EditorTest, PollsTakeNoKeyUnlessCtrlIsHeld) {
  backend.Key(0x13);
  backend.Key(0x03);
  EXPECT_EQ(con.PollListing(), PollResult::None);
  EXPECT_EQ(con.PollNumberOutput(), PollResult::None);
  EXPECT_FALSE(con.TakeBreakKey());
  EXPECT_EQ(backend.keys.size(), 2u);
}

TEST_F(EditorTest, PollsWithCtrlHeld) {
  backend.ctrlHeld = true;
  backend.Type("q");                   // another key stays in the buffer
  EXPECT_EQ(con.PollListing(), PollResult::None);
  EXPECT_EQ(con.PollNumberOutput(), PollResult::None);
  EXPECT_EQ(backend.keys.size(), 1u);
  backend.keys.clear();

  backend.Key(0x03);                   // listing: a waiting Ctrl-C breaks at once
  EXPECT_EQ(con.PollListing(), PollResult::Break);
  EXPECT_TRUE(backend.keys.empty());
  backend.Key(0x03);                   // numbers: only after Ctrl-S
  EXPECT_EQ(con.PollNumberOutput(), PollResult::None);
  EXPECT_EQ(backend.keys.size(), 1u);
  EXPECT_TRUE(con.TakeBreakKey());
  EXPECT_TRUE(backend.keys.empty());

  backend.Key(0x13);
  backend.Key(0x03);
  EXPECT_EQ(con.PollNumberOutput(), PollResult::Break);
  backend.Key(0x13);
  backend.Type("x");                   // any other key resumes
  EXPECT_EQ(con.PollListing(), PollResult::None);
  EXPECT_TRUE(backend.keys.empty());
  EXPECT_EQ(con.cursorShape(), CursorShape::Hidden);
}

}  // namespace
}  // namespace kalmir::testing

namespace kalmir::testing {
namespace {

struct RecordingActions : EditorActions {
  void PageBack() override { log += "R"; }
  void LineBack() override { log += "W"; }
  void LineForward() override { log += "Z"; }
  void Help() override { log += "H"; }
  std::string log;
};

TEST_F(ConsoleTest, EditorCodesReachTheirActions) {
  RecordingActions actions;
  con.SetEditorActions(&actions);
  con.ScreenPut(0x12);                 // page back only while a line is typed
  EXPECT_EQ(actions.log, "");
  int flushes = backend.typeAheadFlushes;
  backend.Key(0x12);
  backend.Key(ExtendedKey(0x49));      // PgUp
  backend.Key(0x17);
  backend.Key(0x1A);
  backend.Key(0x1C);
  backend.Type("\n");
  con.ReadLine();
  EXPECT_EQ(actions.log, "RRWZH");
  EXPECT_EQ(backend.typeAheadFlushes, flushes + 2);   // after Ctrl-W and Ctrl-Z
  EXPECT_EQ(con.column(), 0);          // none of them moved the cursor or wrote a cell
  EXPECT_EQ(InputText(), "");
  con.SetEditorActions(nullptr);
  con.ScreenPut(0x17);                 // without actions: nothing
}

}  // namespace
}  // namespace kalmir::testing
