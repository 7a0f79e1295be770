#include "fuzz_session.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <type_traits>
#include <utility>

#include "core/control.h"
#include "core/dispatch_tables.h"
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
// The statement loop dispatches every statement through I.tables. The
// session runs with a copy of the built-in tables whose statement slots
// count down a budget before they call the built-in handler, so a program
// that loops forever is left as `system` leaves. The handlers are plain
// function pointers, so the budget of the session being run is reached
// through one pointer; sessions never nest.

struct Budget {
  const DispatchTables* builtin = nullptr;
  long left = 0;
  bool spent = false;
};
Budget* gBudget = nullptr;

template <size_t K>
void CountedStatement(Interp& I) {
  if (--gBudget->left < 0) {
    gBudget->spent = true;
    throw LeaveInterpreter{0};
  }
  gBudget->builtin->statement[K](I);
}

template <size_t... K>
DispatchTables MakeCountedTables(std::index_sequence<K...>) {
  DispatchTables t = BuiltinTables();
  ((t.statement[K] = CountedStatement<K>), ...);
  return t;
}

const DispatchTables& CountedTables() {
  constexpr size_t kSlots = std::extent_v<decltype(DispatchTables::statement)>;
  static const DispatchTables tables = MakeCountedTables(std::make_index_sequence<kSlots>());
  return tables;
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

SessionResult RunFuzzSession(std::span<const uint8_t> keys, const std::vector<RootFile>& files,
                             long statementBudget) {
  fs::path root = Scratch().EmptyRoot();
  for (const RootFile& f : files) WriteFile(root / f.name, f.bytes);

  const bool echo = std::getenv("KALMIR_FUZZ_ECHO") != nullptr;
  int outFd = echo ? 2 : ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  struct FdGuard {
    int fd;
    bool own;
    ~FdGuard() {
      if (own && fd >= 0) ::close(fd);
    }
  } guard{outFd, !echo};

  Budget budget{&BuiltinTables(), statementBudget, false};
  struct BudgetScope {
    Budget* previous = gBudget;
    explicit BudgetScope(Budget* b) { gBudget = b; }
    ~BudgetScope() { gBudget = previous; }
  } scope(&budget);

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
    setup.onStarted = [](Interp& I) { I.tables = &CountedTables(); };
    result.status = RunSession(setup);
  }
  result.budgetSpent = budget.spent;
  return result;
}

}  // namespace kalmir::fuzz
