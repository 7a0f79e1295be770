// The keyboard of a terminal in raw mode. A reader thread takes the bytes
// as they arrive, decodes them into PC keys and queues them; so the
// interpreter sees waiting keys without a system call (it looks at every
// line start), and a Ctrl-C arms the break at once, as the Ctrl-Break of a
// PC keyboard does, even in a loop that never reaches a line start.
//
// While a program runs the reader also raises the attention flag about 30
// times a second, which makes the console show the screen; while the
// console waits for a key it stays quiet. The thread writes nothing to the
// terminal and touches no interpreter state but the break flag, the
// attention flag and its own queue.
#pragma once

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <mutex>
#include <thread>

#include "host/key_decoder.h"

namespace kalmir {

class TerminalInput {
 public:
  // What WaitKey returns when no key came in time, and when the window size
  // changed or the process continued after a stop (the caller redraws).
  static constexpr int kNoKey = -1;
  static constexpr int kRedraw = -2;

  TerminalInput(int fd, KeyDecoder decoder);
  ~TerminalInput();
  TerminalInput(const TerminalInput&) = delete;
  TerminalInput& operator=(const TerminalInput&) = delete;

  void Start();
  // Stops reading (another program gets the terminal) until Start().
  void Stop();

  // Where a Ctrl-C arms the break (nullptr: nowhere).
  void ArmBreakOn(volatile std::sig_atomic_t* flag) { breakFlag_.store(flag); }
  const std::atomic<bool>* attention() const { return &attention_; }
  void ClearAttention() { attention_.store(false, std::memory_order_relaxed); }

  bool KeyWaiting();
  int PeekKey();             // only after KeyWaiting()
  // Takes the next key, waiting up to `timeoutMs` (-1: as long as it
  // takes): a key, kNoKey, or kRedraw. Throws EndOfInput when the terminal
  // has gone (hung up) and no key is left.
  int WaitKey(int timeoutMs);
  void FlushTypeAhead();

 private:
  void Run();
  void Wake();
  void Push(const std::vector<int>& keys);

  int fd_;
  KeyDecoder decoder_;
  std::atomic<volatile std::sig_atomic_t*> breakFlag_{nullptr};
  std::atomic<bool> attention_{false};
  std::atomic<bool> waiting_{false};     // the console waits for a key
  std::atomic<bool> stopping_{false};
  std::atomic<int> queued_{0};           // keys in the queue, readable without the lock
  int wakePipe_[2] = {-1, -1};
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<int> keys_;
  bool redraw_ = false;
  bool ended_ = false;
};

}  // namespace kalmir
