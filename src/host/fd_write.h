// Writing a whole buffer to a file descriptor, as the printer, the output
// stream and the terminal do it.
#pragma once

#include <cstddef>

namespace kalmir {

// Writes all `n` bytes, going on after interruptions; 0, or the error that
// stopped it. Safe in a signal handler.
int WriteFully(int fd, const void* data, size_t n);

// The same with SIGPIPE blocked, so that a reader that has gone shows as
// the error EPIPE instead of ending the process; a SIGPIPE raised here is
// taken back before the signal mask is restored.
int WriteWithoutSigpipe(int fd, const void* data, size_t n);

}  // namespace kalmir
