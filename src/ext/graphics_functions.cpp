// The graphics functions: `get`, `dot(`, `mapx(`, `mapy(`, `gposx`, `gposy`.
#include <algorithm>
#include <vector>

#include "ext/graphics_coords.h"
#include "ext/graphics_mode.h"
#include "ext/graphics_statements.h"
#include "funcs/arguments.h"
#include "host/error.h"
#include "value/strings.h"

namespace kalmir {

namespace {

// Counts only the pixel rows; the four size bytes come on top, so the longest string made here has
// 1080 bytes.
constexpr size_t kMaxBlockBitmap = 1076;

// SetSmallInt takes magnitude and sign apart, so -5 is passed as 5 and true.
void SetSignedInt(ValueRef v, int n) { SetSmallInt(v, uint16_t(n < 0 ? -n : n), n < 0); }

// mapx( and mapy(: the pixel column or row a value maps to, relative to the
// view's left edge or top (bottom in school mode).
void MapFunction(Interp& I, bool yAxis) {
  EnsureGraphics(I);
  EvalLastArgument(I);
  // AxisCoordinate leaves the argument on the stack, so its slot is overwritten with the result
  // and nothing is pushed or popped.
  int c = AxisCoordinate(I, TopValue(I), yAxis);
  SetSignedInt(TopValue(I), c);
}

}  // namespace

void GetFunction(Interp& I) {
  EnsureGraphics(I);
  const PixelRect& view = Gfx(I).view;
  Point a = EvalPixelPoint(I);
  Expect(I, tok::kMinus);
  Point b = EvalPixelPoint(I);
  // The corners may come in either order and count from the view's top left, in school mode too.
  // Parts outside the view are cut off below.
  PixelRect r{view.x1 + std::min(a.x, b.x), view.y1 + std::min(a.y, b.y),
              view.x1 + std::max(a.x, b.x), view.y1 + std::max(a.y, b.y)};
  r.x1 = std::max(r.x1, view.x1);
  r.y1 = std::max(r.y1, view.y1);
  r.x2 = std::min(r.x2, view.x2);
  r.y2 = std::min(r.y2, view.y2);
  int width = std::max(r.width(), 0), height = std::max(r.height(), 0);
  // An area empty in one direction gets both sizes zero, so the string is just four zero bytes.
  if (width == 0 || height == 0) width = height = 0;
  size_t rowBytes = (size_t(width) + 7) / 8;
  if (rowBytes * size_t(height) > kMaxBlockBitmap) Raise(ErrorCode::IllegalParameter);
  std::vector<uint8_t> block(4 + rowBytes * size_t(height), 0);
  Memory::store16(block.data(), uint16_t(width));
  Memory::store16(block.data() + 2, uint16_t(height));
  const Bitmap bm = ScreenBitmap(I);
  for (int y = 0; y < height; ++y) {
    uint8_t* row = block.data() + 4 + size_t(y) * rowBytes;
    // Pixel x = 10 goes to byte 1 under mask 0x20. Each row starts on a fresh byte, and its unused
    // low bits stay zero from the block's initial fill.
    for (int x = 0; x < width; ++x)
      if (bm.Get(r.x1 + x, r.y1 + y)) row[x >> 3] = uint8_t(row[x >> 3] | (0x80 >> (x & 7)));
  }
  MakeString(PushSlot(I), block.data(), block.size());
}

void DotFunction(Interp& I) {
  EnsureGraphics(I);
  Graphics& G = Gfx(I);
  EvalArgument(I);
  RequireNumber(TopValue(I));
  Expect(I, tok::kComma);
  EvalLastArgument(I);
  RequireNumber(TopValue(I));
  Point p = TakeScreenPoint(I);     // pops both values
  // The test is against the whole screen, so pixels outside the view can be read. It comes before
  // the last point is stored, which an error therefore leaves unchanged.
  if (!kWholeScreen.Contains(p.x, p.y)) Raise(ErrorCode::IllegalParameter);
  G.lastX = p.x;
  G.lastY = p.y;
  SetSmallInt(PushSlot(I), ScreenBitmap(I).Get(p.x, p.y) ? 1 : 0);
}

void MapxFunction(Interp& I) { MapFunction(I, false); }
void MapyFunction(Interp& I) { MapFunction(I, true); }

void GposxFunction(Interp& I) {
  EnsureGraphics(I);
  SetSignedInt(PushSlot(I), Gfx(I).text.x);
}

void GposyFunction(Interp& I) {
  EnsureGraphics(I);
  SetSignedInt(PushSlot(I), Gfx(I).text.y);
}

}  // namespace kalmir
