// A session run in the process over a scripted keyboard: the screen text,
// the file root and the printer are the ones given to it, and it ends as
// the interpreter ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "console_test_backend.h"
#include "core/start.h"
#include "session_fixture.h"
#include "host/memory.h"
#include "value/interp.h"

namespace kalmir {
namespace {

namespace fs = std::filesystem;
using testing::ScriptBackend;

using SessionTest = testing::SessionFixture;

TEST_F(SessionTest, RunsTypedLinesInItsOwnRootUntilTheKeysEnd) {
  setup.quiet = true;
  backend.Type("10 lprint \"on paper\"\n20 print 6*7\nsave \"p\"\nrun\n");
  EXPECT_EQ(RunSession(setup), 0);
  EXPECT_EQ(backend.out.text(), " 42 \n");
  EXPECT_TRUE(fs::exists(root / "drive" / "p.KM"));
  // The program's end sends CR LF to a printer it used.
  EXPECT_EQ(Read(root / "printer.out"), "on paper\r\n\r\n");
}

TEST_F(SessionTest, DoscmdRunsInTheCurrentDirectoryUnlessCommandsAreOff) {
  fs::create_directories(root / "drive" / "sub");
  setup.quiet = true;
  backend.Type("files = \"sub\"\ndoscmd \"echo made > made.txt\"\n");
  EXPECT_EQ(RunSession(setup), 0);
  EXPECT_EQ(Read(root / "drive" / "sub" / "made.txt"), "made\n");

  ScriptBackend again;
  setup.backend = &again;
  setup.runCommands = false;
  again.Type("doscmd \"echo no > no.txt\"\n");
  EXPECT_EQ(RunSession(setup), 0);
  EXPECT_EQ(again.out.text(), "Cannot do \n");
  EXPECT_FALSE(fs::exists(root / "drive" / "no.txt"));
}

TEST_F(SessionTest, AGivenMemoryStartsClearedAsANewOneDoes) {
  Memory mem;
  std::memset(mem.raw(), 0xA5, mm::kImageSize);
  setup.memory = &mem;
  setup.quiet = true;
  backend.Type("print a;b$\n");
  EXPECT_EQ(RunSession(setup), 0);
  EXPECT_EQ(backend.out.text(), " 0  0 \n");
  EXPECT_EQ(mem.linear(0xB8000)[0], 0);   // untouched by a text session
}

TEST_F(SessionTest, SystemLeavesWithTheRestOfTheKeysUnread) {
  backend.Type("print 1\nsystem\nprint 2\n");
  int startedWith = -1;
  setup.onStarted = [&](Interp& I) { startedWith = int(backend.keys.size()); };
  EXPECT_EQ(RunSession(setup), 0);
  EXPECT_EQ(startedWith, 23);   // called before the first key is read
  EXPECT_EQ(backend.keys.size(), 8u);
  const std::string out = backend.out.text();
  EXPECT_EQ(out.rfind("KALMIR86(CGA) for IBM-PC version 8.8f\n", 0), 0u);
  EXPECT_NE(out.find("Free text area  = 39655 bytes\nOK \nprint 1\n 1 \nOK \nsystem\n"),
            std::string::npos);
}

TEST_F(SessionTest, WithoutTheConstantsFileStartUpFails) {
  setup.ownDirectory = (root / "drive").string();
  backend.Type("print 1\n");
  EXPECT_EQ(RunSession(setup), 1);
  const std::string out = backend.out.text();
  const std::string message = "\n\n                    VEZUVOV7.DAT is needed.\n";
  ASSERT_GE(out.size(), message.size());
  EXPECT_EQ(out.substr(out.size() - message.size()), message);
  EXPECT_EQ(backend.keys.size(), 8u);
}

}  // namespace
}  // namespace kalmir
