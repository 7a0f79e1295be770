#include "host/terminal_input.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "host/console_backend.h"
#include "host/terminal_signals.h"

namespace kalmir {

namespace {

constexpr int kEscapeDelayMs = 25;   // an ESC alone is the Escape key after this
constexpr int kTickMs = 30;          // how often a running program shows the screen

}  // namespace

TerminalInput::TerminalInput(int fd, KeyDecoder decoder) : fd_(fd), decoder_(std::move(decoder)) {
  if (::pipe(wakePipe_) == 0) {
    for (int p : wakePipe_) {
      ::fcntl(p, F_SETFL, ::fcntl(p, F_GETFL) | O_NONBLOCK);
      ::fcntl(p, F_SETFD, FD_CLOEXEC);
    }
  }
}

TerminalInput::~TerminalInput() {
  Stop();
  for (int p : wakePipe_)
    if (p >= 0) ::close(p);
}

void TerminalInput::Start() {
  if (thread_.joinable()) return;
  stopping_ = false;
  // The thread takes no signals: they go to the interpreter's own thread,
  // whose handlers expect it.
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &old);
  thread_ = std::thread([this] { Run(); });
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

void TerminalInput::Stop() {
  if (!thread_.joinable()) return;
  stopping_ = true;
  Wake();
  thread_.join();
}

void TerminalInput::Wake() {
  char c = 1;
  [[maybe_unused]] ssize_t w = ::write(wakePipe_[1], &c, 1);
}

void TerminalInput::Push(const std::vector<int>& keys) {
  if (keys.empty()) return;
  volatile std::sig_atomic_t* flag = breakFlag_.load();
  for (int k : keys) {
    // Ctrl-C is also the PC's Ctrl-Break: it arms the break before the key
    // is queued, so that whoever takes the key sees the break armed.
    if (k == 0x03 && flag) __atomic_store_n(flag, 1, __ATOMIC_SEQ_CST);
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (int k : keys) {
      if (k == kPrintScreenKey) keys_.push_front(k);
      else keys_.push_back(k);
    }
    queued_.store(int(keys_.size()), std::memory_order_release);
  }
  attention_.store(true, std::memory_order_relaxed);
  ready_.notify_all();
}

void TerminalInput::Run() {
  std::vector<int> keys;
  uint8_t buf[256];
  for (;;) {
    pollfd fds[3] = {{fd_, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}, {TerminalEventFd(), POLLIN, 0}};
    int n = fds[2].fd >= 0 ? 3 : 2;
    int timeout = decoder_.pending() ? kEscapeDelayMs : waiting_ ? -1 : kTickMs;
    int r = ::poll(fds, nfds_t(n), timeout);
    if (stopping_) return;
    if (r < 0) continue;   // EINTR
    keys.clear();
    if (r == 0) {
      if (decoder_.pending()) {
        decoder_.Timeout(keys);
        Push(keys);
      } else {
        attention_.store(true, std::memory_order_relaxed);
      }
      continue;
    }
    if (fds[1].revents) {
      while (::read(wakePipe_[0], buf, sizeof buf) > 0) {
      }
    }
    if (n == 3 && fds[2].revents && TakeTerminalEvents() != 0) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        redraw_ = true;
      }
      attention_.store(true, std::memory_order_relaxed);
      ready_.notify_all();
    }
    if (fds[0].revents) {
      ssize_t got = ::read(fd_, buf, sizeof buf);
      if (got > 0) {
        decoder_.Feed(buf, size_t(got), keys);
        Push(keys);
      } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
        // The terminal has gone: what is queued is still read, then input ends.
        {
          std::lock_guard<std::mutex> lock(mutex_);
          ended_ = true;
        }
        ready_.notify_all();
        return;
      }
    }
  }
}

bool TerminalInput::KeyWaiting() { return queued_.load(std::memory_order_acquire) > 0; }

int TerminalInput::PeekKey() {
  std::lock_guard<std::mutex> lock(mutex_);
  return keys_.empty() ? kNoKey : keys_.front();
}

int TerminalInput::WaitKey(int timeoutMs) {
  std::unique_lock<std::mutex> lock(mutex_);
  auto ready = [this] { return !keys_.empty() || redraw_ || ended_; };
  if (!ready()) {
    waiting_ = true;
    if (timeoutMs < 0) ready_.wait(lock, ready);
    else ready_.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
    waiting_ = false;
    Wake();   // the reader goes back to its ticks
  }
  if (redraw_) {
    redraw_ = false;
    return kRedraw;
  }
  if (!keys_.empty()) {
    int k = keys_.front();
    keys_.pop_front();
    queued_.store(int(keys_.size()), std::memory_order_release);
    return k;
  }
  if (ended_) throw EndOfInput{};
  return kNoKey;
}

void TerminalInput::FlushTypeAhead() {
  std::lock_guard<std::mutex> lock(mutex_);
  keys_.clear();
  queued_.store(0, std::memory_order_release);
}

}  // namespace kalmir
