// The output router with its device masks and file sinks, and the rules by
// which screen output and typed keys reach a line-oriented text stream.
#include "console_test_backend.h"

namespace kalmir::testing {
namespace {

// A file sink that takes `capacity` bytes and then fails.
class FakeSink : public OutputSink {
 public:
  explicit FakeSink(size_t capacity = 1 << 20) : capacity_(capacity) {}
  bool Write(uint8_t c) override {
    if (closed || bytes.size() >= capacity_) return false;
    bytes += char(c);
    return true;
  }
  void Close() override { closed = true; }
  std::string bytes;
  bool closed = false;

 private:
  size_t capacity_;
};

using RouterTest = ConsoleTest;

TEST_F(RouterTest, MaskSelectsTheDevices) {
  FakeSink printFile, dataFile;
  con.SetFileSink(kDevPrintFile, &printFile);
  con.SetFileSink(kDevDataFile, &dataFile);

  con.mask = kDevScreen | kDevPrinter | kDevPrintFile;
  con.PutString("ab");
  con.NewLine();
  EXPECT_EQ(Row(0), "ab");
  EXPECT_EQ(printFile.bytes, "ab\r\n");
  EXPECT_EQ(PrinterOutput(), "ab\r\n");
  EXPECT_TRUE(con.printerUsed);
  EXPECT_EQ(dataFile.bytes, "");

  con.mask = kDevDataFile;
  con.PutString("x");
  con.NewLine();
  EXPECT_EQ(dataFile.bytes, "x\r\n");
  EXPECT_EQ(Row(1), "");               // the screen is not in the mask
  EXPECT_EQ(con.row(), 1);
  EXPECT_EQ(printFile.bytes, "ab\r\n");
  EXPECT_EQ(backend.out.text(), "ab\n");
}

TEST_F(RouterTest, PrinterUsedIsSetOnlyByThePrinter) {
  FakeSink printFile;
  con.SetFileSink(kDevPrintFile, &printFile);
  con.mask = kDevScreen | kDevPrintFile;
  con.PutString("abc");
  EXPECT_FALSE(con.printerUsed);
  con.mask = kDevPrinter;
  con.Put('\t');
  EXPECT_TRUE(con.printerUsed);
}

TEST_F(RouterTest, AFailingSinkClosesAndRaisesDiskError) {
  FakeSink printFile(2), lprintFile;
  con.SetFileSink(kDevPrintFile, &printFile);
  con.SetFileSink(kDevLprintFile, &lprintFile);
  con.printMask = kDevScreen | kDevPrintFile;
  con.lprintMask = kDevPrinter | kDevPrintFile;
  con.mask = kDevScreen | kDevPrintFile | kDevLprintFile;
  con.PutString("ab");
  EXPECT_EQ(ErrorOf([&] { con.Put('c'); }), int(ErrorCode::DiskError));
  EXPECT_TRUE(printFile.closed);
  EXPECT_EQ(con.mask, kDevScreen | kDevLprintFile);
  EXPECT_EQ(con.printMask, kDevScreen);
  EXPECT_EQ(con.lprintMask, kDevPrinter | kDevPrintFile);   // only print's mask is cleared
  EXPECT_EQ(Row(0), "abc");            // the screen came first
  EXPECT_EQ(lprintFile.bytes, "ab");   // the later device did not get the 'c'

  // A device bit without a sink fails as a write to a closed file does.
  con.mask = kDevScreen | kDevPrintFile;
  EXPECT_EQ(ErrorOf([&] { con.Put('d'); }), int(ErrorCode::DiskError));
  EXPECT_EQ(con.mask, kDevScreen);
}

TEST_F(RouterTest, NewLineReachesTheScreenFirst) {
  FakeSink dataFile(1);
  con.SetFileSink(kDevDataFile, &dataFile);
  con.mask = kDevScreen | kDevDataFile;
  con.SetCursor(5, 3);
  EXPECT_EQ(ErrorOf([&] { con.NewLine(); }), int(ErrorCode::DiskError));
  EXPECT_EQ(con.column(), 0);
  EXPECT_EQ(con.row(), 4);
  EXPECT_EQ(dataFile.bytes, "\r");
}

TEST_F(RouterTest, CondNewLineOnlyOutsideColumnZero) {
  FakeSink printFile;
  con.SetFileSink(kDevPrintFile, &printFile);
  con.mask = kDevScreen | kDevPrintFile;
  con.CondNewLine();
  EXPECT_EQ(printFile.bytes, "");
  con.PutString("x");
  con.CondNewLine();
  EXPECT_EQ(printFile.bytes, "x\r\n");
  EXPECT_EQ(con.row(), 1);
}

TEST_F(RouterTest, GraphicsTextGoesToItsSinkWhenThereIsOne) {
  con.mask = kDevGraphics;
  con.PutString("g");                  // nothing registered: nothing happens
  FakeSink graphics;
  con.SetFileSink(kDevGraphics, &graphics);
  con.PutString("hi");
  EXPECT_EQ(graphics.bytes, "hi");
}

// ---- The text stream ------------------------------------------------------------

TEST_F(RouterTest, StreamLinesAreTheScreensLogicalLines) {
  con.PutString(std::string(200, 'x'));   // wraps on the screen twice
  con.NewLine();
  EXPECT_EQ(backend.out.text(), std::string(200, 'x') + "\n");
  EXPECT_EQ(con.row(), 3);            // rows 0-2 hold the text
}

TEST_F(RouterTest, CondNewLineAfterAWrappedLineStillEndsTheStreamLine) {
  con.PutString(std::string(80, 'y'));
  ASSERT_EQ(con.column(), 0);
  con.CondNewLine();                   // skipped on the screen
  EXPECT_EQ(con.row(), 1);
  con.CondNewLine();                   // and the stream line is already ended
  con.PutString("z");
  con.CondNewLine();
  EXPECT_EQ(backend.out.text(), std::string(80, 'y') + "\nz\n");
}

TEST_F(RouterTest, CursorMovementActsOnTheModelOnly) {
  con.PutString("abc\rde");
  con.ScreenPut(0x0C);
  con.Locate(kDevScreen, 10, 10);
  con.PutString("f");
  con.NewLine();
  EXPECT_EQ(backend.out.text(), "abcdef\n");
  EXPECT_EQ(Row(10), std::string(10, '.') + "f");
}

TEST_F(RouterTest, TabShowsAsBlanksAndEndsTheLineWhenItWraps) {
  con.PutString(" 1 ");
  con.Put('\t');
  con.PutString(" 2 ");
  con.NewLine();
  con.SetCursor(70, 5);
  con.PutString("abcde");              // column 75
  con.Put('\t');                       // to the next row: the screen line ends
  con.PutString("next");
  con.NewLine();
  // " 1 " ends in column 3: five blanks to column 8.
  EXPECT_EQ(backend.out.text(), " 1 " + std::string(5, ' ') + " 2 \nabcde\nnext\n");
}

TEST_F(RouterTest, TypedLinesAreEchoedAndEndedByEnter) {
  con.PutString("? ");
  backend.Type("42\n");
  con.ReadLine();
  EXPECT_EQ(InputText(), "? 42");
  con.PutString(" 42 ");
  con.NewLine();
  EXPECT_EQ(backend.out.text(), "? 42\n 42 \n");
}

TEST_F(RouterTest, EnterEndsTheStreamLineOfALineTooLong) {
  backend.Type(std::string(400, 'w') + "\n");
  EXPECT_EQ(ErrorOf([&] { con.ReadLine(); }), int(ErrorCode::LineTooLong));
  EXPECT_EQ(backend.out.text(), std::string(400, 'w') + "\n");
}

TEST_F(RouterTest, QuietSuppressesTheEchoButEndsAnOpenPromptLine) {
  con.quiet = true;
  backend.Type("print 1\n");
  con.ReadLine();
  EXPECT_EQ(InputText(), "print 1");   // the shadow still has the echo
  EXPECT_EQ(backend.out.text(), "");
  con.PutString("n? ");
  backend.Type("5\n");
  con.ReadLine();
  EXPECT_EQ(InputText(), "n? 5");
  EXPECT_EQ(backend.out.text(), "n? \n");
}

TEST_F(RouterTest, AHostThatShowsTypingGetsNoEcho) {
  backend.shows = true;
  con.PutString("? ");
  backend.Type("7\n");
  con.ReadLine();
  EXPECT_EQ(InputText(), "? 7");
  con.PutString("7");
  con.NewLine();
  EXPECT_EQ(backend.out.text(), "? 7\n");   // the terminal shows "7" and the line end itself
}

}  // namespace
}  // namespace kalmir::testing
