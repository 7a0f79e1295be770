#include "ext/graphics_paint.h"

#include <vector>

namespace kalmir {

namespace {

struct Span {
  int y = 0, left = 0, right = 0;
  bool Holds(int ry, int x) const { return y == ry && x >= left && x <= right; }
};

struct FillRecord {
  Span own;
  Span parent;
  bool hasParent = false;
  bool above = false;    // found above its parent (direction 1)
};

class Filler {
 public:
  Filler(const Bitmap& bm, const PixelRect& view, const FillPattern* tile, size_t freeBytes,
         volatile std::sig_atomic_t* breakArmed)
      : bm_(bm), view_(view), tile_(tile), free_(freeBytes), breakArmed_(breakArmed) {}

  void Fill(Point seed) {
    FillRecord first;
    first.own = FillRun(seed.y, FirstClearLeft(seed.y, seed.x), seed.x);
    // The row above is searched once for a run, which becomes the seed
    // run's parent.
    int up = seed.y - 1;
    FillRecord above;
    bool found = false;
    if (up >= view_.y1) {
      int p = bm_.Find(up, first.own.left, first.own.right, 1, false);
      if (p <= first.own.right) {
        int left = p == first.own.left ? FirstClearLeft(up, p) : p;
        above.own = FillRun(up, left, p);
        above.parent = first.own;
        above.hasParent = above.above = true;
        first.parent = above.own;
        first.hasParent = true;
        found = true;
      }
    }
    if (!Append(first)) return;
    if (found && !Append(above)) return;
    while (!records_.empty()) {
      for (size_t i = 0; i < records_.size(); ++i) {
        if ((++processed_ & 0xFFF) == 0 && breakArmed_ && *breakArmed_) return;
        if (!Process(i)) return;
        records_[i] = records_.back();   // the moved record waits for the next pass
        records_.pop_back();
      }
    }
  }

 private:
  // The leftmost clear pixel of the run through (x, y): left to the first
  // set pixel or the view's edge.
  int FirstClearLeft(int y, int x) const { return bm_.Find(y, x, view_.x1, -1, true) + 1; }

  // Fills from `left` to the right up to the first set pixel or the view's
  // edge (the scan starts at `from`, a clear pixel of the run).
  Span FillRun(int y, int left, int from) const {
    int right = bm_.Find(y, from, view_.x2, 1, true) - 1;
    bm_.FillSpan(y, left, right, tile_ ? tile_->RowByte(y) : 0xFF);
    return {y, left, right};
  }

  bool Fits(size_t bytes) const { return used_ + bytes + kPaintRecordBytes <= free_; }

  bool Append(const FillRecord& r) {
    if (!Fits(kPaintRecordBytes)) return false;
    used_ += kPaintRecordBytes;
    records_.push_back(r);
    return true;
  }

  // The recorded run that holds (x, y), if any; `own` tells whether it is a
  // record's own run or a completed one rather than a parent.
  const Span* Recorded(int y, int x, bool* own) const {
    for (const FillRecord& r : records_) {
      if (r.own.Holds(y, x)) return *own = true, &r.own;
      if (r.hasParent && r.parent.Holds(y, x)) return *own = false, &r.parent;
    }
    for (const Span& c : completed_)
      if (c.Holds(y, x)) return *own = true, &c;
    return nullptr;
  }

  // Scans row y under the record from `pos` to its right end; false when
  // the records' memory ran out.
  bool Scan(const FillRecord& rec, int y, int pos, bool* met) {
    if (y < view_.y1 || y > view_.y2) return true;
    const int end = rec.own.right;
    while (pos <= end) {
      int p = bm_.Find(y, pos, end, 1, false);
      if (p > end) break;
      // Only a tile leaves clear pixels inside filled runs.
      bool own = false;
      const Span* known = tile_ ? Recorded(y, p, &own) : nullptr;
      if (known) {
        if (own) *met = true;
        pos = known->right + 1;
        continue;
      }
      FillRecord found;
      found.own = FillRun(y, p == pos ? FirstClearLeft(y, p) : p, p);
      found.parent = rec.own;
      found.hasParent = true;
      found.above = y < rec.own.y;
      pos = found.own.right + 1;
      if (!Append(found)) return false;
    }
    return true;
  }

  bool Process(size_t i) {
    const FillRecord rec = records_[i];
    const int y = rec.own.y;
    bool met = false;
    if (rec.above) {
      if (!Scan(rec, y - 1, rec.own.left, &met)) return false;
      if (!Scan(rec, y + 1, rec.own.left + 1, &met)) return false;
    } else {
      if (!Scan(rec, y + 1, rec.own.left, &met)) return false;
      if (!Scan(rec, y - 1, rec.own.left, &met)) return false;
    }
    if (met) {
      if (!Fits(kCompletedRecordBytes)) return false;
      used_ += kCompletedRecordBytes;
      completed_.push_back(rec.own);
    }
    return true;
  }

  const Bitmap& bm_;
  const PixelRect& view_;
  const FillPattern* tile_;
  size_t free_;
  volatile std::sig_atomic_t* breakArmed_;
  size_t used_ = 0;
  size_t processed_ = 0;
  std::vector<FillRecord> records_;
  std::vector<Span> completed_;
};

}  // namespace

void FloodFill(const Bitmap& bm, const PixelRect& view, Point seed, const FillPattern* tile,
               size_t freeBytes, volatile std::sig_atomic_t* breakArmed) {
  Filler(bm, view, tile, freeBytes, breakArmed).Fill(seed);
}

}  // namespace kalmir
