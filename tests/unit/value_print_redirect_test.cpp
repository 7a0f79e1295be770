// The redirection files behind the console's file devices: output waits for
// the end of the outermost print statement, a failed write closes the file
// and takes its device out of the masks, and input lines end at CR, CR LF,
// a lone LF or the end of the file.
#include "files/redirection.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "console_test_backend.h"
#include "host/dos_files.h"
#include "value/interp.h"

namespace kalmir::testing {
namespace {

class RedirectTest : public ConsoleTest {
 protected:
  RedirectTest()
      : dir_(TempPath("redirect" + std::to_string(++counter_))),
        files_((mkdir(dir_.c_str(), 0700), dir_), [](std::string_view) {
          return std::optional<std::string>{};
        }),
        I(std::make_unique<Interp>(mem, con)) {
    I->files = &files_;
  }
  ~RedirectTest() override {
    files_.CloseAll();
    std::string cmd = "rm -rf '" + dir_ + "'";
    (void)std::system(cmd.c_str());
  }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  std::string ReadFile(const std::string& name) {
    std::ifstream f(Path(name), std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  FileHandle Open(const std::string& name, OpenMode mode) {
    FileHandle h = kNoHandle;
    EXPECT_EQ(files_.Open(name, mode, &h), FileError::None);
    return h;
  }
  // A print statement's output: the devices of `devices`, inside a scope.
  void PrintStatement(const std::string& text, uint8_t devices) {
    RedirectOutputScope scope(*I);
    con.mask = devices;
    con.PutString(text);
    con.mask = kDevScreen;
    scope.Finish();
  }

  static inline int counter_ = 0;
  std::string dir_;
  DosFiles files_;
  std::unique_ptr<Interp> I;
};

TEST_F(RedirectTest, OutputWaitsForTheEndOfTheOutermostStatement) {
  WriteFile("out.txt", "");
  I->redirection.print.handle = Open("out.txt", OpenMode::ReadWrite);
  {
    RedirectOutputScope outer(*I);
    con.mask = kDevPrintFile;
    con.PutString("ab");
    {
      RedirectOutputScope inner(*I);   // a user function printing inside the statement
      con.PutString("cd");
      inner.Finish();
    }
    EXPECT_EQ(ReadFile("out.txt"), "");
    con.PutString("ef");
    outer.Finish();
  }
  EXPECT_EQ(ReadFile("out.txt"), "abcdef");
  PrintStatement(std::string(1500, 'x'), kDevPrintFile);   // more than a buffer's worth
  EXPECT_EQ(ReadFile("out.txt"), "abcdef" + std::string(1500, 'x'));
  CloseRedirection(*I);
  EXPECT_EQ(I->redirection.print.handle, 0);
}

TEST_F(RedirectTest, AFailedWriteAtTheEndClosesTheFile) {
  WriteFile("ro.txt", "");
  I->redirection.print.handle = Open("ro.txt", OpenMode::Read);   // writes fail
  con.printMask = kDevScreen | kDevPrintFile;
  EXPECT_EQ(ErrorOf([&] { PrintStatement("abc", con.printMask); }), int(ErrorCode::DiskError));
  EXPECT_EQ(I->redirection.print.handle, 0);
  EXPECT_EQ(con.printMask, kDevScreen);
  EXPECT_EQ(I->redirection.scopeDepth, 0);
}

TEST_F(RedirectTest, AFailedWriteOfAFullBufferStopsTheStatement) {
  WriteFile("ro.txt", "");
  I->redirection.lprint.handle = Open("ro.txt", OpenMode::Read);
  con.lprintMask = kDevLprintFile;
  int err = ErrorOf([&] {
    RedirectOutputScope scope(*I);
    con.mask = con.lprintMask;
    con.PutString(std::string(RedirectOutput::kBufferBytes + 10, 'y'));
  });
  EXPECT_EQ(err, int(ErrorCode::DiskError));
  EXPECT_EQ(I->redirection.lprint.handle, 0);
  EXPECT_EQ(con.lprintMask, 0);
  EXPECT_EQ(con.mask & kDevLprintFile, 0);
  // With the file gone, the device bit set again fails at once.
  con.mask = kDevLprintFile;
  EXPECT_EQ(ErrorOf([&] { PrintStatement("z", kDevLprintFile); }), int(ErrorCode::DiskError));
}

TEST_F(RedirectTest, InputLinesEndAtCrCrLfLfOrTheEnd) {
  WriteFile("in.txt", "a\r\nb\nc\r\r\n\n" + std::string(1072, 'k') + "\r\nlast");
  I->redirection.inputHandle = Open("in.txt", OpenMode::Read);
  uint8_t line[kInputFileLineMax];
  auto next = [&] {
    size_t n = ReadInputLine(*I, line);
    return std::string(reinterpret_cast<char*>(line), n);
  };
  EXPECT_EQ(next(), "a");
  EXPECT_EQ(next(), "b");
  EXPECT_EQ(next(), "c");
  EXPECT_EQ(next(), "");
  EXPECT_EQ(next(), "");
  EXPECT_EQ(next(), std::string(1072, 'k'));
  EXPECT_EQ(next(), "last");
  EXPECT_EQ(ErrorOf(next), int(ErrorCode::NoData));
  EXPECT_EQ(I->redirection.inputPos, ReadFile("in.txt").size());
}

TEST_F(RedirectTest, ALineOfMoreThan1072CharactersStaysUnread) {
  WriteFile("in.txt", std::string(1073, 'k') + "\r\n");
  I->redirection.inputHandle = Open("in.txt", OpenMode::Read);
  uint8_t line[kInputFileLineMax];
  EXPECT_EQ(ErrorOf([&] { ReadInputLine(*I, line); }), int(ErrorCode::LineTooLong));
  EXPECT_EQ(I->redirection.inputPos, 0u);
}

}  // namespace
}  // namespace kalmir::testing
