/*
 * Drives WholeFileWriter on a real directory under /tmp and looks at what is left on the host. A
 * test opens a name through DosFiles, writes, then commits, abandons or fails, and reads the
 * directory back with the helpers of host_test_files.h. The rule behind the cases is that the old
 * file stays whole until Commit and no temporary file is left behind. Cases that need a size limit
 * or a user without root rights run in a forked child, which answers with an exit code.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "host/dos_files_writer.h"
#include "host_test_files.h"

namespace kalmir {
namespace {

namespace fs = std::filesystem;

using namespace kalmir::testing;

// Runs `f` in a child process (for process limits and an unprivileged user).
int InChild(const std::function<int()>& f) {
  pid_t pid = fork();
  // _exit ends the child without running the exit handlers and static destructors copied from the
  // parent. A failed expectation in the child would not be counted in the parent, so `f` reports
  // through its code, 0 for success.
  if (pid == 0) _exit(f());
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed by a signal gives 255, a code no lambda here returns.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
}

class WholeFileWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/kalmir-writer-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    // mkdtemp makes the directory for its owner alone; a child that has given up root must still
    // get through it to reach RO.
    fs::permissions(root_, fs::perms(0777));
    files_.emplace(root_.string(), EnvLookup());
  }
  void TearDown() override {
    files_.reset();
    for (auto& e : fs::recursive_directory_iterator(root_)) {
      // RO is left without write permission, and an ordinary user could not delete the file inside
      // it.
      if (e.is_directory()) fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add);
    }
    fs::remove_all(root_);
  }

  fs::path root_;
  std::optional<DosFiles> files_;
};

TEST_F(WholeFileWriterTest, CreatesANewFileAsWritten) {
  WholeFileWriter w(*files_);
  ASSERT_EQ(w.Open("New.KM"), FileError::None);
  size_t n;
  EXPECT_EQ(w.Write(Bytes("10 print 1\r\n"), &n), FileError::None);
  EXPECT_EQ(n, 12u);
  EXPECT_FALSE(fs::exists(root_ / "New.KM"));  // nothing is in place before the commit
  EXPECT_EQ(w.Commit(), FileError::None);
  EXPECT_EQ(Names(root_), std::vector<std::string>{"New.KM"});
  EXPECT_EQ(ReadHostFile(root_ / "New.KM"), "10 print 1\r\n");
}

TEST_F(WholeFileWriterTest, ReplacesTheFileOfAnyCase) {
  WriteHostFile(root_ / "PROG.KM", "old contents, longer than the new");
  // A mode other than the common 0644, so that the last check shows it is carried over to the new
  // contents.
  fs::permissions(root_ / "PROG.KM", fs::perms(0640));
  WholeFileWriter w(*files_);
  ASSERT_EQ(w.Open("prog.km"), FileError::None);
  size_t n;
  EXPECT_EQ(w.Write(Bytes("new"), &n), FileError::None);
  EXPECT_EQ(ReadHostFile(root_ / "PROG.KM"), "old contents, longer than the new");
  EXPECT_EQ(w.Commit(), FileError::None);
  EXPECT_EQ(Names(root_), std::vector<std::string>{"PROG.KM"});  // no second file
  EXPECT_EQ(ReadHostFile(root_ / "PROG.KM"), "new");
  EXPECT_EQ(fs::status(root_ / "PROG.KM").permissions(), fs::perms(0640));
}

TEST_F(WholeFileWriterTest, AnAbandonedWriteKeepsTheOldFile) {
  WriteHostFile(root_ / "PROG.KM", "old");
  {
    WholeFileWriter w(*files_);
    ASSERT_EQ(w.Open("PROG.KM"), FileError::None);
    size_t n;
    EXPECT_EQ(w.Write(Bytes("half of the new"), &n), FileError::None);
    EXPECT_EQ(Names(root_).size(), 2u);  // the temporary file beside it
  }  // destroyed without a commit
  EXPECT_EQ(Names(root_), std::vector<std::string>{"PROG.KM"});
  EXPECT_EQ(ReadHostFile(root_ / "PROG.KM"), "old");
}

TEST_F(WholeFileWriterTest, AFailedWriteKeepsTheOldFile) {
  WriteHostFile(root_ / "PROG.KM", "old");
  // In a child whose files may not grow past 1,000 bytes, the write fails.
  int result = InChild([&] {
    // By default the signal sent at the limit would kill the child; ignored, it lets the write
    // fail with an error.
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit lim{1000, 1000};
    if (setrlimit(RLIMIT_FSIZE, &lim) != 0) return 10;
    WholeFileWriter w(*files_);
    if (w.Open("prog.km") != FileError::None) return 11;
    std::string big(5000, 'x');
    size_t n = 0;
    FileError e = w.Write(Bytes(big), &n);
    // Of the 5,000 bytes the first 1,000 still fit, and n reports them although the call fails.
    if (e != FileError::DiskFull || n != 1000) return 12;
    if (w.Write(Bytes("more"), &n) != FileError::DiskFull) return 13;  // stays failed
    if (w.Commit() != FileError::DiskFull) return 14;
    return 0;
  });
  EXPECT_EQ(result, 0);
  // The writer is a local of the lambda, so its destructor has run in the child before _exit.
  EXPECT_EQ(Names(root_), std::vector<std::string>{"PROG.KM"});
  EXPECT_EQ(ReadHostFile(root_ / "PROG.KM"), "old");
}

TEST_F(WholeFileWriterTest, RefusesWhatItMayNotReplace) {
  WriteHostFile(root_ / "LOCKED.KM", "protected");
  fs::permissions(root_ / "LOCKED.KM", fs::perms(0444));
  fs::create_directory(root_ / "DIR.KM");
  WholeFileWriter w(*files_);
  EXPECT_EQ(w.Open("locked.km"), FileError::AccessDenied);
  EXPECT_EQ(w.Open("dir.km"), FileError::AccessDenied);
  EXPECT_EQ(w.Open("nodir\\x.km"), FileError::NotFound);
  EXPECT_FALSE(w.isOpen());
  EXPECT_EQ(w.Commit(), FileError::DiskError);  // nothing to commit
  EXPECT_EQ(ReadHostFile(root_ / "LOCKED.KM"), "protected");
  EXPECT_EQ(Names(root_), (std::vector<std::string>{"DIR.KM", "LOCKED.KM"}));

  // A directory the user may not write to: nothing is created, the old file stays.
  fs::create_directory(root_ / "RO");
  WriteHostFile(root_ / "RO" / "P.KM", "old");
  fs::permissions(root_ / "RO", fs::perms(0555));
  int result = InChild([&] {
    // Root is not bound by the mode bits, so the child gives it up, the group first because after
    // setuid it may no longer change it.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 20;
    WholeFileWriter r(*files_);
    return r.Open("ro\\p.km") == FileError::AccessDenied ? 0 : 21;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Names(root_ / "RO"), std::vector<std::string>{"P.KM"});
}

TEST_F(WholeFileWriterTest, AReplacedLinkStaysALink) {
  fs::create_directory(root_ / "real");
  WriteHostFile(root_ / "real" / "P.KM", "old");
  fs::create_symlink(root_ / "real" / "P.KM", root_ / "LINK.KM");
  WholeFileWriter w(*files_);
  ASSERT_EQ(w.Open("link.km"), FileError::None);
  size_t n;
  EXPECT_EQ(w.Write(Bytes("new"), &n), FileError::None);
  EXPECT_EQ(w.Commit(), FileError::None);
  // Renaming a temporary file onto LINK.KM itself would have put a plain file in the link's place
  // and left real/P.KM old.
  EXPECT_TRUE(fs::is_symlink(root_ / "LINK.KM"));
  EXPECT_EQ(ReadHostFile(root_ / "real" / "P.KM"), "new");
  EXPECT_EQ(Names(root_ / "real"), std::vector<std::string>{"P.KM"});
}

}  // namespace
}  // namespace kalmir
