/*
 * Switches the interpreter between text and graphics display and keeps console, palette and window
 * in step with the switch. A GraphicsSession must exist first, since it supplies the state that
 * the other functions reach through the interpreter. Statements come in through EnsureGraphics,
 * which does the full entry only when the mode is off. Pixel changes reach the window through
 * ShowPicture, which limits how often it redraws.
 */
#include "ext/graphics_mode.h"

#include "ext/graphics_coords.h"
#include "host/graphics_display.h"
#include "value/interp.h"

namespace kalmir {

namespace {

constexpr uint16_t kModeByte = 16000;        // cleared on entering
constexpr uint8_t kForeground = 0x01;        // text attribute of console text in graphics
constexpr uint8_t kTextKeyLabels = 0x70;
constexpr auto kFrameInterval = std::chrono::milliseconds(16);

void ShowColours(Interp& I) {
  Graphics& G = Gfx(I);
  // Only registers 0 and 1 reach the display; a change to another one is stored without altering
  // the picture's colours.
  if (G.display) G.display->SetColours(EgaColour(G.palette[0]), EgaColour(G.palette[1]));
}

}  // namespace

GraphicsSession::GraphicsSession(Interp& I, GraphicsDisplay* display)
    : I_(I), text_(I), mirror_(I) {
  state_.display = display;
  state_.textDevice = &text_;
  state_.consoleMirror = &mirror_;
  I.graphics = &state_;
  I.con.SetFileSink(kDevGraphics, &text_);
}

GraphicsSession::~GraphicsSession() {
  // The console's pointers to text_ and mirror_ are dropped before those members are destroyed.
  I_.con.SetFileSink(kDevGraphics, nullptr);
  I_.con.screen().SetObserver(nullptr);
  if (state_.display) state_.display->Close();
  I_.graphics = nullptr;
}

bool GraphicsModeOn(const Interp& I) { return I.graphics && I.graphics->on; }

void ResetView(Graphics& G) {
  G.view = kWholeScreen;
  G.window.on = false;
}

void ResetGraphicsState(Graphics& G) {
  ResetView(G);
  G.lastX = G.lastY = 0;
  G.text = GraphicsTextState{};
  G.planeMask = 1;
  G.visiblePage = 1;
}

void EnterGraphics(Interp& I) {
  Graphics& G = Gfx(I);
  // Entering afresh skips this clear; LeaveGraphics resets modeSet, so the next entry does it
  // again.
  if (!G.modeSet) {
    ScreenBitmap(I).Clear();
    G.modeSet = true;
  }
  *I.mem.at(mm::kCgaSegment, kModeByte) = 0;
  G.on = true;
  ResetGraphicsState(G);
  G.textDevice->Reset();
  I.con.screen().SetObserver(G.consoleMirror);
  I.con.SetTextAttribute(kForeground, true);
  // Needs the text colour just reset to 1, which gives 0x81.
  I.con.keyLabelAttribute = uint8_t(G.text.colour | GraphicsTextState::kTransparent);
  I.con.ClearScreen();
  I.con.ResetWindow();
  LoadPalette(I);
  if (G.display && !G.display->isOpen()) G.display->Open(I.mem.para(mm::kCgaSegment));
  ShowPicture(I, true);
}

void EnsureGraphics(Interp& I) {
  if (!Gfx(I).on) EnterGraphics(I);
}

void LeaveGraphics(Interp& I) {
  // This test also covers a null I.graphics, which Gfx would dereference.
  if (!GraphicsModeOn(I)) return;
  Graphics& G = Gfx(I);
  G.on = false;
  G.modeSet = false;
  // The observer goes first, so that clearing the text screen below is not passed on to the
  // graphics drawer.
  I.con.screen().SetObserver(nullptr);
  I.con.ResetAttributes();
  I.con.keyLabelAttribute = kTextKeyLabels;
  I.con.ResetWindow();
  I.con.ClearScreen();
  I.con.SetCursor(0, 0);
  if (G.display) G.display->Close();
}

void LoadPalette(Interp& I) {
  Gfx(I).palette = kPaletteTable;
  ShowColours(I);
  ShowPicture(I, true);
}

void SetPaletteRegister(Interp& I, unsigned n, uint8_t c) {
  Gfx(I).palette[n] = c;
  ShowColours(I);
  ShowPicture(I, true);
}

void ShowPicture(Interp& I, bool now) {
  Graphics& G = Gfx(I);
  if (!G.display || !G.display->isOpen()) return;
  auto t = std::chrono::steady_clock::now();
  // A skipped call leaves lastShown alone, so a steady stream of calls still gets a picture
  // through once 16 ms have passed.
  if (!now && t - G.lastShown < kFrameInterval) return;
  G.lastShown = t;
  G.display->Show();
}

void ClearGraphicsView(Interp& I) {
  Graphics& G = Gfx(I);
  ScreenBitmap(I).FillRect(G.view, FillPattern::Colour(false));
  ShowPicture(I);
}

}  // namespace kalmir
