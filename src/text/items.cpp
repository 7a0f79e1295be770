#include "text/items.h"

#include "host/error.h"
#include "text/tokens.h"

namespace kalmir {

namespace {

constexpr uint16_t LongLength(uint16_t header) { return uint16_t(3 + 2 * (header & 0x03FF)); }

// Length of the item at p when it does not depend on a scan (strings and rem
// are scanned by the callers); 0 for a byte that starts no item.
size_t FixedLength(const uint8_t* p) {
  uint8_t b = p[0];
  if (b < 0x80) return 1;
  if (b == tok::kFuncPrefix) return (p[1] == tok::fn::kAndList || p[1] == tok::fn::kOrList) ? 4 : 2;
  if (tok::isVariable(b)) return size_t(2) + p[1];
  if (b <= 0xEF) {
    if (b == tok::kExtPrefix) return 2;
    if (b == tok::kElseif) return 6;
    if (b == tok::kHex) return 1 + (p[1] == tok::kNumLong ? LongLength(Memory::load16(p + 2)) : 0);
    return tok::hasLinkSlot(b) ? 3 : 1;
  }
  switch (b) {
    case tok::kNumZero: return 1;
    case tok::kNumWord:
    case tok::kLineBound: return 3;
    case tok::kNumLong: return LongLength(Memory::load16(p + 1));
    case tok::kLabel:
    case tok::kLabelBound: return size_t(4) + p[1];
    default: return 0;
  }
}

}  // namespace

const uint8_t* NextItem(const uint8_t* p) {
  if (p[0] == tok::kQuote) {
    const uint8_t* q = p + 1;
    while (*q != tok::kQuote && *q != tok::kEol) ++q;
    return *q == tok::kQuote ? q + 1 : q;
  }
  if (p[0] == tok::kRem) {
    const uint8_t* q = p + 3;
    while (*q != tok::kEol) ++q;
    return q;
  }
  size_t n = FixedLength(p);
  return n ? p + n : nullptr;
}

const uint8_t* SkipItem(const uint8_t* p) {
  const uint8_t* q = NextItem(p);
  if (!q) Raise(ErrorCode::SyntaxError);
  return q;
}

namespace {

// One step in the data space. Strings and rem text are scanned with 16-bit
// offsets, which wrap as the machine's do; a line end always stops the scan
// (the 64 KB bound only guards against a space without any).
bool Step(const Memory& mem, uint16_t pos, bool followRem, uint16_t& next) {
  uint8_t b = mem.byte(pos);
  if (b == tok::kQuote || b == tok::kRem) {
    if (b == tok::kRem && followRem) {
      if (uint16_t target = mem.word(uint16_t(pos + 1))) {
        next = target;
        return true;
      }
    }
    uint16_t q = uint16_t(pos + (b == tok::kRem ? 3 : 1));
    for (uint32_t n = 0; n < 0x10000; ++n, ++q) {
      uint8_t c = mem.byte(q);
      if (c == tok::kEol) break;
      if (c == tok::kQuote && b == tok::kQuote) {
        ++q;
        break;
      }
    }
    next = q;
    return true;
  }
  // Fixed-length items are told by their first four bytes at most.
  uint8_t head[4];
  for (int i = 0; i < 4; ++i) head[i] = mem.byte(uint16_t(pos + i));
  size_t n = FixedLength(head);
  if (!n) return false;
  next = uint16_t(pos + n);
  return true;
}

}  // namespace

uint16_t SkipItem(const Memory& mem, uint16_t pos) {
  uint16_t next;
  if (!Step(mem, pos, true, next)) Raise(ErrorCode::SyntaxError);
  return next;
}

bool SkipItemInLine(const Memory& mem, uint16_t pos, uint16_t& next) {
  return Step(mem, pos, false, next);
}

}  // namespace kalmir
