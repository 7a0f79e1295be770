/*
 * Exercises a DOS-style file layer against a real temporary directory tree on the host. A typical
 * test lays out host files, asks the fixture for a layer whose drive C is the start directory,
 * works through DOS names and handles, and then compares the returned codes with what the host
 * directory really holds. Drive roots come from a small map that stands in for the environment.
 * Checks that depend on host permissions run in a forked child without root rights, whose verdict
 * comes back as its exit status.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "host/dos_files.h"
#include "host_test_files.h"

namespace kalmir {
namespace {

namespace fs = std::filesystem;

using namespace kalmir::testing;

// Runs `f` as an unprivileged user, so that host permissions apply even when
// the tests run as root. Returns f's result (or 255 when that cannot be done).
int AsUnprivileged(const std::function<int()>& f) {
  // Without root the host already enforces permissions, so f runs in this process. In the forked
  // case, whatever f changes in memory is lost with the child, and only its return value gets
  // back.
  if (geteuid() != 0) return f();
  pid_t pid = fork();
  if (pid == 0) {
    // The group has to change first, because a process that has given up root through setuid may
    // no longer change its group.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(255);
    // _exit leaves without running the exit handlers and stream flushes inherited from the test
    // process. An exit status keeps only eight bits, so f must return small values, with 255
    // reserved for failure.
    _exit(f());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
}

// Gives every test its own tree. The drive root start_ lies inside base_, so that a test can put
// files beside the root and show that DOS names do not reach them.
class DosFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X characters, so this must be a writable array, and
    // base_ is taken from it only afterwards.
    char tmpl[] = "/tmp/kalmir-host-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    base_ = tmpl;
    // mkdtemp creates the directory with mode 0700. Unless it is opened up, the unprivileged child
    // could not even pass through it to start_.
    fs::permissions(base_, fs::perms(0755));
    start_ = base_ / "start";
    fs::create_directory(start_);
    // The child must be able to create and rename entries here. Setting the mode explicitly also
    // overrides whatever the umask removed at creation.
    fs::permissions(start_, fs::perms(0777));
  }
  void TearDown() override {
    // Give write permission back so that everything can be removed.
    for (auto& e : fs::recursive_directory_iterator(base_)) {
      // The iterator enters a directory only on its next step, so a directory locked by a test is
      // made accessible before the walk goes into it.
      if (e.is_directory()) fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add);
    }
    fs::remove_all(base_);
  }

  // A file layer started in start_, with extra drive roots from `env`.
  DosFiles& Files(std::map<std::string, std::string> env = {}) {
    // The map is captured by value, so the lookup stays usable after Files returns. A missing name
    // yields nullopt, which differs from a variable that is set to an empty string.
    EnvLookup lookup = [env](std::string_view name) -> std::optional<std::string> {
      auto it = env.find(std::string(name));
      if (it == env.end()) return std::nullopt;
      return it->second;
    };
    // A second call would destroy the earlier layer, and its open handles and current directories
    // would go with it.
    files_.emplace(start_.string(), lookup);
    return *files_;
  }

  // Makes a single Read of at most 4096 bytes and cuts the string to the count that came back,
  // which is enough for the short texts used here but would truncate a longer file.
  std::string ReadAll(DosFiles& f, std::string_view name) {
    FileHandle h;
    EXPECT_EQ(f.Open(name, OpenMode::Read, &h), FileError::None) << name;
    std::string s(4096, '\0');
    size_t got = 0;
    EXPECT_EQ(f.Read(h, {reinterpret_cast<uint8_t*>(s.data()), s.size()}, &got), FileError::None);
    f.Close(h);
    s.resize(got);
    return s;
  }

  fs::path base_, start_;
  // Optional because the layer can only be built once a test has named its drive roots.
  std::optional<DosFiles> files_;
};

TEST_F(DosFilesTest, DriveRootsFromTheEnvironment) {
  fs::create_directory(base_ / "floppy");
  fs::create_directory(start_ / "rel");
  // Drive A is given with a trailing slash to show that the stored root drops it, and drive B as a
  // relative path.
  DosFiles& f = Files({{"KALMIR_DRIVE_A", (base_ / "floppy").string() + "/"},
                       {"KALMIR_DRIVE_B", "rel"},
                       {"KALMIR_DRIVE_D", ""}});
  EXPECT_EQ(f.drives().root('A'), (base_ / "floppy").string());
  EXPECT_EQ(f.drives().root('b'), (start_ / "rel").string());  // relative to the start directory
  // No variable names C here, and it stands for the start directory.
  EXPECT_EQ(f.drives().root('C'), start_.string());
  EXPECT_EQ(f.drives().root('D'), start_.string());  // set but empty: not a root
  EXPECT_EQ(f.drives().currentDrive(), 'C');

  WriteHostFile(base_ / "floppy" / "DISK.TXT", "on a");
  EXPECT_EQ(ReadAll(f, "a:disk.txt"), "on a");
  FileHandle h;
  // DISK.TXT exists only in the floppy directory, so the same name under C: must fail. This shows
  // that the prefix picks the root.
  EXPECT_EQ(f.Open("C:DISK.TXT", OpenMode::Read, &h), FileError::NotFound);
  // Once A is selected, a name without a prefix resolves there. The letter is accepted in lower
  // case.
  f.drives().SelectDrive('a');
  EXPECT_EQ(ReadAll(f, "DISK.TXT"), "on a");
}

// Follows two things that must stay separate: which drive is current, and the directory each drive
// stands in. A change with a drive prefix moves that drive's directory but does not select the
// drive.
TEST_F(DosFilesTest, EachDriveKeepsItsCurrentDirectory) {
  fs::create_directories(start_ / "Sub" / "Deep");
  fs::create_directory(base_ / "a");
  fs::create_directory(base_ / "a" / "X");
  WriteHostFile(start_ / "Sub" / "IN.TXT", "in sub");
  DosFiles& f = Files({{"KALMIR_DRIVE_A", (base_ / "a").string()}});
  DriveTable& d = f.drives();
  EXPECT_EQ(d.CurrentDirectoryText(), "C:\\");

  EXPECT_EQ(d.ChangeDirectory("sub"), FileError::None);
  EXPECT_EQ(d.CurrentDirectoryText(), "C:\\Sub");  // the directory's own spelling
  EXPECT_EQ(ReadAll(f, "in.txt"), "in sub");       // relative names start there
  EXPECT_EQ(d.ChangeDirectory("DEEP"), FileError::None);
  EXPECT_EQ(d.CurrentDirectoryText(), "C:\\Sub\\Deep");
  EXPECT_EQ(ReadAll(f, "..\\IN.TXT"), "in sub");

  EXPECT_EQ(d.ChangeDirectory("A:\\x"), FileError::None);  // drive A's, not the current one's
  EXPECT_EQ(d.currentDrive(), 'C');
  EXPECT_EQ(d.CurrentDirectoryText('A'), "A:\\X");
  d.SelectDrive('A');
  EXPECT_EQ(d.CurrentDirectoryText(), "A:\\X");
  EXPECT_EQ(ReadAll(f, "C:..\\IN.TXT"), "in sub");  // C: still stands in Sub\Deep
  d.SelectDrive('c');
  EXPECT_EQ(d.CurrentDirectoryText(), "C:\\Sub\\Deep");

  // A failed change leaves the directory as it was.
  WriteHostFile(start_ / "FILE", "");
  EXPECT_EQ(d.ChangeDirectory("\\missing"), FileError::NotFound);
  // A plain file is refused with the same code as a missing directory. The check after these three
  // calls shows that C: still stands in Sub\Deep.
  EXPECT_EQ(d.ChangeDirectory("\\FILE"), FileError::NotFound);
  EXPECT_EQ(d.ChangeDirectory(""), FileError::NotFound);
  EXPECT_EQ(d.CurrentDirectoryText(), "C:\\Sub\\Deep");
  // A forward slash counts as a separator too, so this goes to the root of the current drive.
  EXPECT_EQ(d.ChangeDirectory("/"), FileError::None);
  EXPECT_EQ(d.CurrentDirectoryText(), "C:\\");
}

TEST_F(DosFilesTest, ParentDirectoryStopsAtTheRoot) {
  fs::create_directory(start_ / "SUB");
  WriteHostFile(start_ / "TOP.TXT", "top");
  WriteHostFile(base_ / "OUTSIDE.TXT", "outside");  // beside the root, never reachable
  DosFiles& f = Files();
  EXPECT_EQ(f.drives().ChangeDirectory("SUB"), FileError::None);
  // From SUB the first ".." reaches the root and the other two have no effect, so the name
  // resolves to TOP.TXT in start_ instead of climbing into base_.
  EXPECT_EQ(ReadAll(f, "..\\..\\..\\top.txt"), "top");
  EXPECT_EQ(ReadAll(f, "/../../TOP.TXT"), "top");
  FileHandle h;
  // The surplus ".." is dropped, which leaves OUTSIDE.TXT to be looked up in the root. No such
  // file is there, although one exists a level higher on the host.
  EXPECT_EQ(f.Open("..\\..\\OUTSIDE.TXT", OpenMode::Read, &h), FileError::NotFound);
  EXPECT_EQ(f.Open("\\...", OpenMode::Read, &h), FileError::NotFound);  // "..." less its dot
  EXPECT_EQ(f.drives().ChangeDirectory("..\\..\\.."), FileError::None);
  EXPECT_EQ(f.drives().CurrentDirectoryText(), "C:\\");
  // A file created through ".." lands inside the root.
  ASSERT_EQ(f.Create("..\\..\\NEW.TXT", &h), FileError::None);
  f.Close(h);
  EXPECT_TRUE(fs::exists(start_ / "NEW.TXT"));
  EXPECT_FALSE(fs::exists(base_ / "NEW.TXT"));
}

// The host may tell upper from lower case while DOS names do not, so the layer has to find the
// entry whose spelling differs only in case.
TEST_F(DosFilesTest, ExistingFilesAreFoundInAnyCase) {
  fs::create_directory(start_ / "Progs");
  WriteHostFile(start_ / "Progs" / "PROG.KM", "old program");
  DosFiles& f = Files();
  EXPECT_EQ(ReadAll(f, "progs\\prog.km"), "old program");
  EXPECT_EQ(ReadAll(f, "PROGS/Prog.Km"), "old program");
  EXPECT_EQ(ReadAll(f, "progs\\PROG.KM."), "old program");  // a trailing "." names the same file
  EXPECT_TRUE(f.FileExists("progs\\prog.KM"));
  EXPECT_FALSE(f.FileExists("progs"));  // a directory is not a file
  EXPECT_FALSE(f.FileExists("progs\\prog.kmd"));

  // Replacing through another spelling overwrites the file itself.
  FileHandle h;
  // Create must find PROG.KM and empty that file. Opening the name as typed would make a second
  // file on a case-sensitive host.
  ASSERT_EQ(f.Create("progs\\prog.km", &h), FileError::None);
  size_t n;
  EXPECT_EQ(f.Write(h, Bytes("new"), &n), FileError::None);
  f.Close(h);
  // A single entry under its old spelling shows that no twin was created.
  EXPECT_EQ(Names(start_ / "Progs"), std::vector<std::string>{"PROG.KM"});
  EXPECT_EQ(ReadHostFile(start_ / "Progs" / "PROG.KM"), "new");

  // A new file takes the name as written.
  ASSERT_EQ(f.Create("progs\\New.Km", &h), FileError::None);
  f.Close(h);
  EXPECT_EQ(Names(start_ / "Progs"), (std::vector<std::string>{"New.Km", "PROG.KM"}));
}

// Follows one file through its whole life: ten bytes written, a short read, a cut, a gap and a
// close. The expected positions build on each other, so the order of these calls matters.
TEST_F(DosFilesTest, HandleOperations) {
  DosFiles& f = Files();
  FileHandle h;
  ASSERT_EQ(f.Create("DATA.BIN", &h), FileError::None);
  EXPECT_EQ(h, DosFiles::kFirstHandle);
  size_t n;
  EXPECT_EQ(f.Write(h, Bytes("0123456789"), &n), FileError::None);
  EXPECT_EQ(n, 10u);
  uint64_t pos, size;
  EXPECT_EQ(f.Seek(h, 4, SeekFrom::Start, &pos), FileError::None);
  EXPECT_EQ(pos, 4u);
  EXPECT_EQ(f.Seek(h, 2, SeekFrom::Current, &pos), FileError::None);
  EXPECT_EQ(pos, 6u);
  uint8_t buf[8];
  size_t got;
  // The position is 6 of 10, so a request for 8 bytes delivers the 4 that are left and still
  // reports no error.
  EXPECT_EQ(f.Read(h, buf, &got), FileError::None);  // short at the end of the file
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), got), "6789");
  EXPECT_EQ(f.Tell(h, &pos), FileError::None);
  EXPECT_EQ(pos, 10u);
  // The offset counts from the end: 10 - 3 = 7, which is where the next write cuts the file.
  EXPECT_EQ(f.Seek(h, -3, SeekFrom::End, &pos), FileError::None);
  EXPECT_EQ(pos, 7u);
  EXPECT_EQ(f.Write(h, {}, &n), FileError::None);  // a zero-length write ends the file here
  EXPECT_EQ(f.Size(h, &size), FileError::None);
  EXPECT_EQ(size, 7u);
  EXPECT_EQ(f.Seek(h, 20, SeekFrom::Start, &pos), FileError::None);  // past the end ...
  EXPECT_EQ(f.Write(h, Bytes("X"), &n), FileError::None);            // ... the gap reads as zeros
  EXPECT_EQ(f.Seek(h, -1, SeekFrom::Current, &pos), FileError::None);
  // The seek before this one went back from 21 to 20. Going back 30 more would give -10, and a
  // position before the start of the file is refused.
  EXPECT_EQ(f.Seek(h, -30, SeekFrom::Current, &pos), FileError::DiskError);
  EXPECT_EQ(f.Close(h), FileError::None);
  // Seven digits remain after the cut, 13 zeros fill offsets 7 to 19, and X stands at offset 20,
  // making 21 bytes.
  EXPECT_EQ(ReadHostFile(start_ / "DATA.BIN"),
            std::string("0123456") + std::string(13, '\0') + "X");

  // A closed handle is refused; the lowest free handle is given out again.
  EXPECT_EQ(f.Read(h, buf, &got), FileError::DiskError);
  EXPECT_EQ(f.Close(h), FileError::DiskError);
  FileHandle a, b;
  ASSERT_EQ(f.Open("data.bin", OpenMode::Read, &a), FileError::None);
  ASSERT_EQ(f.Open("data.bin", OpenMode::ReadWrite, &b), FileError::None);
  EXPECT_EQ(b, a + 1);
  // Frees the lower of the two handles while b stays open, so the next Open has to fill the gap
  // instead of counting on from b.
  f.Close(a);
  ASSERT_EQ(f.Open("data.bin", OpenMode::Read, &h), FileError::None);
  EXPECT_EQ(h, a);
  EXPECT_EQ(f.Write(h, Bytes("no"), &n), FileError::DiskError);  // opened for reading only
  // Handles b and h are both still open at this point, and CloseAll releases them without being
  // told their numbers.
  f.CloseAll();
  EXPECT_FALSE(f.isOpen(b));
}

TEST_F(DosFilesTest, TheHandleTableFills) {
  // One file is enough, because it can be opened many times at once and each Open takes a handle
  // of its own.
  WriteHostFile(start_ / "F", "");
  DosFiles& f = Files();
  std::vector<FileHandle> hs;
  FileHandle h;
  while (f.Open("F", OpenMode::Read, &h) == FileError::None) hs.push_back(h);
  EXPECT_EQ(hs.size(), size_t(DosFiles::kHandleCount));
  // The refused Open that ended the loop also stored kNoHandle, so h does not keep the last valid
  // handle.
  EXPECT_EQ(h, kNoHandle);
  // With the table full, this leaves exactly one free handle, and the next Open must return that
  // one.
  f.Close(hs[3]);
  EXPECT_EQ(f.Open("F", OpenMode::Read, &h), FileError::None);
  EXPECT_EQ(h, hs[3]);
}

TEST_F(DosFilesTest, ErrorMapping) {
  fs::create_directory(start_ / "DIR");
  WriteHostFile(start_ / "FILE.TXT", "x");
  // Making /dev a drive root brings the host's device files within reach of DOS names, among them
  // one that is always full.
  DosFiles& f = Files({{"KALMIR_DRIVE_N", "/dev"}});
  FileHandle h;
  auto read = [&](const char* n) { return f.Open(n, OpenMode::Read, &h); };
  auto create = [&](const char* n) { return f.Create(n, &h); };
  using E = FileError;
  // Each operation is kept as a closure and runs later in the loop, all on the same tree. A
  // directory gives NotAFile when opened for reading but AccessDenied when opened for writing or
  // created over. Open expands no wildcards, so "*.TXT" is not found although FILE.TXT would
  // match.
  struct { const char* what; std::function<FileError()> op; FileError want; } cases[] = {
      {"missing file", [&] { return read("MISSING.TXT"); }, E::NotFound},
      {"missing dir", [&] { return read("NODIR\\X.TXT"); }, E::NotFound},
      {"create in missing dir", [&] { return create("NODIR\\X.TXT"); }, E::NotFound},
      {"file as dir", [&] { return read("FILE.TXT\\X"); }, E::NotFound},
      {"a pattern", [&] { return read("*.TXT"); }, E::NotFound},
      {"dir for reading", [&] { return read("DIR"); }, E::NotAFile},
      {"dir for writing", [&] { return f.Open("dir", OpenMode::ReadWrite, &h); }, E::AccessDenied},
      {"create over a dir", [&] { return create("DIR"); }, E::AccessDenied},
      {"create the root", [&] { return create("C:\\"); }, E::AccessDenied},
      {"delete a dir", [&] { return f.Delete("DIR"); }, E::AccessDenied},
      {"delete missing", [&] { return f.Delete("MISSING.TXT"); }, E::NotFound},
  };
  for (auto& c : cases) EXPECT_EQ(c.op(), c.want) << c.what;
  // None of the refused calls may have created or removed an entry.
  EXPECT_EQ(Names(start_), (std::vector<std::string>{"DIR", "FILE.TXT"}));

  // A full device: the write is refused as DiskFull and says how much went out.
  ASSERT_EQ(f.Open("N:full", OpenMode::Write, &h), FileError::None);
  // Starts at a value that cannot be right, so the zero expected below must have been stored by
  // Write itself.
  size_t n = 99;
  EXPECT_EQ(f.Write(h, Bytes("data"), &n), FileError::DiskFull);
  EXPECT_EQ(n, 0u);
  f.Close(h);

  // The error numbers are checked directly, because conditions such as an I/O error or an exceeded
  // quota are hard to bring about in a test.
  struct { int err; FileError want; } errnos[] = {
      {ENOENT, FileError::NotFound},     {ENOTDIR, FileError::NotFound},
      {ENOSPC, FileError::DiskFull},     {EDQUOT, FileError::DiskFull},
      {EFBIG, FileError::DiskFull},      {EACCES, FileError::AccessDenied},
      {EPERM, FileError::AccessDenied},  {EROFS, FileError::AccessDenied},
      {EISDIR, FileError::AccessDenied}, {EIO, FileError::DiskError},
      {EMFILE, FileError::DiskError},    {ELOOP, FileError::DiskError},
  };
  for (auto& c : errnos) EXPECT_EQ(FileErrorFromErrno(c.err), c.want) << c.err;
}

// A FIFO would make open() wait for a writer: it, a device and a directory
// are refused at once when a file is opened for reading.
TEST_F(DosFilesTest, OnlyRegularFilesOpenForReading) {
  ASSERT_EQ(mkfifo((start_ / "PIPE.KM").c_str(), 0644), 0);
  fs::create_directory(start_ / "D.KM");
  DosFiles& f = Files({{"KALMIR_DRIVE_N", "/dev"}});
  FileHandle h;
  // Covers a FIFO found under another spelling, a directory, and two character devices.
  for (const char* name : {"pipe.km", "D.KM", "N:null", "N:zero"}) {
    EXPECT_EQ(f.Open(name, OpenMode::Read, &h), FileError::NotAFile) << name;
    EXPECT_EQ(h, kNoHandle) << name;
  }
  // The check must not get in the way of ordinary files: this one opens, and all of its 10 bytes
  // arrive in the 16-byte buffer.
  WriteHostFile(start_ / "P.KM", "10 print 1");
  ASSERT_EQ(f.Open("p.km", OpenMode::Read, &h), FileError::None);
  uint8_t buf[16];
  size_t got = 0;
  EXPECT_EQ(f.Read(h, buf, &got), FileError::None);  // reads wait again as usual
  EXPECT_EQ(got, 10u);
  f.Close(h);
}

// Opened for writing, or created over, a FIFO is refused at once too: its
// reads wait for a writer, its writes for a reader (a device still opens).
TEST_F(DosFilesTest, AFifoDoesNotOpenForWriting) {
  ASSERT_EQ(mkfifo((start_ / "PIPE.DAT").c_str(), 0644), 0);
  DosFiles& f = Files({{"KALMIR_DRIVE_N", "/dev"}});
  FileHandle h;
  // Linux opens a FIFO for both reading and writing without waiting, so here the refusal has to
  // come from the kind of file and not from a failed open.
  EXPECT_EQ(f.Open("pipe.dat", OpenMode::ReadWrite, &h), FileError::NotAFile);
  EXPECT_EQ(f.Open("pipe.dat", OpenMode::Write, &h), FileError::NotAFile);
  EXPECT_EQ(f.Create("pipe.dat", &h), FileError::NotAFile);
  EXPECT_EQ(h, kNoHandle);
  // A device is refused for reading but accepted for writing, and the null device takes all 4
  // bytes.
  ASSERT_EQ(f.Open("N:null", OpenMode::Write, &h), FileError::None);
  size_t n = 0;
  EXPECT_EQ(f.Write(h, Bytes("data"), &n), FileError::None);
  EXPECT_EQ(n, 4u);
  f.Close(h);
}

TEST_F(DosFilesTest, ReadOnlyDirectory) {
  fs::create_directory(start_ / "LOCKED");
  WriteHostFile(start_ / "LOCKED" / "OLD.TXT", "kept");
  // Without write permission on the directory no entry can be added, removed or renamed, whatever
  // the mode of the files in it.
  fs::permissions(start_ / "LOCKED", fs::perms(0555));
  DosFiles& f = Files();
  // Expectations that fail in a forked child would not reach the test's result, so each step
  // returns its own number, and the number reported tells which one went wrong.
  int result = AsUnprivileged([&] {
    FileHandle h;
    if (f.Create("locked\\NEW.TXT", &h) != FileError::AccessDenied) return 1;
    if (f.Delete("locked\\old.txt") != FileError::AccessDenied) return 2;
    if (f.Rename("locked\\old.txt", "locked\\x.txt") != FileError::AccessDenied) return 3;
    // Reading needs no write permission on the directory, so the old file still opens.
    if (f.Open("locked\\old.txt", OpenMode::Read, &h) != FileError::None) return 4;
    return 0;
  });
  EXPECT_EQ(result, 0);
  // The child worked on the same host directory, so its effects, or their absence, can be checked
  // from here.
  EXPECT_EQ(Names(start_ / "LOCKED"), std::vector<std::string>{"OLD.TXT"});
}

TEST_F(DosFilesTest, ReadOnlyAttribute) {
  WriteHostFile(start_ / "PROG.KM", "program");
  fs::create_directory(start_ / "DIR");
  DosFiles& f = Files();
  uint8_t attr = 0;
  // An ordinary writable file shows only the archive attribute.
  EXPECT_EQ(f.GetAttributes("prog.km", &attr), FileError::None);
  EXPECT_EQ(attr, kAttrArchive);
  EXPECT_EQ(f.SetAttributes("prog.km", attr | kAttrReadOnly), FileError::None);
  EXPECT_EQ(f.GetAttributes("PROG.KM", &attr), FileError::None);
  EXPECT_EQ(attr, kAttrArchive | kAttrReadOnly);
  // The read-only attribute is kept in the host's permission bits: setting it removes the owner's
  // write permission.
  EXPECT_EQ(fs::status(start_ / "PROG.KM").permissions() & fs::perms::owner_write, fs::perms::none);

  // Write protection holds for every user, as DOS keeps it.
  FileHandle h;
  // Root could write to this file despite its mode, so the layer has to check the write bit itself
  // before it opens.
  EXPECT_EQ(f.Open("prog.km", OpenMode::ReadWrite, &h), FileError::AccessDenied);
  EXPECT_EQ(f.Open("prog.km", OpenMode::Write, &h), FileError::AccessDenied);
  EXPECT_EQ(f.Create("prog.km", &h), FileError::AccessDenied);
  // On a POSIX host, deleting depends on the directory's permissions and not on the file's, so
  // this refusal too must come from the layer.
  EXPECT_EQ(f.Delete("prog.km"), FileError::AccessDenied);
  EXPECT_EQ(ReadAll(f, "prog.km"), "program");

  // Leaving out the read-only bit makes the file writable again, and the Delete below depends on
  // that.
  EXPECT_EQ(f.SetAttributes("prog.km", kAttrArchive), FileError::None);
  EXPECT_EQ(f.GetAttributes("prog.km", &attr), FileError::None);
  EXPECT_EQ(attr, kAttrArchive);
  EXPECT_EQ(f.Delete("prog.km"), FileError::None);
  EXPECT_FALSE(fs::exists(start_ / "PROG.KM"));

  EXPECT_EQ(f.GetAttributes("dir", &attr), FileError::None);
  EXPECT_EQ(attr, kAttrDirectory);
  // Attributes cannot be set on a directory, although they can be read.
  EXPECT_EQ(f.SetAttributes("dir", kAttrReadOnly), FileError::AccessDenied);
  EXPECT_EQ(f.GetAttributes("prog.km", &attr), FileError::NotFound);
  EXPECT_EQ(f.SetAttributes("prog.km", 0), FileError::NotFound);
}

// The kind and the permission bits an open checks come from the lookup of
// the name: they hold for the exact spelling and for one found by a scan.
TEST_F(DosFilesTest, KindAndWriteProtectionHoldUnderEverySpelling) {
  WriteHostFile(start_ / "LOCKED.TXT", "kept");
  // The protection is set on the host directly, without SetAttributes, and must count all the
  // same.
  fs::permissions(start_ / "LOCKED.TXT", fs::perms(0444));
  fs::create_directory(start_ / "SUB.DIR");
  DosFiles& f = Files();
  // The first spelling matches the host entry exactly, the second only when case is ignored.
  for (const char* name : {"LOCKED.TXT", "locked.txt"}) {
    FileHandle h = kNoHandle;
    EXPECT_EQ(f.Open(name, OpenMode::ReadWrite, &h), FileError::AccessDenied) << name;
    EXPECT_EQ(f.Open(name, OpenMode::Write, &h), FileError::AccessDenied) << name;
    EXPECT_EQ(f.Create(name, &h), FileError::AccessDenied) << name;
    EXPECT_EQ(f.Delete(name), FileError::AccessDenied) << name;
    EXPECT_EQ(ReadAll(f, name), "kept") << name;
  }
  for (const char* name : {"SUB.DIR", "sub.dir"}) {
    FileHandle h = kNoHandle;
    EXPECT_EQ(f.Open(name, OpenMode::Read, &h), FileError::NotAFile) << name;
    EXPECT_EQ(f.Open(name, OpenMode::ReadWrite, &h), FileError::AccessDenied) << name;
  }
  // The same layer is still in use, so a successful open now shows that the mode is looked up
  // afresh and not remembered from the refusals above.
  fs::permissions(start_ / "LOCKED.TXT", fs::perms(0644));
  FileHandle h = kNoHandle;
  ASSERT_EQ(f.Open("locked.txt", OpenMode::ReadWrite, &h), FileError::None);
  f.Close(h);
}

TEST_F(DosFilesTest, Rename) {
  WriteHostFile(start_ / "PROG.KM", "p");
  WriteHostFile(start_ / "OTHER.KM", "o");
  fs::create_directory(start_ / "SUB");
  fs::create_directory(base_ / "b");
  DosFiles& f = Files({{"KALMIR_DRIVE_B", (base_ / "b").string()}});
  EXPECT_EQ(f.Rename("prog.km", "New.Km"), FileError::None);
  EXPECT_EQ(ReadHostFile(start_ / "New.Km"), "p");
  // The existing file is spelled OTHER.KM. The target must be looked up without regard to case, or
  // a case-sensitive host would end up with both names.
  EXPECT_EQ(f.Rename("NEW.KM", "other.km"), FileError::AccessDenied);  // the target exists
  EXPECT_EQ(f.Rename("missing.km", "x.km"), FileError::NotFound);
  EXPECT_EQ(f.Rename("new.km", "nodir\\x.km"), FileError::NotFound);
  // Both directories lie in the same host tree, so the refusal follows from the different drive
  // letters.
  EXPECT_EQ(f.Rename("new.km", "B:x.km"), FileError::DiskError);        // not the same drive
  EXPECT_EQ(f.Rename("new.km", "sub\\Moved.km"), FileError::None);     // moved within the drive
  EXPECT_EQ(Names(start_ / "SUB"), std::vector<std::string>{"Moved.km"});
  // Ignoring case, the target name finds the source file itself. That must not count as an
  // existing target, or the case of a name could never be changed.
  EXPECT_EQ(f.Rename("SUB\\MOVED.KM", "sub\\MOVED.KM"), FileError::None);  // only the case
  EXPECT_EQ(Names(start_ / "SUB"), std::vector<std::string>{"MOVED.KM"});
  EXPECT_EQ(Names(start_), (std::vector<std::string>{"OTHER.KM", "SUB"}));
}

// RenameTest reports whether a file could be renamed, and must leave its name, spelling and
// contents as they were.
TEST_F(DosFilesTest, RenameTestLeavesTheFileInPlace) {
  WriteHostFile(start_ / "Log.Txt", "log");
  DosFiles& f = Files();
  EXPECT_EQ(f.RenameTest("LOG.TXT"), FileError::None);
  EXPECT_EQ(Names(start_), std::vector<std::string>{"Log.Txt"});
  EXPECT_EQ(ReadHostFile(start_ / "Log.Txt"), "log");
  EXPECT_EQ(f.RenameTest("NEW.TXT"), FileError::NotFound);
  // The scratch name is the process's own: a file of any fixed name is not
  // in the way, and nothing is left behind.
  WriteHostFile(start_ / "kmdummy.$$$", "someone's");
  EXPECT_EQ(f.RenameTest("log.txt"), FileError::None);
  EXPECT_EQ(ReadHostFile(start_ / "kmdummy.$$$"), "someone's");
  EXPECT_EQ(ReadHostFile(start_ / "Log.Txt"), "log");
  EXPECT_EQ(Names(start_), (std::vector<std::string>{"Log.Txt", "kmdummy.$$$"}));
  // In a directory that cannot be written the test fails, and the file stays.
  fs::create_directory(start_ / "LOCKED");
  WriteHostFile(start_ / "LOCKED" / "OLD.TXT", "kept");
  fs::permissions(start_ / "LOCKED", fs::perms(0555));
  // The error code travels through the child's exit status, so both sides are compared as int.
  EXPECT_EQ(AsUnprivileged([&] { return int(f.RenameTest("locked\\old.txt")); }),
            int(FileError::AccessDenied));
  EXPECT_EQ(Names(start_ / "LOCKED"), std::vector<std::string>{"OLD.TXT"});
}

// Where no hard link can be made (here: protected hard links forbid linking
// another user's file that one may not write), the file is renamed to the
// scratch name and back, and nothing is left behind.
TEST_F(DosFilesTest, RenameTestWithoutHardLinksRenamesBack) {
  WriteHostFile(start_ / "THEIRS.TXT", "theirs");
  // When the tests run as root, the child's user neither owns this file nor may write to it. Run
  // by an ordinary user, the call is made as the owner and must give the same result.
  fs::permissions(start_ / "THEIRS.TXT", fs::perms(0644));
  DosFiles& f = Files();
  EXPECT_EQ(AsUnprivileged([&] { return int(f.RenameTest("theirs.txt")); }), int(FileError::None));
  EXPECT_EQ(Names(start_), std::vector<std::string>{"THEIRS.TXT"});
  EXPECT_EQ(ReadHostFile(start_ / "THEIRS.TXT"), "theirs");
}

// Adds a fixed set of files to the tree: mixed case, a name without an extension, a dot file, a
// read-only file and a subdirectory with one file in it.
class FindTest : public DosFilesTest {
 protected:
  void SetUp() override {
    // Must come first, since it creates start_, where the files below go.
    DosFilesTest::SetUp();
    WriteHostFile(start_ / "PROG.KM", "12345");
    WriteHostFile(start_ / "b.km", "");
    WriteHostFile(start_ / "Data.KMD", "QS");
    WriteHostFile(start_ / "README", "r");
    WriteHostFile(start_ / ".hidden", "");
    fs::create_directory(start_ / "Sub");
    WriteHostFile(start_ / "Sub" / "IN.KM", "");
    fs::permissions(start_ / "b.km", fs::perms(0444));
  }

  // Collects names until the search returns anything but None, so an empty list can mean no match
  // or an error. The state carries the search from FindFirst to each FindNext.
  std::vector<std::string> Find(DosFiles& f, std::string_view pattern, uint8_t mask) {
    std::vector<std::string> names;
    FindState state;
    DirEntry e;
    for (FileError r = f.FindFirst(pattern, mask, &state, &e); r == FileError::None;
         r = f.FindNext(&state, &e)) {
      names.push_back(e.name);
    }
    return names;
  }
};

TEST_F(FindTest, PatternsAndAttributeMask) {
  DosFiles& f = Files();
  using V = std::vector<std::string>;
  // The expected lists are in order without regard to case, so b.km comes before Data.KMD. With
  // "*.*", mask 0x10 adds Sub and 0x17 also adds .hidden. "*" has no extension field, so it finds
  // README and Sub but not PROG.KM.
  struct { const char* pattern; uint8_t mask; V names; } cases[] = {
      {"*.km", 0x00, V{"b.km", "PROG.KM"}},  // read-only files are never filtered
      {"*.*", 0x00, V{"b.km", "Data.KMD", "PROG.KM", "README"}},
      {"*.*", 0x10, V{"b.km", "Data.KMD", "PROG.KM", "README", "Sub"}},
      {"*.*", 0x17, V{".hidden", "b.km", "Data.KMD", "PROG.KM", "README", "Sub"}},
      {"*", 0x16, V{"README", "Sub"}},
      {"readme.", 0x16, V{"README"}},
      {"prog.", 0x16, V{}},
      {"P?OG.K*", 0x16, V{"PROG.KM"}},
      {"?.KM", 0x16, V{"b.km"}},
      {"sub\\*.*", 0x17, V{".", "..", "IN.KM"}},  // a subdirectory holds "." and ".."
      {"SUB\\*.KM", 0x00, V{"IN.KM"}},
      {"\\*.KMD", 0x00, V{"Data.KMD"}},
  };
  for (auto& c : cases) EXPECT_EQ(Find(f, c.pattern, c.mask), c.names) << c.pattern;

  FindState state;
  DirEntry e;
  ASSERT_EQ(f.FindFirst("prog.km", 0x17, &state, &e), FileError::None);
  EXPECT_EQ(e.size, 5u);
  EXPECT_EQ(e.attributes, kAttrArchive);
  ASSERT_EQ(f.FindFirst("B.KM", 0x17, &state, &e), FileError::None);
  EXPECT_EQ(e.attributes, kAttrArchive | kAttrReadOnly);
  ASSERT_EQ(f.FindFirst("sub", 0x17, &state, &e), FileError::None);
  EXPECT_EQ(e.attributes, kAttrDirectory);
  // The pattern "sub" names a single entry, so the search is used up after the first result.
  EXPECT_EQ(f.FindNext(&state, &e), FileError::NoMoreFiles);

  // An existing directory without a match ends the search with NoMoreFiles, while a missing
  // directory is NotFound. So is a pattern in the directory part, even though Sub would fit "S*".
  EXPECT_EQ(f.FindFirst("*.XYZ", 0x17, &state, &e), FileError::NoMoreFiles);
  EXPECT_EQ(f.FindFirst("NODIR\\*.*", 0x17, &state, &e), FileError::NotFound);
  EXPECT_EQ(f.FindFirst("S*\\*.*", 0x17, &state, &e), FileError::NotFound);
  EXPECT_TRUE(f.AnyMatch("*.KMD", 0x16));
  EXPECT_FALSE(f.AnyMatch("*.KMB", 0x16));
  EXPECT_FALSE(f.AnyMatch("sub", 0x00));  // directories only with their bit
  EXPECT_TRUE(f.AnyMatch("sub", 0x16));
}

TEST_F(DosFilesTest, FreeSpace) {
  fs::create_directory(base_ / "other");
  // Q points to a directory that does not exist, which comes to light only when its free space is
  // asked for.
  DosFiles& f = Files({{"KALMIR_DRIVE_Q", (base_ / "nowhere").string()},
                       {"KALMIR_DRIVE_R", (base_ / "other").string()}});
  uint64_t bytes = 0;
  // Drive 0 stands for the current drive, which is C here, so the result is held against the file
  // system of start_.
  ASSERT_EQ(f.FreeSpace(0, &bytes), FileError::None);
  struct statvfs vfs;
  ASSERT_EQ(statvfs(start_.c_str(), &vfs), 0);
  EXPECT_GT(bytes, 0u);
  // Other processes may write at the same time, so the exact number cannot be predicted. It must
  // only lie above zero and within the total size.
  EXPECT_LE(bytes, uint64_t(vfs.f_blocks) * vfs.f_frsize);
  EXPECT_EQ(f.FreeSpace('R', &bytes), FileError::None);
  EXPECT_EQ(f.FreeSpace('q', &bytes), FileError::NotFound);
}

}  // namespace
}  // namespace kalmir
