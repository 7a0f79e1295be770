#include "host/terminal_signals.h"

#include "host/fd_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

namespace kalmir {

namespace {

// Everything the handlers use is plain static data: they may run at any
// moment, also in the middle of a crash.
constexpr size_t kSequenceBytes = 256;
volatile std::sig_atomic_t gArmed = 0;
int gFd = -1;
termios gOriginal;
termios gRaw;
char gLeave[kSequenceBytes];
size_t gLeaveLength = 0;
char gEnter[kSequenceBytes];
size_t gEnterLength = 0;
int gEventPipe[2] = {-1, -1};
volatile std::sig_atomic_t gResized = 0;
volatile std::sig_atomic_t gContinued = 0;

void Notify() {
  if (gEventPipe[1] >= 0) {
    char c = 1;
    [[maybe_unused]] ssize_t w = ::write(gEventPipe[1], &c, 1);
  }
}

void EnterAgain() {
  if (!gArmed) return;
  ::tcsetattr(gFd, TCSADRAIN, &gRaw);
  WriteFully(gFd, gEnter, gEnterLength);
}

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT,
                                 SIGSYS, SIGTERM, SIGHUP, SIGQUIT};
struct sigaction gPrevious[NSIG];

// After the terminal is restored the signal goes on as it would have gone
// without us: to the handler that was there before (a sanitizer's report)
// or to its default action. A fault of the program itself happens again
// when the handler returns; a signal sent from outside is raised again.
extern "C" void OnFatalSignal(int sig, siginfo_t* info, void*) {
  int saved = errno;
  RestoreTerminalNow();
  sigaction(sig, &gPrevious[sig], nullptr);
  bool fault = (sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL) &&
               info != nullptr && info->si_code > 0;
  if (!fault) ::raise(sig);
  errno = saved;
}

extern "C" void OnStop(int) {
  int saved = errno;
  RestoreTerminalNow();
  gArmed = 1;    // still ours: only lent to the shell while stopped
  std::signal(SIGTSTP, SIG_DFL);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  ::raise(SIGTSTP);
  // Continued.
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = OnStop;
  sa.sa_flags = SA_RESTART;
  sigaction(SIGTSTP, &sa, nullptr);
  errno = saved;
}

extern "C" void OnContinue(int) {
  int saved = errno;
  EnterAgain();
  gContinued = 1;
  Notify();
  errno = saved;
}

extern "C" void OnResize(int) {
  int saved = errno;
  gResized = 1;
  Notify();
  errno = saved;
}

void Install(int sig, void (*handler)(int), int flags) {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  sigaction(sig, &sa, nullptr);
}

void InstallOnce() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  if (::pipe(gEventPipe) == 0) {
    for (int fd : gEventPipe) {
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
      ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  }
  for (int sig : kFatalSignals) {
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_sigaction = OnFatalSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigaction(sig, &sa, &gPrevious[sig]);
  }
  Install(SIGTSTP, OnStop, SA_RESTART);
  Install(SIGCONT, OnContinue, SA_RESTART);
  Install(SIGWINCH, OnResize, SA_RESTART);
  std::atexit(RestoreTerminalNow);
}

void CopySequence(const std::string& s, char* to, size_t& length) {
  length = s.size() < kSequenceBytes ? s.size() : kSequenceBytes;
  std::memcpy(to, s.data(), length);
}

}  // namespace

void ArmTerminalSignals(int fd, const TerminalModes& modes) {
  InstallOnce();
  gArmed = 0;
  gFd = fd;
  gOriginal = modes.original;
  gRaw = modes.raw;
  CopySequence(modes.leave, gLeave, gLeaveLength);
  CopySequence(modes.enter, gEnter, gEnterLength);
  gArmed = 1;
}

void DisarmTerminalSignals() { gArmed = 0; }

void RestoreTerminalNow() {
  if (!gArmed) return;
  gArmed = 0;
  WriteFully(gFd, gLeave, gLeaveLength);
  ::tcsetattr(gFd, TCSADRAIN, &gOriginal);
}

int TerminalEventFd() { return gEventPipe[0]; }

unsigned TakeTerminalEvents() {
  char buf[64];
  if (gEventPipe[0] >= 0)
    while (::read(gEventPipe[0], buf, sizeof buf) > 0) {
    }
  unsigned events = 0;
  if (gResized) {
    gResized = 0;
    events |= kWindowResized;
  }
  if (gContinued) {
    gContinued = 0;
    events |= kProcessContinued;
  }
  return events;
}

}  // namespace kalmir
