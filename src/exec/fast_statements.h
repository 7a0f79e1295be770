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

// Where a `for` loop's control variable lives: a short variable's entry
// value word, or a long variable's value.
KALMIR_FAST uint8_t* ControlVariable(uint8_t* image, const ForFrame& f) {
  if (f.cls == tok::kVarShort)
    return image + (uint32_t(mm::kVariableTableSeg) << 4) + f.var * mm::kVariableEntryBytes +
           kEntryValue;
  return image + (uint32_t(f.var) << 4);
}

// Adds the step (sign-magnitude) to the control variable at p; false,
// having changed nothing, when the step needs the handler (a result that
// does not fit a short variable or the long variable's words, a value that
// is not a small integer).
KALMIR_FAST bool StepVariable(const Interp& I, uint8_t* p, bool isShort, uint32_t step) {
  if (isShort) {
    Small r = ShortToSmall(Load16(p)) + ShortToSmall(step);
    if (r >= 0x8000 || r <= -0x8000) return false;
    Store16(p, r < 0 ? uint16_t(kSignBit | uint16_t(-r)) : uint16_t(r));
    return true;
  }
  uint32_t h = Load16(p);
  // Counting up within the words the value has: only the magnitude
  // changes, which keeps the dependency from pass to pass short.
  if (h == 1 && step < 0x8000 && Load16(p + 2) + step <= 0xFFFF) {
    Store16(p + 2, Load16(p + 2) + step);
    return true;
  }
  if (h == 2 && step < 0x8000 && Load32(p + 2) + step <= 0xFFFFFFFF) {
    Store32(p + 2, uint32_t(Load32(p + 2) + step));
    return true;
  }
  Small v;
  if (!IntegerAt(p, v)) return false;
  v += ShortToSmall(step);
  unsigned len = IntegerWords(v);
  uint16_t capacity = I.prec.word;
  if (len > capacity) return false;
  WriteInteger(p, v, len, capacity >= 4);
  return true;
}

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
  if (!StepVariable(I, ControlVariable(image, f), f.cls == tok::kVarShort, f.step)) return false;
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
