/*
 * Runs a window on a thread of its own and passes pictures one way and keys the other, both under
 * one mutex. Show copies the CGA bytes into a shared frame and wakes the thread, which copies them
 * again to its private buffer and draws without the lock. Key events go through KeyDown or the
 * text input case to Queue, from which the interpreter's side takes them. Open waits for the
 * thread to report success or failure, and Close stops and joins it. The SDL window, renderer and
 * texture are made, used and destroyed on that thread.
 */
#include "host/sdl_window.h"

#include <SDL.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "host/console_backend.h"

namespace kalmir {

namespace {

constexpr int kWidth = 640;
constexpr int kRows = 200;
constexpr int kShownHeight = 400;
constexpr size_t kCgaBytes = 0x4000;
constexpr int kPollMillis = 15;
constexpr auto kAttentionInterval = std::chrono::milliseconds(33);

bool Named(const char* var) {
  const char* v = std::getenv(var);
  // A variable set to the empty string counts as not set.
  return v != nullptr && *v != 0;
}

// PC scan codes of the extended keys the console translates.
int ExtendedFor(SDL_Keycode k, bool ctrl) {
  switch (k) {
    case SDLK_UP: return 0x48;
    case SDLK_DOWN: return 0x50;
    case SDLK_LEFT: return ctrl ? 0x73 : 0x4B;
    case SDLK_RIGHT: return ctrl ? 0x74 : 0x4D;
    case SDLK_HOME: return ctrl ? 0x77 : 0x47;
    case SDLK_END: return ctrl ? 0x75 : 0x4F;
    case SDLK_PAGEUP: return ctrl ? 0x84 : 0x49;
    case SDLK_PAGEDOWN: return ctrl ? 0x76 : 0x51;
    case SDLK_INSERT: return 0x52;
    case SDLK_DELETE: return 0x53;
    default: break;
  }
  // Relies on consecutive key codes: F1 gives 0x3B and F10 gives 0x44.
  if (k >= SDLK_F1 && k <= SDLK_F10) return 0x3B + int(k - SDLK_F1);
  return 0;
}

class SdlWindow final : public GraphicsDisplay {
 public:
  ~SdlWindow() override { Close(); }

  bool Open(const uint8_t* cga) override {
    if (open_) return true;
    if (failed_) return false;
    // The thread has ended but is still joinable, and assigning to a joinable std::thread would
    // terminate the process.
    if (thread_.joinable()) thread_.join();   // a window the user closed
    cga_ = cga;
    {
      std::lock_guard<std::mutex> lock(mu_);
      init_ = Init::Pending;
      stop_ = false;
    }
    // The window's thread takes no signals: an interrupt from the terminal
    // reaches the interpreter's own thread.
    sigset_t all, old;
    // A new thread inherits its creator's signal mask, so everything is blocked just for the
    // creation and the caller's mask is put back after it.
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &old);
    thread_ = std::thread([this] { Run(); });
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    std::unique_lock<std::mutex> lock(mu_);
    started_.wait(lock, [this] { return init_ != Init::Pending; });
    if (init_ == Init::Failed) {
      lock.unlock();
      thread_.join();
      failed_ = true;   // no display to be had: not tried again
      return false;
    }
    open_ = true;
    return true;
  }

  void Close() override {
    // Tests the thread, not open_: after the user closes the window open_ is false, yet the thread
    // still has to be joined.
    if (!thread_.joinable()) return;
    {
      std::lock_guard<std::mutex> lock(mu_);
      stop_ = true;
    }
    Wake();
    thread_.join();
    open_ = false;
    // Comes after the join, when the window's thread can queue no further key.
    DropKeys();
  }

  bool isOpen() const override { return open_; }

  void SetColours(Rgb background, Rgb foreground) override {
    std::lock_guard<std::mutex> lock(mu_);
    colours_[0] = background;
    colours_[1] = foreground;
    frameNew_ = true;
  }

  // Needs the memory given to Open to be alive still; it is read here, on the caller's thread, so
  // the window's thread never touches it.
  void Show() override {
    if (!open_ || cga_ == nullptr) return;
    {
      std::lock_guard<std::mutex> lock(mu_);
      std::memcpy(frame_, cga_, kCgaBytes);
      frameNew_ = true;
    }
    Wake();
  }

  bool PeekKey(WindowKey* key) override {
    std::lock_guard<std::mutex> lock(mu_);
    if (keys_.empty()) return false;
    *key = keys_.front();
    return true;
  }
  bool TakeKey(WindowKey* key) override {
    std::lock_guard<std::mutex> lock(mu_);
    if (keys_.empty()) return false;
    *key = keys_.front();
    keys_.pop_front();
    return true;
  }
  void DropKeys() override {
    std::lock_guard<std::mutex> lock(mu_);
    keys_.clear();
  }
  // Leaves the key in the queue. A closing window does not end the wait, which then runs its full
  // time.
  void WaitForKey(int ms) override {
    std::unique_lock<std::mutex> lock(mu_);
    keyArrived_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return !keys_.empty(); });
  }
  void ArmBreakOn(volatile std::sig_atomic_t* flag) override { breakFlag_.store(flag); }
  void RaiseAttention(std::atomic<bool>* flag) override { attention_.store(flag); }

 private:
  enum class Init { Pending, Ok, Failed };

  // Wakes the window's thread from its wait for events.
  void Wake() {
    // With no event registered nothing is pushed; a running thread still notices the change when
    // its 15 ms wait runs out.
    if (wakeEvent_ == 0) return;
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = wakeEvent_;
    SDL_PushEvent(&e);
  }

  void Started(Init result) {
    std::lock_guard<std::mutex> lock(mu_);
    init_ = result;
    started_.notify_all();
  }

  void Queue(int key, bool control) {
    // Ctrl-C is also the PC's Ctrl-Break: the break is armed before the key
    // is queued, so that whoever takes the key sees it armed.
    if (key == 0x03 && control)
      if (volatile std::sig_atomic_t* flag = breakFlag_.load()) __atomic_store_n(flag, 1, __ATOMIC_SEQ_CST);
    {
      std::lock_guard<std::mutex> lock(mu_);
      // Print Screen jumps ahead of the typed keys and ignores the limit; other keys are dropped
      // while 256 or more are waiting.
      if (key == kPrintScreenKey) keys_.push_front(WindowKey{key, false});
      else if (keys_.size() < 256) keys_.push_back(WindowKey{key, control});
      keyArrived_.notify_all();
    }
    Attention();
  }

  void Attention() {
    if (std::atomic<bool>* flag = attention_.load()) flag->store(true, std::memory_order_relaxed);
  }

  bool CreateWindow() {
    // SDL must not take over Ctrl-C: the interpreter's own handler breaks.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    int scale = 1;
    SDL_Rect usable;
    // Takes the largest whole scale that fits: 1920 x 1080 usable gives 2, since 3 would need 1200
    // rows. If the query fails, or even 1 is too big, it stays 1.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
      while (kWidth * (scale + 1) <= usable.w && kShownHeight * (scale + 1) <= usable.h) ++scale;
    }
    window_ = SDL_CreateWindow("kalmir", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               kWidth * scale, kShownHeight * scale, SDL_WINDOW_RESIZABLE);
    if (!window_) return false;
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return false;
    // Drawing is in 640 x 400 units whatever the window's size, so Render can copy the 200-row
    // texture over the whole target and get each row twice.
    SDL_RenderSetLogicalSize(renderer_, kWidth, kShownHeight);
    SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 kWidth, kRows);
    if (!texture_) return false;
    wakeEvent_ = SDL_RegisterEvents(1);
    // SDL gives this value when no event number is left; zero makes Wake do nothing.
    if (wakeEvent_ == uint32_t(-1)) wakeEvent_ = 0;
    SDL_StartTextInput();
    return true;
  }

  void DestroyWindow() {
    // Also runs after a CreateWindow that stopped halfway, hence the tests for null.
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    wakeEvent_ = 0;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  void Run() {
    if (!CreateWindow()) {
      DestroyWindow();
      return Started(Init::Failed);
    }
    Started(Init::Ok);
    bool closed = false;
    auto lastAttention = std::chrono::steady_clock::now();
    while (!closed) {
      auto now = std::chrono::steady_clock::now();
      if (now - lastAttention >= kAttentionInterval) {
        Attention();
        lastAttention = now;
      }
      SDL_Event e;
      bool redraw = false;
      if (SDL_WaitEventTimeout(&e, kPollMillis)) {
        do {
          // Drains the waiting events before drawing, so a burst causes one redraw.
          if (!Handle(e, &redraw)) closed = true;
        } while (SDL_PollEvent(&e));
      }
      {
        std::lock_guard<std::mutex> lock(mu_);
        if (stop_) break;
        // Several Show calls between two passes leave just the latest picture. Copying it out
        // keeps the lock free during the slower drawing.
        if (frameNew_) {
          std::memcpy(shown_, frame_, kCgaBytes);
          shownColours_[0] = colours_[0];
          shownColours_[1] = colours_[1];
          frameNew_ = false;
          redraw = true;
        }
      }
      if (redraw) Render();
    }
    DestroyWindow();
    open_ = false;   // the user closed the window: the picture goes on unseen
  }

  // False when the window is to close.
  bool Handle(const SDL_Event& e, bool* redraw) {
    switch (e.type) {
      case SDL_QUIT:
        return false;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) return false;
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
            e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          *redraw = true;
        return true;
      case SDL_KEYDOWN:
        KeyDown(e.key);
        return true;
      case SDL_TEXTINPUT: {
        // Printable ASCII comes as text, so that the keyboard layout holds.
        if (SDL_GetModState() & KMOD_CTRL) return true;
        for (const char* p = e.text.text; *p; ++p) {
          unsigned char c = static_cast<unsigned char>(*p);
          // Bytes of multi-byte UTF-8 characters are 0x80 or above and fall out here.
          if (c >= 0x20 && c < 0x7F) Queue(c, false);
        }
        return true;
      }
      default:
        return true;
    }
  }

  void KeyDown(const SDL_KeyboardEvent& k) {
    SDL_Keycode sym = k.keysym.sym;
    bool ctrl = (k.keysym.mod & KMOD_CTRL) != 0;
    bool shift = (k.keysym.mod & KMOD_SHIFT) != 0;
    if (sym == SDLK_PRINTSCREEN) {
      if (shift) Queue(kPrintScreenKey, false);
      return;
    }
    if (sym == SDLK_PAUSE) {
      if (ctrl) Queue(0x03, true);   // Ctrl-Break
      return;
    }
    if (int scan = ExtendedFor(sym, ctrl)) return Queue(ExtendedKey(uint8_t(scan)), ctrl);
    switch (sym) {
      case SDLK_RETURN: case SDLK_KP_ENTER: return Queue(0x0D, ctrl);
      case SDLK_BACKSPACE: return Queue(0x08, ctrl);
      case SDLK_TAB: return Queue(0x09, ctrl);
      case SDLK_ESCAPE: return Queue(0x1B, ctrl);
      default: break;
    }
    // Ctrl-A gives 1 and Ctrl-C gives 3, the code on which Queue arms the break. Letters without
    // Ctrl arrive as text input.
    if (ctrl && sym >= SDLK_a && sym <= SDLK_z) Queue(int(sym - SDLK_a + 1), true);
  }

  void Render() {
    void* pixels;
    int pitch;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return;
    uint32_t colour[2];
    for (int i = 0; i < 2; ++i)
      colour[i] = 0xFF000000u | (uint32_t(shownColours_[i].r) << 16) |
                  (uint32_t(shownColours_[i].g) << 8) | shownColours_[i].b;
    for (int y = 0; y < kRows; ++y) {
      // Even rows lie in the first 8 KB bank and odd rows in the second: row 3 starts at 0x2000 +
      // 80.
      const uint8_t* src = shown_ + ((y & 1) ? 0x2000 : 0) + (y >> 1) * 80;
      // The pitch is in bytes and may exceed 640 x 4, so rows are stepped by it.
      uint32_t* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch);
      // Bit 7 is the leftmost pixel: x = 10 takes byte 1, shifted right by 5.
      for (int x = 0; x < kWidth; ++x) dst[x] = colour[(src[x >> 3] >> (7 - (x & 7))) & 1];
    }
    SDL_UnlockTexture(texture_);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // Blackens the border that whole-number scaling leaves around the picture.
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
  }

  const uint8_t* cga_ = nullptr;
  std::thread thread_;
  std::mutex mu_;
  std::condition_variable started_;
  std::condition_variable keyArrived_;
  Init init_ = Init::Pending;
  bool stop_ = false;
  // Atomic because the window's thread clears it when the user closes the window.
  std::atomic<bool> open_{false};
  bool failed_ = false;
  std::atomic<volatile std::sig_atomic_t*> breakFlag_{nullptr};
  std::atomic<std::atomic<bool>*> attention_{nullptr};
  std::atomic<uint32_t> wakeEvent_{0};

  // Shared with the window's thread under mu_.
  uint8_t frame_[kCgaBytes] = {};
  bool frameNew_ = false;
  Rgb colours_[2] = {Rgb{0, 0, 0}, Rgb{255, 255, 255}};
  std::deque<WindowKey> keys_;

  // The window thread's own.
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  uint8_t shown_[kCgaBytes] = {};
  Rgb shownColours_[2];
};

}  // namespace

bool HostDisplayNamed() {
  return Named("DISPLAY") || Named("WAYLAND_DISPLAY") || Named("SDL_VIDEODRIVER");
}

// No window appears before Open is called.
std::unique_ptr<GraphicsDisplay> MakeSdlWindow() { return std::make_unique<SdlWindow>(); }

}  // namespace kalmir
