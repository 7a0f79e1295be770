// The host side of the console: the batch back end over real file
// descriptors, and the printer device.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "console_test_backend.h"
#include "host/batch_console.h"

namespace kalmir::testing {
namespace {

// Drives the batch console back end and the printer device through real pipes and files and
// compares the exact bytes that come out. The console tests put their input in a pipe, read it
// back as keys, and look at the output through its path, so they see only what has left the
// program's buffers. The printer tests each build a device on a temporary path or a shell command
// and read the result once a line has ended, after a flush, or after the device is destroyed.
std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Standard input made of `bytes` (a pipe whose writer has closed) and
// standard output into a file.
class BatchFixture : public ::testing::Test {
 protected:
  void Start(const std::string& bytes) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // The whole input is written before anything reads it, so it must fit in the pipe's buffer; a
    // longer text would block here for good.
    ASSERT_EQ(::write(fds[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
    ::close(fds[1]);
    in_ = fds[0];
    outPath_ = TempPath("batch_out_" + std::to_string(++runs_));
    out_ = ::open(outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(out_, 0);
    batch_ = std::make_unique<BatchConsole>(in_, out_);
  }
  ~BatchFixture() override {
    // The back end writes its remaining output when it is destroyed, so it must go while out_ is
    // still open.
    batch_.reset();
    if (in_ >= 0) ::close(in_);
    if (out_ >= 0) ::close(out_);
    ::unlink(outPath_.c_str());
  }
  std::string Output() { return ReadFile(outPath_); }

  std::unique_ptr<BatchConsole> batch_;
  int in_ = -1, out_ = -1;
  std::string outPath_;
  int runs_ = 0;
};

TEST_F(BatchFixture, InputBytesAreKeys) {
  // The explicit lengths keep the NUL bytes, which would otherwise end the literals. CR LF gives
  // one Enter, but LF CR gives two; NUL 0x3B joins into one extended key, while the NUL that ends
  // the input stays a plain 0.
  Start(std::string("ab\r\ncd\n\r", 8) + std::string("\0\x3b", 2) + "\x03\x7f\xff" +
        std::string("\0", 1));
  std::vector<int> keys;
  while (batch_->KeyWaiting()) keys.push_back(batch_->ReadKey());
  std::vector<int> expected = {'a', 'b', 0x0D, 'c', 'd', 0x0D, 0x0D, ExtendedKey(0x3B),
                               0x03, 0x7F, 0xFF, 0x00};
  EXPECT_EQ(keys, expected);
  EXPECT_THROW(batch_->ReadKey(), EndOfInput);
  EXPECT_THROW(batch_->PeekKey(), EndOfInput);
}

TEST_F(BatchFixture, FlushingTypeAheadKeepsUnreadInput) {
  Start("xy");
  EXPECT_EQ(batch_->PeekKey(), 'x');
  // The byte already peeked must survive the flush too, since in batch mode it is program input
  // and not stray typing.
  batch_->FlushTypeAhead();
  EXPECT_EQ(batch_->ReadKey(), 'x');
  batch_->FlushTypeAhead();
  EXPECT_EQ(batch_->ReadKey(), 'y');
}

TEST_F(BatchFixture, OutputIsWrittenBeforeTheReaderWaits) {
  Start("k");
  EXPECT_EQ(batch_->columns(), 80);
  EXPECT_EQ(batch_->rows(), 25);
  for (char c : std::string("prompt")) batch_->stream()->Put(uint8_t(c));
  EXPECT_EQ(Output(), "");             // buffered
  EXPECT_EQ(batch_->ReadKey(), 'k');
  EXPECT_EQ(Output(), "prompt");
}

TEST_F(BatchFixture, LongOutputArrivesWhole) {
  Start("");
  std::string expected;
  for (int i = 0; i < 200000; ++i) {
    // The added i >> 9 shifts the pattern every 512 bytes (byte 0 is 0, byte 512 is 1), so a lost
    // or repeated block shows up in the comparison.
    uint8_t c = uint8_t(i * 7 + (i >> 9));
    expected += char(c);
    batch_->stream()->Put(c);
  }
  batch_.reset();                      // flushed at exit
  EXPECT_EQ(Output(), expected);
}

TEST_F(BatchFixture, AConsoleOverTheBatchBackEnd) {
  Start("10 print x\r\nrun\n");
  Memory mem;
  PrinterDevice printer(TempPath("unused.prn"));
  Console con(mem, *batch_, printer);
  con.PutString("OK ");
  con.NewLine();
  // Ten characters plus the terminator; the CR LF after them counts as one Enter, so the next line
  // starts cleanly at "run".
  EXPECT_EQ(con.ReadLine(), 11);
  EXPECT_EQ(con.ReadLine(), 4);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(mem.ds(mm::kInputLineText)), 3), "run");
  EXPECT_THROW(con.ReadLine(), EndOfInput);
  con.Flush();
  EXPECT_EQ(Output(), "OK \n10 print x\nrun\n");
}

// A key is waiting only when a byte has arrived: `inkey` must not stop the
// program while a writer that is still there sends nothing.
TEST(BatchConsoleTest, KeyWaitingDoesNotWaitForASilentWriter) {
  int in[2], out[2];
  ASSERT_EQ(::pipe(in), 0);
  ASSERT_EQ(::pipe(out), 0);
  {
    // The inner block destroys the back end before its descriptors are closed below.
    BatchConsole batch(in[0], out[1]);
    EXPECT_FALSE(batch.KeyWaiting());
    ASSERT_EQ(::write(in[1], "ok\n", 3), 3);
    EXPECT_TRUE(batch.KeyWaiting());
    EXPECT_EQ(batch.ReadKey(), 'o');
    EXPECT_EQ(batch.ReadKey(), 'k');
    EXPECT_EQ(batch.ReadKey(), 0x0D);
    EXPECT_FALSE(batch.KeyWaiting());
    ::close(in[1]);
    EXPECT_FALSE(batch.KeyWaiting());   // ended
    EXPECT_THROW(batch.ReadKey(), EndOfInput);
  }
  ::close(in[0]);
  ::close(out[0]);
  ::close(out[1]);
}

// ---- Printer --------------------------------------------------------------------

class PrinterTest : public ::testing::Test {
 protected:
  std::string path_ = TempPath("printer_test.prn");
  ~PrinterTest() override { ::unlink(path_.c_str()); }
};

TEST_F(PrinterTest, TabExpandsToTheNextMultipleOfEight) {
  {
    PrinterDevice p(path_);
    // The column carries over from step to step. A tab at a multiple of eight moves a full eight:
    // 16 + 8 characters is 24, then 32. LF alone keeps the column, so "abc\n" ends at 35.
    struct { const char* text; int column; } steps[] = {
        {"ab\t", 8}, {"c", 9}, {"\r", 0}, {"\n", 0}, {"\t", 8}, {"x\t", 16},
        {"12345678\t", 32}, {"abc\n", 35},
    };
    for (auto& s : steps) {
      for (const char* c = s.text; *c; ++c) p.Put(uint8_t(*c));
      EXPECT_EQ(p.column(), s.column) << s.text;
    }
    p.PutRaw('\t');                    // a raw byte is sent as it is
    EXPECT_EQ(p.column(), 35);
  }
  // The same text as Python's str.expandtabs(8) gives, CR and LF starting columns.
  EXPECT_EQ(ReadFile(path_), "ab      c\r\n        x       12345678        abc\n\t");
}

TEST_F(PrinterTest, LineOutputFlag) {
  PrinterDevice p(path_);
  EXPECT_FALSE(p.lineHasOutput());
  p.Put('a');
  EXPECT_TRUE(p.lineHasOutput());
  p.Put('\r');
  EXPECT_FALSE(p.lineHasOutput());
  p.Put('\t');
  EXPECT_TRUE(p.lineHasOutput());
  p.Put('\n');
  EXPECT_FALSE(p.lineHasOutput());
}

TEST_F(PrinterTest, AppendsAndShowsFinishedLines) {
  {
    // The temporary stream closes at the end of the statement, so the old text is in the file
    // before the printer opens it.
    std::ofstream(path_, std::ios::binary) << "old\r\n";
  }
  PrinterDevice p(path_);
  for (char c : std::string("new\r\n")) p.Put(uint8_t(c));
  EXPECT_EQ(ReadFile(path_), "old\r\nnew\r\n");   // written at the line's end
  p.Put('x');
  p.Flush();
  EXPECT_EQ(ReadFile(path_), "old\r\nnew\r\nx");
}

TEST_F(PrinterTest, PipesIntoACommand) {
  {
    // The leading bar makes the rest a shell command. The file is read right after this block, so
    // the destructor has to wait until the command has finished.
    PrinterDevice p("|cat > '" + path_ + "'");
    for (char c : std::string("piped\tx")) p.Put(uint8_t(c));
  }
  EXPECT_EQ(ReadFile(path_), "piped   x");
}

TEST_F(PrinterTest, AnEndedPrinterCommandDoesNotEndTheInterpreter) {
  PrinterDevice p("|true");
  // Far more than a pipe usually holds, so writes go on after the command has exited without
  // reading.
  for (int i = 0; i < 200000; ++i) p.Put('z');
  p.Flush();
  SUCCEED();   // reaching this line is the test: SIGPIPE did not kill the process
}

TEST_F(PrinterTest, AnUnopenableTargetDropsOutput) {
  PrinterDevice p(TempPath("no/such/dir/out.prn"));
  for (char c : std::string("lost\r\n")) p.Put(uint8_t(c));
  p.Flush();
  EXPECT_EQ(p.column(), 0);
}

TEST_F(PrinterTest, DefaultTargetFollowsTheEnvironment) {
  const char* saved = std::getenv("KALMIR_PRINTER");
  // Copied because changing the environment may invalidate the pointer from getenv; saved itself
  // is later tested only for null, which tells an unset variable from an empty one.
  std::string keep = saved ? saved : "";
  char cwd[4096];
  ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  ::unsetenv("KALMIR_PRINTER");
  EXPECT_EQ(PrinterDevice::DefaultTarget(), std::string(cwd) + "/kalmir.prn");
  ::setenv("KALMIR_PRINTER", "", 1);
  EXPECT_EQ(PrinterDevice::DefaultTarget(), std::string(cwd) + "/kalmir.prn");
  ::setenv("KALMIR_PRINTER", "out.txt", 1);
  EXPECT_EQ(PrinterDevice::DefaultTarget(), std::string(cwd) + "/out.txt");
  ::setenv("KALMIR_PRINTER", "/tmp/p.prn", 1);
  EXPECT_EQ(PrinterDevice::DefaultTarget(), "/tmp/p.prn");
  ::setenv("KALMIR_PRINTER", "|lpr -P x", 1);
  EXPECT_EQ(PrinterDevice::DefaultTarget(), "|lpr -P x");
  if (saved) ::setenv("KALMIR_PRINTER", keep.c_str(), 1);
  else ::unsetenv("KALMIR_PRINTER");
}

}  // namespace
}  // namespace kalmir::testing
