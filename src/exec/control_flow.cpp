#include "exec/control_flow.h"

#include "exec/scan.h"
#include "host/error.h"
#include "text/items.h"
#include "text/tokenizer.h"
#include "text/tokens.h"
#include "value/eval.h"
#include "value/strings.h"
#include "value/variables.h"

namespace kalmir {

namespace {

// The bytes placed after the items of an eval( text in its slot, following
// the ":" that replaced the last byte: the end token, a line end and a zero
// word (so every scan and the line-end logic stop there), then the position
// to resume at.
constexpr uint16_t kEvalTrailerBytes = 6;
static_assert(2 + kMaxStringBytes + kEvalTrailerBytes <= kSlotWords * 2);

// The 0x0D that ends the comment whose rem token is at `pos`.
uint16_t EndOfLine(const Memory& mem, uint16_t pos) {
  pos = uint16_t(pos + 3);
  for (uint32_t n = 0; n < 0x10000 && mem.byte(pos) != tok::kEol; ++n) ++pos;
  return pos;
}

// Whether the `bytes` bytes from `pos` lie in the top calculation slot,
// where an eval( text runs.
bool InTopSlot(const Interp& I, uint16_t pos, uint16_t bytes) {
  return !I.calc.empty() && pos > I.calc.top &&
         uint32_t(pos) + bytes <= uint32_t(I.calc.top) + mm::kSlotBytes;
}

}  // namespace

void JumpStatement(Interp& I) {
  uint16_t slot = I.tp;
  if (I.mem.word(slot) == 0) {
    uint16_t target = FindToken(I.mem, tok::kMark, uint16_t(slot + 2));
    if (target == 0) Raise(ErrorCode::NoCorrespondingMark);
    SetLinkSlot(I, slot, target);
  }
  I.tp = I.mem.word(slot);
}

void RemStatement(Interp& I) {
  uint16_t slot = I.tp;
  if (uint16_t target = I.mem.word(slot)) {
    I.tp = target;
    return;
  }
  uint16_t eol = EndOfLine(I.mem, uint16_t(slot - 1));
  for (;;) {
    uint16_t next = NextLineItems(I.mem, eol);
    if (next == 0) {  // the comments run to the end: nothing is stored
      I.tp = eol;
      return;
    }
    next = SkipLabel(I.mem, next);
    if (I.mem.byte(next) != tok::kRem) break;
    eol = EndOfLine(I.mem, next);
  }
  SetLinkSlot(I, slot, eol);
  I.tp = eol;
}

void DataStatement(Interp& I) {
  while (PeekItem(I) != tok::kEol) I.tp = NextItemPos(I.mem, I.tp);
}

void EncodeString(Interp& I, ValueRef v) {
  size_t n = StringByteCount(v);
  if (n == 0) {
    const uint8_t zero = 0;
    MakeString(v, &zero, 1);
    return;
  }
  if (v.data()[0] == 0) return;
  if (n >= 1086) Raise(ErrorCode::IllegalParameter);
  I.calc.RequireFree(1);
  uint8_t* out = I.mem.ds(uint16_t(I.calc.below() + 2));
  out[0] = 0;
  size_t m = TokenizeItems(v.data(), n, out + 1, kMaxStringBytes - 1);
  BindItems(I, out + 1);
  MakeString(v, out, m + 1);
}

void EvalStatement(Interp& I) {
  EvalParenthesised(I);
  ValueRef s = TopValue(I);
  if (s.type() != kTypeString) Raise(ErrorCode::IllegalParameter);
  EncodeString(I, s);
  size_t n = StringByteCount(s);
  if (n <= 2) {
    I.calc.Pop();
    return;
  }
  uint8_t* d = s.data();
  d[n - 1] = tok::kColon;
  d[n] = tok::kEvalEnd;
  d[n + 1] = tok::kEol;
  Memory::store16(d + n + 2, 0);
  Memory::store16(d + n + 4, I.tp);
  I.tp = uint16_t(I.calc.top + 3);  // the string's second byte
}

void EvalEndStatement(Interp& I) {
  // Only the end of the running eval( text: anywhere else the token is not
  // a statement.
  if (!InTopSlot(I, I.tp, 5)) Raise(ErrorCode::SyntaxError);
  uint16_t resume = I.mem.word(uint16_t(I.tp + 3));
  I.calc.Pop();
  I.tp = resume;
}

bool EvalTextEnds(Interp& I) {
  // I.tp is just after the 0x0D that follows the end token.
  if (!InTopSlot(I, I.tp, 4) || I.mem.byte(uint16_t(I.tp - 2)) != tok::kEvalEnd) return false;
  uint16_t resume = I.mem.word(uint16_t(I.tp + 2));
  I.calc.Pop();
  I.tp = resume;
  return true;
}

}  // namespace kalmir
