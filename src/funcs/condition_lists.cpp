#include "funcs/condition_lists.h"

#include "funcs/arguments.h"
#include "host/error.h"
#include "text/items.h"

namespace kalmir {

namespace {

// At the 0x0D that ends a line inside a list: the list goes on in the next
// record, whose first item must be ":". Returns the position of the ":".
uint16_t ContinuationLine(const Interp& I, uint16_t eol) {
  uint16_t next = uint16_t(eol + 1);
  if (I.mem.word(next) == 0) Raise(ErrorCode::SyntaxError);  // the end of the program
  uint16_t first = uint16_t(next + 5);                        // link, number, indent
  if (I.mem.byte(first) != tok::kColon) Raise(ErrorCode::SyntaxError);
  return first;
}

bool IsListToken(const Interp& I, uint16_t pos) {
  uint8_t t = I.mem.byte(uint16_t(pos + 1));
  return I.mem.byte(pos) == tok::kFuncPrefix && (t == tok::fn::kAndList || t == tok::fn::kOrList);
}

// The position after the "}" that closes the list starting at `pos`; nested
// lists count their own braces. A list cannot run past the end of an
// evaluated text, nor round the end of the data space.
uint16_t FindListEnd(const Interp& I, uint16_t pos) {
  int depth = 1;
  for (uint16_t start = pos;; ) {
    if (pos < start) Raise(ErrorCode::SyntaxError);
    uint8_t b = I.mem.byte(pos);
    if (b == tok::kEvalEnd) Raise(ErrorCode::SyntaxError);
    if (b == tok::kEol) {
      pos = ContinuationLine(I, pos);
      continue;
    }
    if (b == tok::kCloseBrace) {
      ++pos;
      if (--depth == 0) return pos;
      continue;
    }
    if (IsListToken(I, pos)) ++depth;
    pos = SkipItem(I.mem, pos);
  }
}

// `decisive` is the truth value that decides the list: false for and{,
// true for or{. A list that ends undecided gives the other value.
void ConditionList(Interp& I, bool decisive) {
  uint16_t slot = I.tp;
  uint16_t end = I.mem.word(slot);
  I.tp = uint16_t(slot + 2);
  if (end == 0) {
    end = FindListEnd(I, I.tp);
    I.mem.setWord(slot, end);
    if (slot >= mm::kTextStart) I.text.linksFilled = true;  // a program line's slot
  }
  bool result = !decisive;
  for (;;) {
    EvalArgument(I);
    bool value = !TopValue(I).isZero();
    I.calc.Pop();
    if (value == decisive) {
      result = decisive;
      break;
    }
    uint8_t t = PeekItem(I);
    if (t == tok::kCloseBrace) break;
    if (t != tok::kComma) Raise(ErrorCode::SyntaxError);
    ++I.tp;
    if (PeekItem(I) == tok::kEol) I.tp = uint16_t(ContinuationLine(I, I.tp) + 1);
  }
  I.tp = end;
  PushSmallInt(I, result);
}

}  // namespace

void AndListFunction(Interp& I) { ConditionList(I, false); }
void OrListFunction(Interp& I) { ConditionList(I, true); }

}  // namespace kalmir
