// Start-up: the word limit the memory model allows, the search for the
// constants file, and the interpreter started with and without it from
// another current directory.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "core/start.h"
#include "files/constants_file.h"
#include "host/dos_files.h"
#include "host/memory.h"

namespace kalmir {
namespace {

namespace fs = std::filesystem;

// Pins down start-up in three stages, from plain arithmetic to the whole program. WordLimit is
// tested on two segment numbers alone. The ConstantsSearch fixture builds a throwaway tree with an
// interpreter directory, a drive C and a drive A, and where several copies of the constants file
// compete each is filled with its own letter, so the first byte loaded tells which copy won. The
// last test runs the real binary from that tree through a shell and judges it by exit status and
// output.
TEST(WordLimit, FollowsTheParagraphsLeftAboveTheReserve) {
  const uint16_t heap = mm::kHeapSeg;
  // The expected value is (paragraphs - 0x440) / 32 * 8 - 1 with a truncating division; below 100
  // it becomes 0, above 540 it becomes 540. With 32 * 13 paragraphs over the reserve that is 13 *
  // 8 - 1 = 103.
  struct Case {
    int32_t paragraphs;   // between the heap start and the shadow screen
    uint16_t words;
  } cases[] = {
      {0x440 - 1, 0},             // not even the reserve
      {0x440, 0},                 // 0 x 8 - 1
      {0x440 + 32 * 12 + 31, 0},  // 95 words: below 100
      {0x440 + 32 * 13, 103},
      {0x440 + 32 * 67, 535},
      {0x440 + 32 * 68, 540},     // 543, capped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.paragraphs);
    EXPECT_EQ(WordLimit(heap, uint16_t(heap + c.paragraphs)), c.words);
  }
  // A screen below the heap start must give 0; the difference of -1 read as an unsigned 65535
  // would come out as 540.
  EXPECT_EQ(WordLimit(heap, uint16_t(heap - 1)), 0);
  // The 80 x 25 screen leaves far more than 540 words.
  EXPECT_EQ(WordLimit(heap, mm::shadowSegment(25, 80)), 540);
}

class ConstantsSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps parallel test processes apart, the serial the tests within one process.
    root = fs::path(::testing::TempDir()) / ("kalmir_constants_" + std::to_string(getpid()) +
                                             "_" + std::to_string(++serial));
    fs::remove_all(root);
    for (const char* d : {"own", "c", "c/sub", "a"}) fs::create_directories(root / d);
  }
  void TearDown() override { fs::remove_all(root); }

  static void Write(const fs::path& p, char fill, size_t n) {
    std::ofstream(p, std::ios::binary) << std::string(n, fill);
  }
  DosFiles Files() {
    // The lambda copies both paths, because these locals are gone once Files returns.
    fs::path a = root / "a", c = root / "c";
    return DosFiles(c.string(), [a, c](std::string_view name) -> std::optional<std::string> {
      if (name == "KALMIR_DRIVE_A") return a.string();
      if (name == "KALMIR_DRIVE_C") return c.string();
      return std::nullopt;
    });
  }
  const uint8_t* Area() const { return mem.para(mm::kConstantsSeg); }

  // Static because GoogleTest builds a new fixture object for each test; a plain member would
  // start again at 0.
  static inline int serial = 0;
  fs::path root;
  Memory mem;
};

TEST_F(ConstantsSearch, TheInterpretersDirectoryComesFirst) {
  Write(root / "own" / "VEZUVOV7.DAT", 'O', 10);
  Write(root / "c" / "VEZUVOV7.DAT", 'C', 10);
  Write(root / "a" / "VEZUVOV7.DAT", 'A', 10);
  DosFiles files = Files();
  ASSERT_TRUE(LoadConstantsFile(mem, files, (root / "own").string()));
  EXPECT_EQ(Area()[0], 'O');
}

TEST_F(ConstantsSearch, ThenTheCurrentDirectoryThenDriveA) {
  Write(root / "c" / "sub" / "vezuvov7.dat", 'S', 10);   // any letter case
  Write(root / "c" / "VEZUVOV7.DAT", 'C', 10);
  Write(root / "a" / "VEZUVOV7.DAT", 'A', 10);
  DosFiles files = Files();
  ASSERT_EQ(files.drives().ChangeDirectory("\\sub"), FileError::None);
  // No copy lies in own, so the search moves on to C:\sub; a 'C' here would mean the root was
  // taken for the current directory.
  ASSERT_TRUE(LoadConstantsFile(mem, files, (root / "own").string()));
  EXPECT_EQ(Area()[0], 'S');
  fs::remove(root / "c" / "sub" / "vezuvov7.dat");
  fs::remove(root / "c" / "VEZUVOV7.DAT");
  ASSERT_TRUE(LoadConstantsFile(mem, files, ""));
  EXPECT_EQ(Area()[0], 'A');
  fs::remove(root / "a" / "VEZUVOV7.DAT");
  EXPECT_FALSE(LoadConstantsFile(mem, files, (root / "own").string()));
}

TEST_F(ConstantsSearch, ReadsNoFurtherThanTheAreaAndClearsTheEndMark) {
  Write(root / "own" / "VEZUVOV7.DAT", 'x', 40000);
  uint8_t* descriptors = mem.para(mm::kEmsDescriptorSeg);
  // The mark differs from the fill 'x', so a load running on into the descriptors would show.
  descriptors[0] = 0x5A;
  DosFiles files = Files();
  ASSERT_TRUE(LoadConstantsFile(mem, files, (root / "own").string()));
  EXPECT_EQ(descriptors[0], 0x5A);                      // the area ends before them
  EXPECT_EQ(Area()[mm::kConstantsAreaBytes - 1], 'x');  // ... and is read to its end
  EXPECT_EQ(Memory::load16(Area() + 32220), 0);
  EXPECT_EQ(Area()[32219], 'x');
  EXPECT_EQ(Area()[32222], 'x');
}

// ---- The interpreter itself, moved to a directory of its own ------------------

struct RunResult {
  int status = -1;
  std::string out;
};

RunResult RunKalmir(const fs::path& program, const fs::path& cwd, const std::string& input) {
  fs::path in = cwd / "stdin.txt", out = cwd / "stdout.txt";
  std::ofstream(in, std::ios::binary) << input;
  std::string cmd = "cd '" + cwd.string() + "' && '" + program.string() + "' < '" + in.string() +
                    "' > '" + out.string() + "' 2>&1";
  RunResult r;
  int s = std::system(cmd.c_str());
  // std::system returns a wait status, not an exit code; -1 marks an abnormal end and cannot match
  // an expected 0 or 1.
  r.status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  std::stringstream text;
  text << std::ifstream(out, std::ios::binary).rdbuf();
  r.out = text.str();
  return r;
}

TEST_F(ConstantsSearch, StartsBesideTheFileAndStopsWithoutIt) {
  fs::path program = root / "own" / "kalmir";
  fs::copy_file(fs::path(KALMIR_BINARY_DIR) / "kalmir", program);
  fs::permissions(program, fs::perms::owner_all);
  fs::path elsewhere = root / "c" / "sub";

  RunResult missing = RunKalmir(program, elsewhere, "print 1\n");
  EXPECT_EQ(missing.status, 1);
  const std::string message = "\n\n                    VEZUVOV7.DAT is needed.\n";
  // On shorter output the unsigned subtraction below would wrap and substr would throw, so the
  // length is asserted first.
  ASSERT_GE(missing.out.size(), message.size());
  EXPECT_EQ(missing.out.substr(missing.out.size() - message.size()), message);
  EXPECT_EQ(missing.out.find("Words for long variables"), std::string::npos);

  Write(root / "own" / "VEZUVOV7.DAT", '\0', 100);
  RunResult found = RunKalmir(program, elsewhere, "print 6*7\n");
  EXPECT_EQ(found.status, 0);
  EXPECT_NE(found.out.find("Words for long variables 540"), std::string::npos);
  EXPECT_NE(found.out.find(" 42 \nOK \n"), std::string::npos);
}

}  // namespace
}  // namespace kalmir
