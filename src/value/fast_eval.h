// Small integer expressions evaluated in registers, the common case in
// loops: one operand, or two joined by +, -, * or a comparison, where an
// operand is a number item, a scalar variable, or an element of a
// one-dimensional array indexed by such a number or scalar, and every
// value involved is an integer of at most three words.
//
// The general evaluator gives the same value for all of these, and none of
// them can fail there. Anything else makes the fast path decline before it
// has changed anything, and the caller evaluates the general way; so does a
// calculation or operator stack so full that the general path might stop
// with "Calculation stack full" where the fast one would not.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "host/error.h"
#include "host/memory_map.h"
#include "text/tokens.h"
#include "text/variable_entry.h"
#include "value/array_block.h"
#include "value/interp.h"
#include "value/value.h"

namespace kalmir::fast {

#define KALMIR_FAST [[gnu::always_inline]] inline

// Operands have at most three words (below 2^48), so sums stay far inside
// 64 bits; products are taken only of factors below 2^31.
using Small = int64_t;

// ---- Unaligned little-endian access to the image ------------------------------------

KALMIR_FAST uint64_t Load64(const uint8_t* p) {
  uint64_t x;
  std::memcpy(&x, p, 8);
  if constexpr (std::endian::native == std::endian::big) x = __builtin_bswap64(x);
  return x;
}
KALMIR_FAST uint32_t Load16(const uint8_t* p) {
  uint16_t w;
  std::memcpy(&w, p, 2);
  if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap16(w);
  return w;
}
// One 16-bit store (two byte stores would defeat store-to-load forwarding
// when the word is read back at once, as `next` and the loop body do).
KALMIR_FAST void Store16(uint8_t* p, uint32_t x) {
  uint16_t w = uint16_t(x);
  if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap16(w);
  std::memcpy(p, &w, 2);
}
KALMIR_FAST uint64_t Load32(const uint8_t* p) {
  uint32_t x;
  std::memcpy(&x, p, 4);
  if constexpr (std::endian::native == std::endian::big) x = __builtin_bswap32(x);
  return x;
}
KALMIR_FAST void Store32(uint8_t* p, uint32_t x) {
  if constexpr (std::endian::native == std::endian::big) x = __builtin_bswap32(x);
  std::memcpy(p, &x, 4);
}
KALMIR_FAST void Store64(uint8_t* p, uint64_t x) {
  if constexpr (std::endian::native == std::endian::big) x = __builtin_bswap64(x);
  std::memcpy(p, &x, 8);
}

// The image seen from the fast path: its first byte.
KALMIR_FAST const uint8_t* Image(const Interp& I) { return I.mem.linear(0); }
KALMIR_FAST uint8_t* Image(Interp& I) { return I.mem.linear(0); }
KALMIR_FAST const uint8_t* DataSpace(const uint8_t* image) { return image + mm::kDataBase; }
KALMIR_FAST const uint8_t* Paragraph(const uint8_t* image, uint32_t seg) {
  return image + (seg << 4);
}
KALMIR_FAST uint32_t EntryValue(const uint8_t* image, uint32_t index) {
  return Load16(image + (uint32_t(mm::kVariableTableSeg) << 4) + index * mm::kVariableEntryBytes +
                kEntryValue);
}

// ---- Token classes ------------------------------------------------------------------

inline constexpr uint8_t kEnds = 1;      // the evaluator ends an expression here
inline constexpr uint8_t kArray = 2;     // array reference
inline constexpr uint8_t kNumberTail = 4;  // "." or #i: a number item goes on
inline constexpr uint8_t kJumpTarget = 8;  // a line or label reference may start here

inline constexpr std::array<uint8_t, 256> kTokenClass = [] {
  std::array<uint8_t, 256> t{};
  for (int b = 0; b < 0xF0; ++b) {
    bool op = b == tok::kOr || b == tok::kAnd || (b >= 0xD0 && b <= 0xEF);
    if (!op) t[b] |= kEnds;
  }
  t[tok::kVarShortArray] |= kArray;
  t[tok::kVarLongArray] |= kArray;
  t[tok::kVarXLongArray] |= kArray;
  t[tok::kDot] |= kNumberTail;
  t[tok::kImag] |= kNumberTail;
  t[tok::kNumWord] |= kJumpTarget;
  t[tok::kLineBound] |= kJumpTarget;
  t[tok::kLabel] |= kJumpTarget;
  t[tok::kLabelBound] |= kJumpTarget;
  return t;
}();

KALMIR_FAST bool EndsExpression(uint8_t t) { return kTokenClass[t] & kEnds; }

// ---- Operands -------------------------------------------------------------------------

// Room for what the general path would push for an expression the fast
// path takes: at most three slots and four operator-stack bytes.
KALMIR_FAST bool Room(const Interp& I) {
  return int(I.calc.top) - 3 * int(mm::kSlotBytes) >= int(I.calc.limit) &&
         I.opTop + 4 <= int(I.ops.size());
}

// The integer value at p, if it has at most three words. Reads eight bytes
// after the header whatever the length: every place a value is kept has
// them inside the image.
inline constexpr uint64_t kWordsMask[4] = {0, 0xFFFF, 0xFFFFFFFF, 0xFFFFFFFFFFFF};

KALMIR_FAST bool IntegerAt(const uint8_t* p, Small& v) {
  uint32_t h = Load16(p);
  if (h == 1) {  // one positive word: the usual loop counter
    v = Load16(p + 2);
    return true;
  }
  uint32_t len = h & 0x7FFF;  // also refuses every type other than integer
  if (len > 3) return false;
  Small m = Small(Load64(p + 2) & kWordsMask[len]);
  v = (h & kSignBit) ? -m : m;
  return true;
}

KALMIR_FAST Small ShortToSmall(uint32_t w) {
  Small m = w & 0x7FFF;
  return (w & kSignBit) ? -m : m;
}

// A number item 0xF0 or 0xF1, or a scalar variable. A number followed by
// "." (a decimal fraction) or #i is left to the general path.
KALMIR_FAST bool ScalarOperand(const uint8_t* image, uint16_t& pos, Small& v) {
  const uint8_t* ds = DataSpace(image);
  const uint8_t* p = ds + pos;
  uint8_t b = p[0];
  if (b == tok::kVarLong || b == tok::kVarXLong) {
    if (!IntegerAt(Paragraph(image, EntryValue(image, Load16(p + 2))), v)) return false;
    pos = uint16_t(pos + 2 + p[1]);
    return true;
  }
  if (b == tok::kNumWord) {
    v = Load16(p + 1);
    pos = uint16_t(pos + 3);
  } else if (b == tok::kVarShort) {
    v = ShortToSmall(EntryValue(image, Load16(p + 2)));
    pos = uint16_t(pos + 2 + p[1]);
    return true;
  } else if (b == tok::kNumZero) {
    v = 0;
    pos = uint16_t(pos + 1);
  } else {
    return false;
  }
  return !(kTokenClass[ds[pos]] & kNumberTail);
}

// Element `index` of the dimensioned one-dimensional array of the reference
// at p, if the index is within the bounds; nullptr otherwise.
KALMIR_FAST uint8_t* Element1(const Interp& I, const uint8_t* image, const uint8_t* p,
                              Small index) {
  uint32_t storage = EntryValue(image, Load16(p + 2));
  const uint8_t* block = Paragraph(image, storage);
  if (storage == 0 || Load16(block + array_block::kDimensions) != 1) return nullptr;
  if (uint64_t(index) > Load16(block + array_block::MaxIndexOffset(0))) return nullptr;
  uint32_t elemBytes = p[0] == tok::kVarShortArray  ? 2
                       : p[0] == tok::kVarLongArray ? 2u * (I.prec.word + 1u)
                                                    : 2u * kSlotWords;
  return const_cast<uint8_t*>(block) + array_block::kHeaderBytes + uint32_t(index) * elemBytes;
}

// At an array reference: the element, when the index is a scalar operand
// followed by ")" and the array is one-dimensional; `pos` is then left after
// the ")".
KALMIR_FAST uint8_t* ArrayElement(const Interp& I, const uint8_t* image, uint16_t& pos) {
  const uint8_t* p = DataSpace(image) + pos;
  uint16_t at = uint16_t(pos + 2 + p[1]);
  Small index;
  if (!ScalarOperand(image, at, index) || DataSpace(image)[at] != tok::kCloseParen) return nullptr;
  uint8_t* elem = Element1(I, image, p, index);
  if (elem) pos = uint16_t(at + 1);
  return elem;
}

// A scalar operand, or an element of a one-dimensional array whose index is
// a scalar operand.
KALMIR_FAST bool Operand(const Interp& I, const uint8_t* image, uint16_t& pos, Small& v) {
  uint8_t cls = DataSpace(image)[pos];
  if (!(kTokenClass[cls] & kArray)) return ScalarOperand(image, pos, v);
  uint16_t at = pos;
  const uint8_t* elem = ArrayElement(I, image, at);
  if (!elem) return false;
  if (cls == tok::kVarShortArray) {
    v = ShortToSmall(Load16(elem));
  } else if (!IntegerAt(elem, v)) {
    return false;
  }
  pos = at;
  return true;
}

KALMIR_FAST uint64_t Magnitude(Small v) { return v < 0 ? uint64_t(-v) : uint64_t(v); }

// The expression from `pos`, when Room(I) holds: on success `pos` is left on
// the token that ends it.
KALMIR_FAST bool ExpressionInRoom(const Interp& I, const uint8_t* image, uint16_t& pos,
                                  Small& v) {
  const uint8_t* ds = DataSpace(image);
  uint16_t at = pos;
  // A one-word number alone, the most common right-hand side.
  uint8_t after = kTokenClass[ds[uint16_t(at + 3)]];
  if (ds[at] == tok::kNumWord && (after & (kEnds | kNumberTail)) == kEnds) {
    v = Load16(ds + at + 1);
    pos = uint16_t(at + 3);
    return true;
  }
  if (!Operand(I, image, at, v)) return false;
  uint8_t t = ds[at];
  if (!EndsExpression(t)) {
    Small b;
    ++at;
    if (!Operand(I, image, at, b) || !EndsExpression(ds[at])) return false;
    if (t == tok::kPlus) {
      v += b;
    } else if (t == tok::kMinus) {
      v -= b;
    } else if (t >= tok::kEq && t <= tok::kNe) {
      int code = v == b ? 1 : v > b ? 2 : 4;
      v = (code & (t & 7)) ? 1 : 0;
    } else if (t == tok::kMul && ((Magnitude(v) | Magnitude(b)) >> 31) == 0) {
      v *= b;
    } else {
      return false;
    }
  }
  pos = at;
  return true;
}

// The same, checking the room first.
KALMIR_FAST bool Expression(const Interp& I, uint16_t& pos, Small& v) {
  return Room(I) && ExpressionInRoom(I, Image(I), pos, v);
}

// ---- Results ---------------------------------------------------------------------------

// Words of a magnitude, and of the integer v.
KALMIR_FAST unsigned MagnitudeWords(uint64_t m) { return unsigned(79 - std::countl_zero(m)) / 16; }
KALMIR_FAST unsigned IntegerWords(Small v) { return MagnitudeWords(Magnitude(v)); }

// Writes v (of `len` words) as an integer Value at dst. With `room` for four
// data words the magnitude is written in one move.
KALMIR_FAST void WriteInteger(uint8_t* dst, Small v, unsigned len, bool room) {
  uint64_t m = Magnitude(v);
  if (room) {
    Store64(dst + 2, m);
  } else {
    for (unsigned i = 1; i <= len; ++i, m >>= 16) Store16(dst + 2 * i, uint16_t(m));
  }
  Store16(dst, len == 0 ? 0 : uint16_t(len | (v < 0 ? kSignBit : 0)));
}

// As a short location holds it: "Overflow" from magnitude 0x8000 on.
KALMIR_FAST uint16_t ToShort(Small v) {
  if (v >= 0x8000 || v <= -0x8000) Raise(ErrorCode::Overflow);
  return v < 0 ? uint16_t(kSignBit | uint16_t(-v)) : uint16_t(v);
}

// Stores v into a location of `capacity` data words by the assignment
// rules ("Overflow" when it has more words).
KALMIR_FAST void StoreLong(uint8_t* dst, Small v, uint16_t capacity) {
  unsigned len = IntegerWords(v);
  if (len > capacity) Raise(ErrorCode::Overflow);
  WriteInteger(dst, v, len, capacity >= 4);
}

// ---- Assignment ------------------------------------------------------------------------

// `v = x` at the variable reference at `ref`, for a scalar or an element of
// a one-dimensional array with a simple index, and a small integer x: the
// common case in loops. On success `tp` is left after the statement; false,
// with nothing done, for anything else. Room(I) must hold.
KALMIR_FAST bool Assignment(Interp& I, uint8_t* image, uint16_t ref, uint16_t& tp) {
  const uint8_t* ds = DataSpace(image);
  uint8_t cls = ds[ref];
  uint16_t pos = ref;
  uint8_t* dst;
  if (kTokenClass[cls] & kArray) {
    dst = ArrayElement(I, image, pos);
    if (!dst) return false;
  } else {
    pos = uint16_t(ref + 2 + ds[ref + 1]);
    uint8_t* entry = image + (uint32_t(mm::kVariableTableSeg) << 4) +
                     Load16(ds + ref + 2) * mm::kVariableEntryBytes;
    dst = cls == tok::kVarShort ? entry + kEntryValue : image + (Load16(entry + kEntryValue) << 4);
  }
  if (ds[pos] != tok::kEq) return false;
  ++pos;
  Small v;
  if (!ExpressionInRoom(I, image, pos, v)) return false;
  tp = pos;
  I.tp = pos;  // the position of a failing store
  switch (cls) {
    case tok::kVarShort:
    case tok::kVarShortArray:
      Store16(dst, ToShort(v));
      break;
    case tok::kVarLong:
    case tok::kVarLongArray:
      StoreLong(dst, v, I.prec.word);
      break;
    default:
      StoreLong(dst, v, kMaxWords);
      break;
  }
  return true;
}

#undef KALMIR_FAST

}  // namespace kalmir::fast
