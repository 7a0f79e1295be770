/*
 * Repeats write() until the buffer is used up, optionally with SIGPIPE blocked for the calling
 * thread.
 */
#include "host/fd_write.h"

#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>

namespace kalmir {

int WriteFully(int fd, const void* data, size_t n) {
  const char* p = static_cast<const char*>(data);
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // A short write is no error; the loop goes on with the rest.
    p += w;
    n -= size_t(w);
  }
  return 0;
}

int WriteWithoutSigpipe(int fd, const void* data, size_t n) {
  sigset_t pipeSet, old;
  sigemptyset(&pipeSet);
  sigaddset(&pipeSet, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSet, &old);
  int error = WriteFully(fd, data, n);
  sigset_t pending;
  sigpending(&pending);
  // If the caller already had SIGPIPE blocked, a pending one may be its own and is left alone.
  if (sigismember(&pending, SIGPIPE) && !sigismember(&old, SIGPIPE)) {
    timespec zero{0, 0};
    sigtimedwait(&pipeSet, nullptr, &zero);
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return error;
}

}  // namespace kalmir
