#include "exec/jumps.h"

#include "exec/labels.h"
#include "host/error.h"
#include "text/line_store.h"
#include "text/tokens.h"

namespace kalmir {

namespace {

// The LinkSlot of a label item (after its length byte and name).
uint16_t LabelSlot(const Interp& I, uint16_t item) {
  return uint16_t(item + 2 + I.mem.byte(uint16_t(item + 1)));
}

// A label reference becomes 0xF6 with its binding in the slot. The slot now
// holds a value, so the link caches count as filled too: canonicalising
// then clears it after turning the item back into 0xF5, and a saved program
// keeps the zero slots the tokenizer wrote.
void BindLabel(Interp& I, uint16_t item, uint16_t binding) {
  I.mem.setByte(item, tok::kLabelBound);
  I.mem.setWord(LabelSlot(I, item), binding);
  I.text.jumpsBound = true;
  I.text.linksFilled = true;
}
uint16_t AfterLabelItem(const Interp& I, uint16_t item) { return uint16_t(LabelSlot(I, item) + 2); }

// A line number reference: the first item of that line, rewritten as 0xF4.
uint16_t BindLine(Interp& I, uint16_t item) {
  FoundLine f = FindLine(I.mem, I.mem.word(uint16_t(item + 1)));
  if (!f.exact) Raise(ErrorCode::UndefinedLine);
  uint16_t first = LineRecordView::FirstItem(f.pos);
  I.mem.setByte(item, tok::kLineBound);
  I.mem.setWord(uint16_t(item + 1), first);
  I.text.jumpsBound = true;
  return first;
}

// The LabelTable entry of a call's label item, binding it on first use. A
// slot that names no entry (a text changed with poke) is looked up again.
int CallLabelEntry(Interp& I, uint16_t item) {
  uint16_t slot = LabelSlot(I, item);
  if (I.mem.byte(item) == tok::kLabelBound) {
    uint16_t e = I.mem.word(slot);
    if (e < I.labelCount) return e;
  }
  int e = LookupLabel(I, item);
  BindLabel(I, item, uint16_t(e));
  return e;
}

}  // namespace

bool AtJumpTarget(const Interp& I) {
  uint8_t b = I.mem.byte(I.tp);
  return b == tok::kNumWord || b == tok::kLineBound || b == tok::kLabel || b == tok::kLabelBound;
}

void JumpToTarget(Interp& I) {
  uint16_t item = I.tp;
  switch (I.mem.byte(item)) {
    case tok::kNumWord:
      I.tp = BindLine(I, item);
      return I.hooks.lineStart(I);
    case tok::kLineBound:
      I.tp = I.mem.word(uint16_t(item + 1));
      return I.hooks.lineStart(I);
    case tok::kLabel: {
      uint16_t target = LabelItemTarget(I, item);
      BindLabel(I, item, target);
      I.tp = target;
      return;
    }
    case tok::kLabelBound:
      I.tp = I.mem.word(LabelSlot(I, item));
      return;
    default:
      Raise(ErrorCode::SyntaxError);
  }
}

uint16_t ResolveCallTarget(Interp& I, bool labelsOnly) {
  uint16_t item = I.tp;
  uint8_t b = I.mem.byte(item);
  if (b == tok::kLabel || b == tok::kLabelBound) {
    uint16_t target = LabelTarget(I, CallLabelEntry(I, item));
    if (target == 0) Raise(ErrorCode::UndefinedLine);
    I.tp = AfterLabelItem(I, item);
    return target;
  }
  if (labelsOnly || (b != tok::kNumWord && b != tok::kLineBound)) Raise(ErrorCode::SyntaxError);
  uint16_t first = b == tok::kNumWord ? BindLine(I, item) : I.mem.word(uint16_t(item + 1));
  I.tp = uint16_t(item + 3);
  if (I.mem.byte(first) == tok::kLabel) first = AfterLabelItem(I, first);
  return first;
}

void GotoStatement(Interp& I) { JumpToTarget(I); }

}  // namespace kalmir
