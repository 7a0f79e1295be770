#include "host/curses_console.h"

#ifdef KALMIR_HAVE_CURSES

#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>

#include <curses.h>

#include "host/terminal_info.h"
#include "host/terminal_signals.h"

namespace kalmir {

namespace {

constexpr auto kToneInterval = std::chrono::milliseconds(250);

// The PC's colour numbers (blue 1, green 2, cyan 3, red 4, ...) in curses'
// order (red 1, green 2, yellow 3, blue 4, ...).
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE, COLOR_GREEN, COLOR_CYAN,
                                    COLOR_RED, COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Curses draws Unicode only where the character type is UTF-8; a terminal
// described otherwise is taken to be UTF-8 all the same (the character
// type alone is set: numbers are not formatted through the locale anyway).
void UseUtf8Characters() {
  if (std::setlocale(LC_CTYPE, "") && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return;
  if (std::setlocale(LC_CTYPE, "C.UTF-8")) return;
  std::setlocale(LC_CTYPE, "en_US.UTF-8");
}

// The colour pair of an attribute's foreground and background: pair 0 (the
// terminal's own colours) is light grey on black, the PC's normal text.
short PairOf(int fg, int bg) { return short(bg * 8 + (fg ^ 7)); }

}  // namespace

struct CursesConsole::Curses {
  SCREEN* screen = nullptr;
  bool colours = false;
  ~Curses() {
    if (!screen) return;
    endwin();
    delscreen(screen);
  }
};

std::unique_ptr<ConsoleBackend> CursesConsole::Open(CodePage cp, std::string& why) {
  termios original;
  if (::tcgetattr(0, &original) != 0) {
    why = "standard input is not a terminal";
    return nullptr;
  }
  // The handlers go in before curses starts, so that it installs none of its own.
  ArmTerminalSignals(0, TerminalModes{original, original, "", ""});
  DisarmTerminalSignals();
  UseUtf8Characters();
  auto curses = std::make_unique<Curses>();
  curses->screen = newterm(nullptr, stdout, stdin);
  if (!curses->screen) {
    why = "the terminal type is not known (TERM)";
    return nullptr;
  }
  set_term(curses->screen);
  if (TerminfoString("cup").empty()) {
    why = "the terminal cannot move its cursor (TERM)";
    return nullptr;
  }
  if (LINES < kRows || COLS < kColumns) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "the terminal has %dx%d cells; the full screen needs %dx%d",
                  COLS, LINES, kColumns, kRows);
    why = buf;
    return nullptr;
  }
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  if (has_colors() && start_color() == OK) {
    use_default_colors();
    curses->colours = COLOR_PAIRS >= 64;
    if (curses->colours) {
      for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < 8; ++fg)
          if (PairOf(fg, bg) != 0)
            init_pair(PairOf(fg, bg), fg == 7 ? -1 : kCursesColour[fg],
                      bg == 0 ? -1 : kCursesColour[bg]);
    }
  }
  curs_set(0);
  refresh();

  TerminalModes modes{original, original, "", ""};
  ::tcgetattr(0, &modes.raw);
  modes.leave = TerminfoString("sgr0") + TerminfoString("cnorm") + TerminfoString("rmcup");
  modes.enter = TerminfoString("smcup") + TerminfoString("civis");
  ArmTerminalSignals(0, modes);

  KeyDecoder decoder(cp);
  decoder.AddTerminfoKeys();
  return std::unique_ptr<ConsoleBackend>(
      new CursesConsole(cp, std::move(curses), std::move(decoder), modes));
}

CursesConsole::CursesConsole(CodePage cp, std::unique_ptr<Curses> curses, KeyDecoder decoder,
                             const TerminalModes& modes)
    : cp_(cp), curses_(std::move(curses)), input_(0, std::move(decoder)), modes_(modes),
      drawn_(size_t(kColumns) * kRows * 2, 0) {
  input_.Start();
}

CursesConsole::~CursesConsole() {
  input_.Stop();
  curs_set(1);
  curses_.reset();   // endwin: the terminal as it was
  DisarmTerminalSignals();
}

// ---- Keys ---------------------------------------------------------------------------------

int CursesConsole::ReadKey() {
  if (haveView_) Draw(view_);
  for (;;) {
    int k = input_.WaitKey(tone_ ? int(kToneInterval.count()) : -1);
    if (k == TerminalInput::kRedraw) {
      Redraw();
    } else if (k == TerminalInput::kNoKey) {
      RingTone();
    } else {
      return k;
    }
  }
}

void CursesConsole::Service(const ScreenView& view) {
  input_.ClearAttention();
  view_ = view;
  haveView_ = true;
  Draw(view);
  if (tone_) RingTone();
}

// ---- Drawing ------------------------------------------------------------------------------

void CursesConsole::Present(const ScreenView& view) {
  view_ = view;
  haveView_ = true;
  // Keys typed ahead (a paste) are taken first; the screen is shown when
  // the console comes to wait.
  if (!input_.KeyWaiting()) Draw(view);
}

void CursesConsole::Flush() {
  if (haveView_) Draw(view_);
}

void CursesConsole::DrawRow(const ScreenView& view, int row, int width) {
  const uint8_t* cells = view.cells + size_t(row) * view.columns * 2;
  for (int c = 0; c < width; ++c) {
    uint8_t ch = cells[2 * c];
    uint8_t attr = cells[2 * c + 1];
    wchar_t wc[2] = {L' ', 0};
    int span = 1;
    if (ch != 0) {
      switch (cp_) {
        case CodePage::Cp437: wc[0] = wchar_t(Cp437Char(ch)); break;
        case CodePage::Bytes: wc[0] = wchar_t(ch); break;
        case CodePage::ShiftJis: {
          uint32_t u = 0;
          if (IsShiftJisLead(ch) && c + 1 < width) u = ShiftJisDoubleChar(ch, cells[2 * c + 2]);
          if (u) span = 2;
          else u = ShiftJisSingleChar(ch);
          wc[0] = wchar_t(u ? u : '?');
          break;
        }
      }
    }
    attr_t a = A_NORMAL;
    if (attr & 0x08) a |= A_BOLD;
    if (attr & 0x80) a |= A_BLINK;
    int fg = attr & 7, bg = (attr >> 4) & 7;
    short pair = 0;
    if (curses_->colours) pair = PairOf(fg, bg);
    else if (bg != 0) a |= A_REVERSE;
    cchar_t cc;
    setcchar(&cc, wc, a, pair, nullptr);
    mvadd_wch(row, c, &cc);
    c += span - 1;
  }
}

void CursesConsole::Draw(const ScreenView& view) {
  int rows = std::min(view.rows, LINES);
  int width = std::min(view.columns, COLS);
  size_t rowBytes = size_t(view.columns) * 2;
  if (drawn_.size() != rowBytes * view.rows) {
    drawn_.assign(rowBytes * view.rows, 0);
    drawAll_ = true;
  }
  for (int r = 0; r < rows; ++r) {
    const uint8_t* now = view.cells + r * rowBytes;
    uint8_t* before = drawn_.data() + r * rowBytes;
    if (!drawAll_ && std::memcmp(now, before, rowBytes) == 0) continue;
    DrawRow(view, r, width);
    std::memcpy(before, now, rowBytes);
  }
  drawAll_ = false;
  int col = std::min(view.cursorColumn, view.columns - 1);
  bool visible = view.cursor != CursorShape::Hidden && view.cursorRow < LINES && col < COLS;
  CursorShape shape = visible ? view.cursor : CursorShape::Hidden;
  if (shape != shownCursor_) {
    curs_set(shape == CursorShape::Hidden ? 0 : shape == CursorShape::Normal ? 1 : 2);
    shownCursor_ = shape;
  }
  if (visible) move(view.cursorRow, col);
  refresh();
}

void CursesConsole::Redraw() {
  winsize ws;
  if (::ioctl(1, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
    resize_term(ws.ws_row, ws.ws_col);
  erase();
  clearok(curscr, TRUE);
  drawAll_ = true;
  shownCursor_ = CursorShape::Block;   // unknown after a stop: set again
  if (haveView_) Draw(view_);
}

// ---- Sound --------------------------------------------------------------------------------

void CursesConsole::Beep() {
  beep();
  lastBell_ = std::chrono::steady_clock::now();
}

void CursesConsole::SetTone(bool on) {
  tone_ = on;
  if (on) Beep();
}

void CursesConsole::RingTone() {
  if (tone_ && std::chrono::steady_clock::now() - lastBell_ >= kToneInterval) Beep();
}

// ---- Another program on the terminal ------------------------------------------------------

void CursesConsole::Suspend() {
  input_.Stop();
  def_prog_mode();
  endwin();
  DisarmTerminalSignals();
}

// The terminal is the shell's now (its own modes): one key, read without
// echo and without waiting for a line, ends the wait.
void CursesConsole::HoldOutput() {
  static constexpr char kPrompt[] = "\r\n[press a key to return]";
  if (::write(1, kPrompt, sizeof kPrompt - 1) < 0) return;
  termios saved;
  if (::tcgetattr(0, &saved) != 0) return;
  termios once = saved;
  once.c_lflag &= ~tcflag_t(ICANON | ECHO);
  once.c_cc[VMIN] = 1;
  once.c_cc[VTIME] = 0;
  ::tcsetattr(0, TCSANOW, &once);
  char c;
  while (::read(0, &c, 1) < 0 && errno == EINTR) {
  }
  ::tcsetattr(0, TCSANOW, &saved);
}

void CursesConsole::Resume() {
  reset_prog_mode();
  ArmTerminalSignals(0, modes_);
  input_.Start();
  Redraw();
}

}  // namespace kalmir

#else  // no curses in this build

namespace kalmir {

std::unique_ptr<ConsoleBackend> CursesConsole::Open(CodePage, std::string& why) {
  why = "this build has no curses";
  return nullptr;
}

}  // namespace kalmir

#endif
