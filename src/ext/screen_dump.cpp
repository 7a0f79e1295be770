#include "ext/screen_dump.h"

#include <initializer_list>

#include "ext/graphics_arguments.h"
#include "ext/graphics_coords.h"
#include "ext/graphics_mode.h"
#include "host/printer.h"

namespace kalmir {

namespace {

constexpr int kWideTextColumns = 96;
constexpr int kBands = 25;
constexpr int kDotsPerByteColumn = 16;

using Bytes = std::initializer_list<uint8_t>;
// Reset twice, 12 cpi, character spacing 3/3, line spacing 30/180 inch, left margin 6, CR.
constexpr Bytes kTextSetupNarrow = {0x1B, 0x40, 0x1B, 0x40, 0x1B, 0x4D, 0x1C, 0x53, 0x03,
                                    0x03, 0x1B, 0x33, 0x1E, 0x1B, 0x6C, 0x06, 0x0D};
// Reset twice, 15 cpi, line spacing 24/180 inch, left margin 8, CR.
constexpr Bytes kTextSetupWide = {0x1B, 0x40, 0x1B, 0x40, 0x1B, 0x67, 0x1B,
                                  0x33, 0x18, 0x1B, 0x6C, 0x08, 0x0D};
// Reset twice, 10 cpi, character spacing 5/5, line spacing 30/180 inch.
constexpr Bytes kTextEnd = {0x1B, 0x40, 0x1B, 0x40, 0x1B, 0x50, 0x1C,
                            0x53, 0x05, 0x05, 0x1B, 0x33, 0x1E};
// Reset twice, line spacing 16/180 inch, left margin 6, CR.
constexpr Bytes kGraphicsSetup = {0x1B, 0x40, 0x1B, 0x40, 0x1B, 0x33,
                                  0x10, 0x1B, 0x6C, 0x06, 0x0D};
// Bit-image mode 38, 8 columns.
constexpr Bytes kBitImageHeader = {0x1B, 0x2A, 0x26, 0x08, 0x00};
// Reset twice, then 1C 42.
constexpr Bytes kGraphicsEnd = {0x1B, 0x40, 0x1B, 0x40, 0x1C, 0x42};

class DumpGuard {
 public:
  explicit DumpGuard(Graphics& G) : G_(G) { G_.dumping = true; }
  ~DumpGuard() { G_.dumping = false; }

 private:
  Graphics& G_;
};

void Send(PrinterDevice& p, Bytes bytes) {
  for (uint8_t b : bytes) p.PutRaw(b);
}

void DumpText(Interp& I, PrinterDevice& p) {
  const Screen& s = I.con.screen();
  Send(p, s.width() < kWideTextColumns ? kTextSetupNarrow : kTextSetupWide);
  for (int row = 0; row < s.height(); ++row) {
    for (int col = 0; col < s.width(); ++col) {
      uint8_t c = s.charAt(col, row);
      p.PutRaw(c < 0x20 ? ' ' : c);
    }
    Send(p, {0x0D, 0x0A});
  }
  p.PutRaw(0x0C);
  Send(p, kTextEnd);
}

// Pixel rows `first`..`first + 3` of one screen column as printer dots: two
// dots a pixel, the top one in the most significant bit.
uint8_t DotByte(const uint8_t* column, int first, int bit) {
  uint8_t b = 0;
  for (int r = 0; r < 4; ++r)
    if ((column[first + r] >> bit) & 1) b = uint8_t(b | (0xC0 >> (2 * r)));
  return b;
}

void DumpGraphics(Interp& I, PrinterDevice& p) {
  const Bitmap bm = ScreenBitmap(I);
  Send(p, kGraphicsSetup);
  for (int band = 0; band < kBands; ++band) {
    int skipped = 0;
    for (int col = 0; col < kRowBytes; ++col) {
      uint8_t column[8];
      bool empty = true;
      for (int r = 0; r < 8; ++r) {
        column[r] = bm.row(band * 8 + r)[col];
        if (column[r]) empty = false;
      }
      if (empty) {
        ++skipped;
        continue;
      }
      if (skipped) {
        int dots = skipped * kDotsPerByteColumn;
        Send(p, {0x1B, 0x5C, uint8_t(dots), uint8_t(dots >> 8)});
        skipped = 0;
      }
      Send(p, kBitImageHeader);
      for (int bit = 7; bit >= 0; --bit) Send(p, {DotByte(column, 0, bit), DotByte(column, 4, bit), 0});
    }
    Send(p, {0x0D, 0x0A});
  }
  Send(p, kGraphicsEnd);
}

}  // namespace

void ScreenDump(Interp& I, unsigned m) {
  Graphics& G = Gfx(I);
  if (G.dumping) return;
  DumpGuard guard(G);
  if (m > 3) m = 1;
  PrinterDevice& p = I.con.printer();
  if (m >= 2 && G.on) DumpGraphics(I, p);
  else DumpText(I, p);
  p.Flush();
}

void CopyCommand(Interp& I) {
  unsigned m = AtStatementEnd(PeekItem(I)) ? 0 : EvalWord(I);
  ScreenDump(I, m);
}

}  // namespace kalmir
