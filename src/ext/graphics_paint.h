// The flood fill of `paint`: the 4-connected region of clear pixels around
// a seed, bounded by set pixels and the view's edges, filled run by run.
//
// Each filled run is a record (its left and right end, those of its parent
// run, and whether it was found below (0) or above (1) its parent) in an
// array processed in passes: a record's neighbouring rows are scanned for
// clear pixels, the runs found there are filled and appended, and the
// record is removed by moving the array's last record into its place. A
// clear pixel inside a run already recorded (in the array, as a parent, or
// in the list of completed runs) is passed over; that matters with a tile,
// whose runs keep clear pixels. The records take the free memory between
// the end of the program text and the calculation stack (10 bytes each, 5
// for a completed run); when fewer than 10 bytes would remain, the fill
// stops where it is, without an error. A break (Ctrl-C) also stops it, so
// that the statement loop can break right after.
#pragma once

#include <csignal>
#include <cstddef>

#include "ext/graphics_bitmap.h"
#include "ext/graphics_coords.h"

namespace kalmir {

inline constexpr size_t kPaintRecordBytes = 10;
inline constexpr size_t kCompletedRecordBytes = 5;

// Fills from `seed` (which must be clear and inside the view): every pixel
// of the region set, or with `tile` the runs drawn with it. `freeBytes` is
// the memory the records may take; `breakArmed` is looked at now and then.
void FloodFill(const Bitmap& bm, const PixelRect& view, Point seed, const FillPattern* tile,
               size_t freeBytes, volatile std::sig_atomic_t* breakArmed);

}  // namespace kalmir
