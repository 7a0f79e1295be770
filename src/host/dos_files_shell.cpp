// `doscmd`: a command line run by the host shell in the current directory.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "host/dos_files.h"

extern char** environ;

namespace kalmir {

namespace {

// While the child runs, Ctrl-C and Ctrl-\ at the terminal are its own: the
// interpreter ignores them, as a shell's system() does, and takes its own
// handlers back afterwards.
class IgnoreTerminalSignals {
 public:
  IgnoreTerminalSignals() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &int_);
    sigaction(SIGQUIT, &ignore, &quit_);
  }
  ~IgnoreTerminalSignals() {
    sigaction(SIGINT, &int_, nullptr);
    sigaction(SIGQUIT, &quit_, nullptr);
  }

 private:
  struct sigaction int_ {}, quit_ {};
};

std::string InteractiveShell() {
  const char* shell = std::getenv("SHELL");
  return shell != nullptr && *shell != '\0' ? shell : "/bin/sh";
}

}  // namespace

FileError DosFiles::RunShell(std::string_view command, bool shareInput) {
  if (!commandsAllowed_) return FileError::DiskError;
  std::string directory = drives_.CurrentHostDirectory();
  std::string line(command);
  std::string shell = command.empty() ? InteractiveShell() : "/bin/sh";
  std::string dashC = "-c";
  char* argv[] = {shell.data(), command.empty() ? nullptr : dashC.data(),
                  command.empty() ? nullptr : line.data(), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attr);
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  if (!shareInput) posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  sigset_t defaults, none;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  sigaddset(&defaults, SIGTSTP);
  sigaddset(&defaults, SIGPIPE);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  FileError result = FileError::None;
  {
    IgnoreTerminalSignals quiet;
    pid_t child = 0;
    if (posix_spawn(&child, shell.c_str(), &actions, &attr, argv, environ) != 0) {
      result = FileError::DiskError;
    } else {
      int status = 0;
      while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
    }
  }
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  ++writeGeneration_;   // the command may have changed any file
  return result;
}

}  // namespace kalmir
