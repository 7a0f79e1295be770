#include "ext/graphics_arc.h"

#include <algorithm>
#include <cstdlib>

#include "ext/graphics_line.h"
#include "host/error.h"

namespace kalmir {

namespace {

constexpr uint32_t kHalfTurn = 51471;      // pi * 2^14, rounded down
constexpr uint32_t kQuarterTurn = 25735;   // kHalfTurn / 2, rounded down
constexpr uint32_t kOne16 = 65536;
constexpr int kOne15 = 32767;

// The series for an angle x in units of 2^-16, below 0.79: each term is the
// previous one divided by the next two integers and multiplied by x^2 (the
// upper half of the 32-bit product), until a term is 0.
uint32_t AlternatingSeries(uint32_t first, uint32_t x2, uint32_t divisor) {
  int64_t sum = 0;
  int64_t term = first;
  for (int sign = 1; term != 0; sign = -sign, divisor += 2) {
    sum += sign * term;
    term = term / divisor / (divisor + 1);
    term = (term * x2) >> 16;
  }
  return uint32_t(sum);
}

// cos x as a 16-bit fraction, 65,536 standing for exactly 1.
uint32_t Cosine16(uint32_t x) {
  uint32_t x2 = uint32_t((uint64_t(x) * x) >> 16);
  uint32_t s = AlternatingSeries(x, x2, 3);                 // x - x^3/12 + x^5/360 - ...
  uint32_t oneMinusCos = uint32_t((uint64_t(x) * s) >> 16) / 2;
  return kOne16 - oneMinusCos;
}

uint32_t Sine16(uint32_t x) {
  uint32_t x2 = uint32_t((uint64_t(x) * x) >> 16);
  uint32_t t = AlternatingSeries(x2, x2, 4);                // x^2 - x^4/20 + x^6/840 - ...
  return x - uint32_t((uint64_t(x) * (t / 6)) >> 16);
}

int To15(uint32_t f16) { return std::min(int(f16 >> 1), kOne15); }

// The shorter axis of an ellipse scaled: q = floor(floor(short * 65536 /
// long) / 2), at least 1, and the coordinate becomes floor(v * q / 32768).
struct ArcScale {
  int rx, ry;
  int64_t q = 0;
  ArcScale(int x, int y) : rx(x), ry(y) {
    if (rx != ry) {
      int64_t shortAxis = std::min(rx, ry), longAxis = std::max(rx, ry);
      q = std::max<int64_t>(1, shortAxis * 65536 / longAxis / 2);
    }
  }
  Point operator()(Point p) const {
    if (rx > ry) p.y = int((int64_t(p.y) * q) >> 15);
    else if (rx < ry) p.x = int((int64_t(p.x) * q) >> 15);
    return p;
  }
};

enum class Stage : uint8_t { A, B, C, D };

// One step away from an axis (stages A and C): `along` moves every step;
// `across` moves when the error passes half its own step. The squares are
// of the coordinates before they move.
inline void LeaveAxis(int64_t& err, int& along, int& across, int stepAlong, int stepAcross) {
  const int64_t a = std::abs(along), b = std::abs(across);
  err += 2 * a + 1;
  if (err > 0 && err >= b) {
    err -= 2 * b - 1;
    across += stepAcross;
  }
  along += stepAlong;
}

// One step toward an axis (stages B and D): `toward` moves every step, the
// other coordinate when the error falls below minus half its step.
inline void ApproachAxis(int64_t& err, int& toward, int& other, int stepToward, int stepOther) {
  const int64_t a = std::abs(toward), b = std::abs(other);
  err -= 2 * a - 1;
  if (err < 0 && err < -b) {
    err += 2 * b + 1;
    other += stepOther;
  }
  toward += stepToward;
}

// Walks the digital circle of radius r counterclockwise on the screen from
// s (the pixel of direction `start`) and visits every pixel, s first, until
// the pixel e or the fifth time the walk comes to the horizontal axis.
template <class Visit>
void WalkArc(Direction start, Point s, Point e, int r, Visit&& visit) {
  int x = s.x, y = s.y;
  int64_t err = int64_t(x) * x + int64_t(y) * y - int64_t(r) * r;
  const bool cPos = start.c >= 0, sPos = start.s >= 0;
  int dx = cPos == sPos ? (cPos ? 1 : -1) : (cPos ? -1 : 1);
  int dy = cPos ? -1 : 1;
  const bool risingQuarter = cPos != sPos;   // upper right or lower left
  Stage stage = std::abs(start.c) >= std::abs(start.s) ? (risingQuarter ? Stage::A : Stage::D)
                                                         : (risingQuarter ? Stage::B : Stage::C);
  int axisVisits = (y == 0 && stage != Stage::D) ? 1 : 0;
  visit(Point{x, y});
  for (;;) {
    if (x == e.x && y == e.y) return;
    for (;;) {
      int ax = std::abs(x), ay = std::abs(y);
      bool runs = stage == Stage::A ? ay < ax
                : stage == Stage::B ? x != 0
                : stage == Stage::C ? ax < ay
                                    : y != 0;
      if (runs) break;
      switch (stage) {
        case Stage::A: stage = Stage::B; break;
        case Stage::B: dy = -dy; stage = Stage::C; break;
        case Stage::C: stage = Stage::D; break;
        case Stage::D:
          if (++axisVisits >= 5) return;
          dx = -dx;
          stage = Stage::A;
          break;
      }
    }
    switch (stage) {
      case Stage::A: LeaveAxis(err, y, x, dy, dx); break;
      case Stage::B: ApproachAxis(err, x, y, dx, dy); break;
      case Stage::C: LeaveAxis(err, x, y, dx, dy); break;
      case Stage::D: ApproachAxis(err, y, x, dy, dx); break;
    }
    visit(Point{x, y});
  }
}

// Bounds of one row of a filled sector; kNoBound marks an empty one.
struct SectorRow {
  int left = kNoBound, right = kNoBound;     // L and R', from the arc
  int a1 = kNoBound, b1 = kNoBound;          // the start radius
  int a2 = kNoBound, b2 = kNoBound;          // the end radius
};

void AddToSpan(int& a, int& b, int x) {
  if (a == kNoBound) {
    a = b = x;
  } else {
    a = std::min(a, x);
    b = std::max(b, x);
  }
}

// The rows of a radius from the centre to `to`, rasterised as a line is and
// clipped to the view, into one of the two spans; then drawn.
void AddRadius(const Bitmap& bm, const PixelRect& v, Point centre, Point to, bool colour,
               SectorRow* rows, bool endRadius) {
  auto add = [&](int x, int y) {
    if (!v.Contains(x, y)) return;
    SectorRow& r = rows[y];
    if (endRadius) AddToSpan(r.a2, r.b2, x);
    else AddToSpan(r.a1, r.b1, x);
  };
  RasterLine(
      centre, to,
      [&](int y, int x, int count, int step) {
        for (int k = 0; k < count; ++k) add(x + k * step, y);
      },
      [&](int x, int y, int count, int step) {
        for (int k = 0; k < count; ++k) add(x, y + k * step);
      });
  for (int y = v.y1; y <= v.y2; ++y) {
    const SectorRow& r = rows[y];
    int a = endRadius ? r.a2 : r.a1, b = endRadius ? r.b2 : r.b1;
    if (a != kNoBound) bm.FillSpan(y, a, b, colour ? 0xFF : 0x00);
  }
}

// Resolves one row's bounds against the spans and fills its interior.
void FillSectorRow(const Bitmap& bm, const PixelRect& v, int y, SectorRow r, int startY, int endY,
                   const FillPattern& fill) {
  bool hasL = r.left != kNoBound, hasR = r.right != kNoBound;
  bool s1 = r.a1 != kNoBound, s2 = r.a2 != kNoBound;
  int l = r.left, rr = r.right;
  if (hasL && s1 && l >= r.a1) {
    l = std::max(l, r.b1 + 1);
    s1 = false;
    if (startY < 0) hasL = false;
  }
  if (hasL && s2 && l >= r.a2) {
    l = std::max(l, r.b2 + 1);
    s2 = false;
    if (endY > 0) hasL = false;
  }
  if (hasR && s2 && rr <= r.b2) {
    rr = std::min(rr, r.a2 - 1);
    s2 = false;
    if (endY < 0) hasR = false;
  }
  if (hasR && s1 && rr <= r.b1) {
    rr = std::min(rr, r.a1 - 1);
    s1 = false;
    if (startY > 0) hasR = false;
  }
  if (s1 && s2) {
    if (r.a2 < r.a1) {
      std::swap(r.a1, r.a2);
      std::swap(r.b1, r.b2);
    }
    if (r.b1 + 1 >= r.a2) {
      r.b1 = std::max(r.b1, r.b2);
      s2 = false;
    }
  } else if (s2) {
    r.a1 = r.a2;
    r.b1 = r.b2;
    s1 = true;
    s2 = false;
  }
  auto span = [&](int from, int to) { bm.FillSpanClipped(y, from, to, fill, v); };
  if (hasL && !s1) {
    if (hasR) span(l, rr);
  } else if (hasL) {
    span(l, r.a1 - 1);
    if (hasR) span(s2 ? r.b2 + 1 : r.b1 + 1, rr);
    else if (s2) span(r.b1 + 1, r.a2 - 1);
  } else if (s1) {
    if (s2) span(r.b1 + 1, r.a2 - 1);
    else if (hasR) span(r.b1 + 1, rr);
  }
}

}  // namespace

FixedAngle AngleOf(ValueRef v, uint16_t point) {
  uint16_t h = v.header();
  FixedAngle a;
  if (h == 0) return a;
  unsigned len = h & kLenMask;
  uint16_t whole = 0, fraction = 0;
  if (v.isInteger()) {
    whole = v.word(1);
  } else if (v.isReal()) {
    if (len > point) whole = v.word(point + 1);
    if (len >= point) fraction = v.word(point);
  } else {
    Raise(ErrorCode::IllegalParameter);
  }
  a.negative = v.negative();
  a.magnitude = (uint32_t(whole & 0x7FFF) << 16) | fraction;
  return a;
}

Direction DirectionOf(FixedAngle a) {
  uint32_t units = a.magnitude >> 2;          // |a| * 2^14
  uint32_t halfTurns = units / kHalfTurn;
  uint32_t r = units % kHalfTurn;
  bool negCos = halfTurns & 1, negSin = halfTurns & 1;
  if (r > kHalfTurn - r) {
    r = kHalfTurn - r;
    negCos = !negCos;
  }
  uint32_t cos16, sin16;
  if (r > kQuarterTurn - r) {
    uint32_t other = 4 * (kQuarterTurn - r);
    cos16 = Sine16(other);
    sin16 = Cosine16(other);
  } else {
    cos16 = Cosine16(4 * r);
    sin16 = Sine16(4 * r);
  }
  if (a.negative) negSin = !negSin;
  int c = To15(cos16), s = To15(sin16);
  return Direction{negCos ? -c : c, negSin ? s : -s};
}

Point CirclePixel(Direction dir, int r) {
  const int64_t ac = std::abs(dir.c), as = std::abs(dir.s);
  int64_t x = ac * r / 32768, y = as * r / 32768;
  const int64_t r2 = int64_t(r) * r;
  int64_t d = r2 - x * x - y * y;
  if (d < 0) {
    while (-d >= std::max(x, y)) {
      int64_t& smaller = x >= y ? y : x;
      int64_t& other = x >= y ? x : y;
      --(smaller == 0 ? other : smaller);
      d = r2 - x * x - y * y;
    }
  } else {
    int64_t& a = ac >= as ? x : y;
    for (;;) {
      if (d <= a) break;
      int64_t d2 = d - (2 * a + 1);
      if (d2 > 0) {
        ++a;
        d = d2;
        continue;
      }
      if (-d2 <= a) ++a;
      break;
    }
  }
  return Point{int(dir.c < 0 ? -x : x), int(dir.s < 0 ? -y : y)};
}

void DrawArc(const Bitmap& bm, const PixelRect& view, const Ellipse& f, Direction start,
             Direction end, bool colour) {
  const int r = f.larger();
  Point s = CirclePixel(start, r), e = CirclePixel(end, r);
  if (s.x == e.x && s.y == e.y) return DrawOutline(bm, view, f, colour);
  const ArcScale scale(f.rx, f.ry);
  WalkArc(start, s, e, r, [&](Point p) {
    Point q = scale(p);
    bm.Plot(f.centre.x + q.x, f.centre.y + q.y, colour, view);
  });
}

void DrawSector(const Bitmap& bm, const PixelRect& view, const Ellipse& f, Direction start,
                Direction end, bool colour, const FillPattern& fill) {
  const int r = f.larger();
  Point s = CirclePixel(start, r), e = CirclePixel(end, r);
  if (s.x == e.x && s.y == e.y) return DrawFilledEllipse(bm, view, f, colour, fill);
  const ArcScale scale(f.rx, f.ry);
  SectorRow rows[kScreenHeight];
  const Point c = f.centre;
  WalkArc(start, s, e, r, [&](Point p) {
    Point q = scale(p);
    int x = c.x + q.x, y = c.y + q.y;
    bm.Plot(x, y, colour, view);
    if (y < view.y1 || y > view.y2) return;
    SectorRow& row = rows[y];
    if (q.x >= 0) {
      int bound = std::min(x - 1, view.x2);
      row.right = row.right == kNoBound ? bound : std::min(row.right, bound);
    } else {
      int bound = std::max(x + 1, view.x1);
      row.left = row.left == kNoBound ? bound : std::max(row.left, bound);
    }
  });
  Point sEnd = scale(s), eEnd = scale(e);
  AddRadius(bm, view, c, Point{c.x + sEnd.x, c.y + sEnd.y}, colour, rows, false);
  AddRadius(bm, view, c, Point{c.x + eEnd.x, c.y + eEnd.y}, colour, rows, true);
  for (int y = view.y1; y <= view.y2; ++y) FillSectorRow(bm, view, y, rows[y], s.y, e.y, fill);
}

}  // namespace kalmir
