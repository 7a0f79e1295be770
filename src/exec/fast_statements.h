// The statements of inner loops done inside the statement loop, with the
// TextPointer kept in a register: `next` of a short or small long control
// variable, `if` with a small integer condition, and `inc`/`dec` of a
// scalar. Each returns false,
// having changed nothing, when the statement needs more than the fast path
// gives (an error to raise, a first execution that fills a LinkSlot, a
// value that is not a small integer); the statement's handler then runs.
#pragma once

#include <cstdint>

#include "text/tokens.h"
#include "value/fast_eval.h"
#include "value/interp.h"

namespace kalmir::fast {

#define KALMIR_FAST [[gnu::always_inline]] inline

// Whether a jump-target item may start at this byte (a line or label reference).
KALMIR_FAST bool MaybeJumpTarget(uint8_t b) { return kTokenClass[b] & kJumpTarget; }

// `next`, entered with tp after its token.
KALMIR_FAST bool Next(Interp& I, uint8_t* image, uint16_t& tp) {
  int depth = I.forDepth;
  if (depth == 0) return false;
  ForFrame& f = I.forStack[depth - 1];
  const uint8_t* ds = DataSpace(image);
  uint16_t after = tp;
  if (tok::isVariable(ds[tp])) {  // `next v`: v must be the loop's own
    const uint8_t* ref = ds + tp;
    uint32_t index = Load16(ref + 2);
    if (ref[0] != f.cls || (f.cls == tok::kVarShort ? index : EntryValue(image, index)) != f.var)
      return false;
    after = uint16_t(tp + 2 + ref[1]);
  }
  if (f.cls == tok::kVarShort) {
    uint8_t* w = image + (uint32_t(mm::kVariableTableSeg) << 4) + f.var * mm::kVariableEntryBytes +
                 kEntryValue;
    Small r = ShortToSmall(Load16(w)) + ShortToSmall(f.step);
    if (r >= 0x8000 || r <= -0x8000) return false;
    Store16(w, r < 0 ? uint16_t(kSignBit | uint16_t(-r)) : uint16_t(r));
  } else {
    uint8_t* p = image + (uint32_t(f.var) << 4);
    uint32_t h = Load16(p);
    uint32_t step = f.step;
    // Counting up within the words the value has: only the magnitude
    // changes, which keeps the dependency from pass to pass short.
    if (h == 1 && step < 0x8000 && Load16(p + 2) + step <= 0xFFFF) {
      Store16(p + 2, Load16(p + 2) + step);
      goto counted;
    }
    if (h == 2 && step < 0x8000 && Load32(p + 2) + step <= 0xFFFFFFFF) {
      Store32(p + 2, uint32_t(Load32(p + 2) + step));
      goto counted;
    }
    Small v;
    if (!IntegerAt(p, v)) return false;
    v += ShortToSmall(f.step);
    unsigned len = IntegerWords(v);
    uint16_t capacity = I.prec.word;
    if (len > capacity) return false;
    WriteInteger(p, v, len, capacity >= 4);
  }
counted:
  if (--f.count != 0) {
    tp = f.body;
  } else {
    I.forDepth = depth - 1;
    tp = after;
  }
  return true;
}

// `if`, entered with tp after its token (at its LinkSlot). Room(I) must
// hold. A false condition whose branch begins with a jump target is left to
// the handler, which jumps.
KALMIR_FAST bool If(Interp& I, const uint8_t* image, uint16_t& tp) {
  const uint8_t* ds = DataSpace(image);
  uint16_t pos = uint16_t(tp + 2);
  bool invert = ds[pos] == tok::kNot;
  if (invert) ++pos;
  Small v;
  if (!ExpressionInRoom(I, image, pos, v)) return false;
  if ((v != 0) != invert) {
    tp = pos;
    return true;
  }
  uint16_t target = uint16_t(Load16(ds + tp));
  if (target == 0 || MaybeJumpTarget(ds[target])) return false;
  tp = target;
  return true;
}

// `inc v` and `dec v` of one scalar: false for a list, an array element, a
// value that is not a small integer or a step that needs an error.
KALMIR_FAST bool IncDec(Interp& I, uint8_t* image, uint16_t& tp, int delta) {
  const uint8_t* ds = DataSpace(image);
  const uint8_t* ref = ds + tp;
  uint8_t cls = ref[0];
  uint16_t after = uint16_t(tp + 2 + ref[1]);
  if (cls != tok::kVarShort && cls != tok::kVarLong && cls != tok::kVarXLong) return false;
  if (ds[after] == tok::kComma) return false;
  uint8_t* entry = image + (uint32_t(mm::kVariableTableSeg) << 4) +
                   Load16(ref + 2) * mm::kVariableEntryBytes;
  if (cls == tok::kVarShort) {
    Small r = ShortToSmall(Load16(entry + kEntryValue)) + delta;
    if (r >= 0x8000 || r <= -0x8000) return false;
    Store16(entry + kEntryValue, r < 0 ? uint16_t(kSignBit | uint16_t(-r)) : uint16_t(r));
  } else {
    uint8_t* p = image + (Load16(entry + kEntryValue) << 4);
    Small v;
    if (!IntegerAt(p, v)) return false;
    v += delta;
    unsigned len = IntegerWords(v);
    uint16_t capacity = cls == tok::kVarLong ? I.prec.word : kMaxWords;
    if (len > capacity) return false;
    WriteInteger(p, v, len, capacity >= 4);
  }
  tp = after;
  return true;
}

#undef KALMIR_FAST

}  // namespace kalmir::fast
