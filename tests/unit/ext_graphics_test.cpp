// The graphics screen seen from outside its drawing rules: where its bits
// lie in the image, school mode, the printer dump's bytes, and the window
// (opened with SDL's dummy video driver) with its keys joining the keyboard.
// The pictures themselves are checked pixel by pixel against an independent
// model by tests/oracle/graphics_golden_test.py.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "console_test_backend.h"
#include "core/start.h"
#include "session_fixture.h"
#include "host/graphics_console.h"
#include "host/memory.h"
#include "host/sdl_window.h"
#include "value/interp.h"

namespace kalmir {
namespace {

using testing::ScriptBackend;

class GraphicsSessionTest : public testing::SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    setup.quiet = true;
    setup.memory = &mem;
  }
  std::string Printed() { return Read(root / "printer.out"); }
  const uint8_t* Cga() { return mem.linear(0xB8000); }

  Memory mem;
};

TEST_F(GraphicsSessionTest, PixelsLieInTheCgaMemoryWithTheRowInterleave) {
  // Row y starts at (y & 1) * 0x2000 + (y / 2) * 80; bit 7 is the leftmost pixel.
  backend.Type("10 screen\n20 pset (1,0): pset (8,1): pset (639,2): pset (0,199)\nrun\n");
  ASSERT_EQ(RunSession(setup), 0);
  EXPECT_EQ(Cga()[0], 0x40);
  EXPECT_EQ(Cga()[0x2000 + 1], 0x80);
  EXPECT_EQ(Cga()[80 + 79], 0x01);
  EXPECT_EQ(Cga()[0x2000 + 99 * 80], 0x80);
  EXPECT_EQ(backend.out.text(), "");
}

TEST_F(GraphicsSessionTest, SchoolModeCountsYUpwardFromTheViewsBottom) {
  setup.onStarted = [](Interp& I) { I.prec.school = true; };
  backend.Type("10 screen\n20 pset (0,0): view (100,10)-(200,60): pset (0,0)\n"
               "30 print dot(0,0), mapy(7)\nrun\n");
  ASSERT_EQ(RunSession(setup), 0);
  EXPECT_EQ(Cga()[0x2000 + 99 * 80], 0x80);         // (0, 199)
  // The view's y values are mirrored (139..189), and y = 0 is its bottom row.
  const uint8_t* row189 = Cga() + 0x2000 + 94 * 80;
  EXPECT_EQ(row189[100 / 8], 0x80 >> (100 % 8));
  EXPECT_EQ(backend.out.text(), " 1       7 \n");
}

// The bytes of the dump, built from the table of ESC/P sequences.
std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s.push_back(char(c));
  return s;
}

TEST_F(GraphicsSessionTest, GraphicsDumpSendsBandsOfBitImagesAndSkipsEmptyColumns) {
  setup.onStarted = [](Interp& I) { I.con.EraseKeyLine(); };
  backend.Type("10 screen\n20 line (0,192)-(639,199),0,\"BF\": pset (9,3): pset (15,12)\n"
               "30 copy 2: copy 6\nrun\n");
  ASSERT_EQ(RunSession(setup), 0);
  std::string want = Bytes({0x1B, 0x40, 0x1B, 0x40, 0x1B, 0x33, 0x10, 0x1B, 0x6C, 0x06, 0x0D});
  // Band 0: byte column 0 is empty (16 dots skipped); column 1 holds pixel
  // x = 9, the second of its eight, on row 3: two dots in bits 1 and 0.
  want += Bytes({0x1B, 0x5C, 16, 0, 0x1B, 0x2A, 0x26, 0x08, 0x00});
  for (int col = 0; col < 8; ++col) want += Bytes({col == 1 ? 0x03 : 0x00, 0x00, 0x00});
  want += "\r\n";
  // Band 1: pixel x = 15, the last of byte column 1, on row 12 (row 4 of the
  // band): the second byte's top dots.
  want += Bytes({0x1B, 0x5C, 16, 0, 0x1B, 0x2A, 0x26, 0x08, 0x00});
  for (int col = 0; col < 8; ++col) want += Bytes({0x00, col == 7 ? 0xC0 : 0x00, 0x00});
  want += "\r\n";
  for (int band = 2; band < 25; ++band) want += "\r\n";
  want += Bytes({0x1B, 0x40, 0x1B, 0x40, 0x1C, 0x42});
  // `copy 6` counts as 1: the text screen, which begins with its set-up.
  std::string out = Printed();
  ASSERT_GT(out.size(), want.size());
  EXPECT_EQ(out.substr(0, want.size()), want);
  EXPECT_EQ(out.substr(want.size(), 4), Bytes({0x1B, 0x40, 0x1B, 0x40}));
  EXPECT_EQ(out[want.size() + 4], 0x1B);
  EXPECT_EQ(out[want.size() + 5], 0x4D);
}

TEST_F(GraphicsSessionTest, TextDumpPrintsEveryRowOfTheShadowThenAFormFeed) {
  setup.onStarted = [](Interp& I) { I.con.EraseKeyLine(); };
  backend.Type("print \"AB\"\ncopy\n");
  ASSERT_EQ(RunSession(setup), 0);
  std::string want = Bytes({0x1B, 0x40, 0x1B, 0x40, 0x1B, 0x4D, 0x1C, 0x53, 0x03, 0x03, 0x1B, 0x33,
                            0x1E, 0x1B, 0x6C, 0x06, 0x0D});
  // The typed lines are echoed into the shadow; empty cells print as blanks.
  const char* rows[] = {"print \"AB\"", "AB", "copy"};
  for (int r = 0; r < 25; ++r) {
    std::string row = r < 3 ? rows[r] : "";
    row.resize(80, ' ');
    want += row + "\r\n";
  }
  want += Bytes({0x0C, 0x1B, 0x40, 0x1B, 0x40, 0x1B, 0x50, 0x1C, 0x53, 0x05, 0x05, 0x1B, 0x33,
                 0x1E});
  EXPECT_EQ(Printed(), want);
}

// ---- the window --------------------------------------------------------------------

class DummyVideo : public ::testing::Test {
 protected:
  void SetUp() override { setenv("SDL_VIDEODRIVER", "dummy", 1); }
  void TearDown() override { unsetenv("SDL_VIDEODRIVER"); }
};

void PushText(const char* text) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = SDL_TEXTINPUT;
  std::snprintf(e.text.text, sizeof e.text.text, "%s", text);
  ASSERT_EQ(SDL_PushEvent(&e), 1);
}

void PushKey(SDL_Keycode sym, uint16_t mod) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
}

TEST_F(DummyVideo, WindowOpensShowsPicturesAndItsKeysJoinTheKeyboard) {
  ASSERT_TRUE(HostDisplayNamed());
  std::vector<uint8_t> cga(0x4000, 0x55);
  std::unique_ptr<GraphicsDisplay> window = MakeSdlWindow();
  ASSERT_TRUE(window->Open(cga.data()));
  EXPECT_TRUE(window->isOpen());
  window->SetColours(Rgb{0, 0, 0}, Rgb{255, 255, 255});
  window->Show();

  ScriptBackend terminal;
  terminal.Type("t");
  GraphicsConsole keyboard(terminal, true);
  keyboard.SetDisplay(window.get());
  volatile std::sig_atomic_t breakArmed = 0;
  keyboard.ArmBreakOn(&breakArmed);
  // A batch-like back end has no attention flag: the window raises the
  // keyboard's own about 30 times a second.
  const std::atomic<bool>* attention = keyboard.attention();
  for (int i = 0; i < 200 && !attention->load(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(attention->load());
  keyboard.Service(ScreenView{});
  EXPECT_FALSE(attention->load());

  PushText("w");
  PushKey(SDLK_F5, KMOD_NONE);
  PushKey(SDLK_c, KMOD_LCTRL);
  PushKey(SDLK_PRINTSCREEN, KMOD_LSHIFT);
  // The window's thread queues the keys; the keyboard takes them first, then
  // the terminal's. The print-screen key goes ahead of the others.
  WindowKey k;
  for (int i = 0; i < 200 && !(window->PeekKey(&k) && k.key == kPrintScreenKey); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(keyboard.ReadKey(), kPrintScreenKey);
  EXPECT_EQ(keyboard.ReadKey(), 'w');
  EXPECT_EQ(keyboard.ReadKey(), ExtendedKey(0x3F));
  EXPECT_EQ(breakArmed, 1);               // Ctrl-C armed the break as it arrived
  EXPECT_TRUE(keyboard.ControlHeld());    // and waits, typed with Ctrl
  EXPECT_EQ(keyboard.ReadKey(), 0x03);
  EXPECT_EQ(keyboard.ReadKey(), 't');

  keyboard.ArmBreakOn(nullptr);
  window->Close();
  EXPECT_FALSE(window->isOpen());
  EXPECT_THROW(keyboard.ReadKey(), EndOfInput);   // the terminal's keys have ended
}

}  // namespace
}  // namespace kalmir
