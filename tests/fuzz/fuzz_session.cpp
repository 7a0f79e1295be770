#include "fuzz_session.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "core/control.h"
#include "core/start.h"
#include "host/batch_console.h"
#include "host/memory.h"
#include "value/interp.h"

namespace kalmir::fuzz {

namespace {

namespace fs = std::filesystem;

// The batch keyboard over bytes in memory. The decoding of bytes into keys
// is the batch back end's own (LF, CR and CR LF are Enter, a 0 byte and the
// next one an extended key), so an input replays the same way through
// `kalmir < input`.
class MemoryKeyboard : public BatchConsole {
 public:
  MemoryKeyboard(std::span<const uint8_t> keys, int outFd) : BatchConsole(-1, outFd), keys_(keys) {}

 protected:
  bool Fill() override {
    if (ended_ || keys_.empty()) {
      ended_ = true;
      return false;
    }
    out_.Flush();
    size_t n = std::min(keys_.size(), sizeof in_);
    std::memcpy(in_, keys_.data(), n);
    keys_ = keys_.subspan(n);
    inPos_ = 0;
    inEnd_ = n;
    return true;
  }

 private:
  std::span<const uint8_t> keys_;
};

// ---- The statement budget ----------------------------------------------------------
//
// The statement loop counts the statements it dispatches, decoded or plain,
// against the interpreter's statement budget; when it is spent the session
// is left as `system` leaves it, so a program that loops forever ends.

bool* gBudgetSpent = nullptr;   // the session being run (sessions never nest)

void LeaveAtSpentBudget(Interp&) {
  if (gBudgetSpent) *gBudgetSpent = true;
  throw LeaveInterpreter{0};
}

// ---- The file root -------------------------------------------------------------------

// A directory of this process below the temporary directory, the root of
// every session: emptied before each one (creating and removing a directory
// per session costs more than the session itself on some file systems).
// Removed when the process ends normally.
class ScratchArea {
 public:
  ScratchArea() {
    base_ = fs::temp_directory_path() / ("kalmir-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(base_ / "root");
  }
  ~ScratchArea() { Remove(base_); }
  const fs::path& Base() const { return base_; }

  fs::path EmptyRoot() {
    fs::path root = base_ / "root";
    std::error_code ec;
    for (auto it = fs::directory_iterator(root, ec); !ec && it != fs::end(it); it.increment(ec))
      Remove(it->path());
    if (!fs::is_directory(root, ec)) {   // a program cannot remove it, but be sure
      Remove(root);
      fs::create_directories(root);
    }
    return root;
  }

 private:
  // A program may have made files or directories read-only; they go all
  // the same.
  static void Remove(const fs::path& p) {
    std::error_code ec;
    fs::remove_all(p, ec);
    if (!ec) return;
    for (auto it = fs::recursive_directory_iterator(p, ec); !ec && it != fs::end(it);
         it.increment(ec))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::permissions(p, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(p, ec);
  }

  fs::path base_;
};

// One memory for every session: mapping a fresh megabyte for each costs
// more than most sessions.
Memory& SessionMemory() {
  static Memory mem;
  return mem;
}

ScratchArea& Scratch() {
  static ScratchArea area;
  return area;
}

void WriteFile(const fs::path& path, std::span<const uint8_t> bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

}  // namespace

// A clock for runs that must be alike: it starts at the same instant and
// moves a millisecond at every reading (and by what is slept).
class SteppingClock final : public TimeSource {
 public:
  LocalInstant Now() override {
    nanos_ += 1000000;
    return {int64_t(1700000000 + nanos_ / 1000000000), uint32_t(nanos_ % 1000000000)};
  }
  void Sleep(uint64_t nanoseconds) override { nanos_ += nanoseconds; }

 private:
  uint64_t nanos_ = 0;
};

bool PlainFromEnvironment() {
  const char* plain = std::getenv("KALMIR_PLAIN");   // the test suite replays both ways
  return plain != nullptr && *plain != 0 && std::strcmp(plain, "0") != 0;
}

std::string ReadAll(int fd) {
  std::string out;
  ::lseek(fd, 0, SEEK_SET);
  char buf[4096];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) out.append(buf, size_t(n));
  return out;
}

SessionResult RunFuzzSession(std::span<const uint8_t> keys, const std::vector<RootFile>& files,
                             long statementBudget, const SessionOptions& options) {
  fs::path root = Scratch().EmptyRoot();
  for (const RootFile& f : files) WriteFile(root / f.name, f.bytes);

  const bool echo = std::getenv("KALMIR_FUZZ_ECHO") != nullptr && !options.output;
  int outFd = echo            ? 2
              : options.output ? ::open((Scratch().Base() / "screen").c_str(),
                                        O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600)
                               : ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  struct FdGuard {
    int fd;
    bool own;
    ~FdGuard() {
      if (own && fd >= 0) ::close(fd);
    }
  } guard{outFd, !echo};

  bool spent = false;
  struct BudgetScope {
    bool* previous = gBudgetSpent;
    explicit BudgetScope(bool* b) { gBudgetSpent = b; }
    ~BudgetScope() { gBudgetSpent = previous; }
  } scope(&spent);

  SessionResult result;
  {
    MemoryKeyboard keyboard(keys, outFd);
    SessionSetup setup;
    setup.backend = &keyboard;
    setup.memory = &SessionMemory();
    setup.printerTarget = (root / "kalmir.prn").string();
    setup.startDirectory = root.string();
    setup.environment = [](std::string_view) -> std::optional<std::string> { return std::nullopt; };
    setup.ownDirectory = KALMIR_BINARY_DIR;   // the build tree holds the constants file
    setup.emsPages = 64;                       // 1 MB: a large dim ema( stays quick
    setup.runCommands = false;                 // random input must not reach the host shell
    setup.plain = options.plain < 0 ? PlainFromEnvironment() : options.plain != 0;
    SteppingClock clock;
    if (options.fixedClock) setup.timeSource = &clock;
    setup.onStarted = [statementBudget](Interp& I) {
      I.statementBudget = statementBudget;
      I.budgetSpent = LeaveAtSpentBudget;
    };
    result.status = RunSession(setup);
  }
  result.budgetSpent = spent;
  if (options.output) *options.output = ReadAll(outFd);
  return result;
}

}  // namespace kalmir::fuzz
