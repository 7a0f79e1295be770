#include "exec/conditionals.h"

#include <bitset>

#include "exec/jumps.h"
#include "exec/scan.h"
#include "host/error.h"
#include "text/tokens.h"
#include "value/eval.h"

namespace kalmir {

namespace {

// At the 0x0D at `eol`: whether the construct goes on in the next line,
// which it does when that line's first item is ":"; `next` is then the
// position after the ":".
bool ContinuationLine(const Memory& mem, uint16_t eol, uint16_t& next) {
  uint16_t first = NextLineItems(mem, eol);
  if (first == 0 || mem.byte(first) != tok::kColon) return false;
  next = uint16_t(first + 1);
  return true;
}

// A nested `if` costs three bytes of text, so the program text holds fewer
// than this many levels.
constexpr size_t kMaxNesting = 0x10000 / 3 + 1;

}  // namespace

bool Condition(Interp& I) {
  EvalExpression(I);
  bool truth = !TopValue(I).isZero();
  I.calc.Pop();
  return truth;
}

uint16_t NestedSkip(const Memory& mem, uint16_t pos) {
  // One else-flag per open level; level 0 is the construct being skipped.
  std::bitset<kMaxNesting> elseSeen;
  size_t level = 0;
  for (;;) {
    switch (mem.byte(pos)) {
      case tok::kIf:
        if (++level >= kMaxNesting) Raise(ErrorCode::SyntaxError);
        elseSeen[level] = false;
        pos = uint16_t(pos + 3);
        continue;
      case tok::kEndif:
        ++pos;
        if (level-- == 0) return pos;
        continue;
      case tok::kElse:
        if (!elseSeen[level]) {
          elseSeen[level] = true;
          pos = uint16_t(pos + 3);
          continue;
        }
        // A second `else` belongs to the enclosing `if`: this level ends before it.
        if (level-- == 0) return pos;
        continue;
      case tok::kEol: {
        uint16_t next;
        if (!ContinuationLine(mem, pos, next)) return pos;
        pos = next;
        continue;
      }
      default:
        pos = NextItemPos(mem, pos);
    }
  }
}

uint16_t FalseBranchScan(const Memory& mem, uint16_t pos) {
  for (;;) {
    switch (mem.byte(pos)) {
      case tok::kElse:
      case tok::kElseif:
        return uint16_t(pos + 3);  // after the slot; for elseif, its 0xB0 `if`
      case tok::kEndif:
        return uint16_t(pos + 1);
      case tok::kIf:
        pos = NestedSkip(mem, uint16_t(pos + 3));
        continue;
      case tok::kEol: {
        uint16_t next;
        if (!ContinuationLine(mem, pos, next)) return pos;
        pos = next;
        continue;
      }
      default:
        pos = NextItemPos(mem, pos);
    }
  }
}

void IfStatement(Interp& I) {
  uint16_t slot = I.tp;
  I.tp = uint16_t(slot + 2);
  bool invert = false;
  if (PeekItem(I) == tok::kNot) {
    ++I.tp;
    invert = true;
  }
  if (Condition(I) != invert) return;
  IfFalse(I, slot);
}

uint16_t FalseTarget(Interp& I, uint16_t slot) {
  uint16_t pos = I.mem.word(slot);
  if (pos == 0) {
    pos = FalseBranchScan(I.mem, I.tp);
    SetLinkSlot(I, slot, pos);
  }
  return pos;
}

void IfFalse(Interp& I, uint16_t slot) {
  I.tp = FalseTarget(I, slot);
  if (AtJumpTarget(I)) JumpToTarget(I);
}

void ThenStatement(Interp& I) {
  if (AtJumpTarget(I)) JumpToTarget(I);
}

void ElseStatement(Interp& I) {
  uint16_t slot = I.tp;
  uint16_t pos = I.mem.word(slot);
  if (pos == 0) {
    pos = NestedSkip(I.mem, uint16_t(slot + 2));
    SetLinkSlot(I, slot, pos);
  }
  I.tp = pos;
}

}  // namespace kalmir
