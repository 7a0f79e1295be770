#include "funcs/bit_functions.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "funcs/arguments.h"
#include "funcs/bit_kernels.h"

namespace kalmir {

namespace {

bool IsNonNegativeInteger(ValueRef v) { return v.isInteger() && !v.negative(); }

void RequireNonNegativeInteger(ValueRef v) {
  if (!IsNonNegativeInteger(v)) Raise(ErrorCode::IllegalParameter);
}

void SetIntegerLength(ValueRef v, size_t words) {
  v.setHeader(uint16_t(words));
  Normalize(v);
}

// ---- Two operands ------------------------------------------------------------------------

// m op x for two non-negative integers, into the first argument's slot,
// both read where they stand. Beyond the shorter operand, and gives zero
// words and or and xor the longer operand's words.
void Combine(Interp& I, BitOp op) {
  TwoViews args = ViewTwoArguments(I);
  ValueRef m = args.a.value, x = args.b.value, d = args.a.slot;
  RequireNonNegativeInteger(m);
  RequireNonNegativeInteger(x);
  size_t lm = m.len(), lx = x.len();
  size_t common = std::min(lm, lx), words = common;
  CombineBits(op, d.data(), m.data(), x.data(), 2 * common);
  if (op != BitOp::kAnd) {
    ValueRef longer = lm > lx ? m : x;
    words = std::max(lm, lx);
    if (longer.bytes() != d.bytes())
      std::memcpy(d.data() + 2 * common, longer.data() + 2 * common, 2 * (words - common));
  }
  SetIntegerLength(d, words);
  I.calc.Pop();
}

// ---- One bit of x --------------------------------------------------------------------------

enum class BitChange { Set, Reset, Reverse };

// bitset( n, x ) and its two siblings: n a word whose word index n \ 16 + 1
// is at most 540; x a non-negative integer, extended with zero words for a
// bit above it (bitreset( leaves such an x as it is).
void ChangeBit(Interp& I, BitChange change) {
  WordResult n = WordArgument(I);
  ExpectComma(I);
  EvalLastArgument(I);
  ValueRef x = TopValue(I);
  RequireNonNegativeInteger(x);
  if (!n.ok) Raise(ErrorCode::IllegalParameter);
  size_t w = n.value / 16 + 1;
  if (w > kMaxWords) Raise(ErrorCode::IllegalParameter);
  uint16_t bit = uint16_t(1u << (n.value % 16));
  size_t len = x.len();
  if (w > len) {
    if (change == BitChange::Reset) return;
    std::memset(x.data() + 2 * len, 0, 2 * (w - len));
    len = w;
  }
  uint16_t word = x.word(w);
  switch (change) {
    case BitChange::Set: word |= bit; break;
    case BitChange::Reset: word &= uint16_t(~bit); break;
    case BitChange::Reverse: word ^= bit; break;
  }
  x.setWord(w, word);
  SetIntegerLength(x, len);
}

// ---- Shifts ----------------------------------------------------------------------------------

// The magnitude of v (len words) shifted left by `bits`, into the same place;
// the caller has checked that the result fits 540 words. Returns its length.
size_t ShiftLeft(ValueRef v, size_t len, uint32_t bits) {
  size_t words = bits / 16, s = bits % 16;
  uint8_t* d = v.data();
  std::memmove(d + 2 * words, d, 2 * len);
  std::memset(d, 0, 2 * words);
  size_t out = len + words;
  if (s != 0) {
    uint16_t carry = 0;
    for (size_t k = words + 1; k <= out; ++k) {
      uint16_t w = v.word(k);
      v.setWord(k, uint16_t((w << s) | carry));
      carry = uint16_t(w >> (16 - s));
    }
    if (carry != 0) v.setWord(++out, carry);
  }
  return out;
}

// Shifted right by `bits` (bits shifted out are lost). Returns the length
// before normalisation.
size_t ShiftRight(ValueRef v, size_t len, uint32_t bits) {
  size_t words = bits / 16, s = bits % 16;
  if (words >= len) return 0;
  size_t out = len - words;
  std::memmove(v.data(), v.data() + 2 * words, 2 * out);
  if (s != 0) {
    for (size_t k = 1; k <= out; ++k) {
      uint16_t high = k < out ? v.word(k + 1) : 0;
      v.setWord(k, uint16_t((v.word(k) >> s) | (high << (16 - s))));
    }
  }
  return out;
}

size_t BitLength(ValueRef v) {
  return v.isZero() ? 0 : 16 * (v.len() - 1u) + std::bit_width(v.word(v.len()));
}

}  // namespace

void BitFunction(Interp& I) {
  TwoViews args = ViewTwoArguments(I);
  ValueRef n = args.a.value, x = args.b.value;
  RequireInteger(n);
  RequireInteger(x);
  uint16_t bit = 0;
  if (!n.negative() && n.len() <= 1) {
    uint16_t k = n.isZero() ? 0 : n.word(1);
    if (k / 16u < x.len()) bit = (x.word(k / 16u + 1) >> (k % 16)) & 1;
  }
  SetSmallInt(args.a.slot, bit);
  I.calc.Pop();
}

void BitandFunction(Interp& I) {
  Combine(I, BitOp::kAnd);
}
void BitorFunction(Interp& I) {
  Combine(I, BitOp::kOr);
}
void BitxorFunction(Interp& I) {
  Combine(I, BitOp::kXor);
}

void BitsetFunction(Interp& I) { ChangeBit(I, BitChange::Set); }
void BitresetFunction(Interp& I) { ChangeBit(I, BitChange::Reset); }
void BitreverseFunction(Interp& I) { ChangeBit(I, BitChange::Reverse); }

void BitcountFunction(Interp& I) {
  ArgumentView x = ViewLastArgument(I);
  RequireNonNegativeInteger(x.value);
  SetSmallInt(x.slot, uint16_t(CountBits(x.value.data(), 2 * size_t(x.value.len()))));
}

void SftFunction(Interp& I) {
  TwoArguments(I);
  ValueRef x = SecondValue(I), n = TopValue(I);
  if (!x.isPlain()) Raise(ErrorCode::IllegalParameter);
  RequireInteger(n);
  if (!x.isZero() && !n.isZero()) {
    const uint16_t keep = x.header() & (kSignBit | kTypeMask);
    size_t len = x.len();
    if (n.len() > 1) {
      if (!n.negative()) Raise(ErrorCode::Overflow);
      len = 0;  // shifted right by more than any value holds
    } else if (!n.negative()) {
      if ((BitLength(x) + n.word(1) + 15) / 16 > kMaxWords) Raise(ErrorCode::Overflow);
      len = ShiftLeft(x, len, n.word(1));
    } else {
      len = ShiftRight(x, len, n.word(1));
    }
    x.setHeader(uint16_t(keep | len));
    Normalize(x);
  }
  I.calc.Pop();
}

}  // namespace kalmir
