#include "exec/loops.h"

#include "exec/conditionals.h"
#include "exec/scan.h"
#include "host/error.h"
#include "text/tokens.h"
#include "text/variable_entry.h"
#include "value/eval.h"
#include "value/reg_int.h"
#include "value/variables.h"

namespace kalmir {

namespace {

// ---- for / next ------------------------------------------------------------------

// Whether the variable reference at `pos` is the frame's control variable.
bool IsControlVariable(const Interp& I, uint16_t pos, uint8_t cls, uint16_t var) {
  const uint8_t* ref = I.mem.ds(pos);
  return ref[0] == cls && ControlVariable(I, cls, Memory::load16(ref + 2)) == var;
}

// After `next`: an optional variable, which must be the loop's own.
void CheckNextVariable(Interp& I, uint8_t cls, uint16_t var) {
  if (!tok::isVariable(PeekItem(I))) return;
  if (!IsControlVariable(I, I.tp, cls, var)) Raise(ErrorCode::IllegalNextVariable);
  I.tp = uint16_t(I.tp + 2 + I.mem.byte(uint16_t(I.tp + 1)));
}

// The number of passes from d = start - limit and the sign-magnitude step:
// false when the body is not executed at all. |d| div |step| + 1 must fit
// 32 bits, and |d| may have at most three words, with its top word below
// |step| when it has three ("Overflow").
bool PassCount(ValueRef d, uint16_t step, uint32_t& count) {
  uint16_t h = d.header();
  if (h == 0) {
    count = 1;
    return true;
  }
  if (((h ^ step) & kSignBit) == 0) return false;  // moving away from the limit
  uint16_t len = h & kLenMask;
  uint16_t mag = step & 0x7FFF;
  if (len > 3 || (len == 3 && d.word(3) >= mag)) Raise(ErrorCode::Overflow);
  uint64_t dist = 0;
  for (uint16_t i = len; i >= 1; --i) dist = (dist << 16) | d.word(i);
  uint64_t q = dist / mag;
  if (q >= 0xFFFFFFFFu) Raise(ErrorCode::Overflow);
  count = uint32_t(q + 1);
  return true;
}

// The `next` that ends a loop whose body is not executed: nesting counts +1
// at each `for` directly followed by a variable and -1 at each `next`;
// `cancel for, for, ...` does not count. Returns the position after the
// `next` token, or 0 when the text ends first.
uint16_t FindMatchingNext(const Memory& mem, uint16_t start) {
  int depth = 1;
  uint16_t pos = start;
  for (;;) {
    uint8_t b = mem.byte(pos);
    switch (b) {
      case tok::kEol:
        pos = NextLineItems(mem, pos);
        if (pos == 0) return 0;
        continue;
      case tok::kFor:
        if (tok::isVariable(mem.byte(uint16_t(pos + 1)))) ++depth;
        break;
      case tok::kCancel:
        ++pos;
        while (mem.byte(pos) == tok::kFor || mem.byte(pos) == tok::kComma) ++pos;
        continue;
      case tok::kNext:
        if (--depth == 0) return uint16_t(pos + 1);
        break;
      default:
        break;
    }
    pos = NextItemPos(mem, pos);
  }
}

inline int SignedShort(uint16_t w) { return (w & kSignBit) ? -int(w & 0x7FFF) : int(w); }

// Adds the step to a long control variable that is not a small integer:
// through a calculation slot, as the general addition does, so that a value
// that would grow past W words is "Overflow", one that is not an integer any
// more (the body assigned a real or a rational to it) is added to as a
// number, and other types are "Illegal parameter".
[[gnu::noinline]] void StepLongGeneral(Interp& I, const ForFrame& f) {
  VarLocation loc;
  loc.cls = tok::kVarLong;
  loc.addr = mm::ParagraphAddress(f.var);
  loc.capacity = I.prec.word;
  LoadLocation(I, loc);
  SetSmallInt(PushSlot(I), f.step & 0x7FFF, (f.step & kSignBit) != 0);
  ApplyBinary(I, tok::kPlus);
  StoreValue(I, loc, TopValue(I));
  I.calc.Pop();
}

inline void StepLong(Interp& I, const ForFrame& f) {
  uint8_t* p = I.mem.para(f.var);
  RegInt v, step, r;
  if (LoadRegInt(p, v)) {  // an integer the registers hold, the common case
    SetRegSmall(step, f.step & 0x7FFF, (f.step & kSignBit) != 0);
    if (RegAdd(v, step, false, r) && RegWords(r) <= I.prec.word)
      return StoreRegInt(p, r, I.prec.word >= 4 * r.n);
  }
  StepLongGeneral(I, f);
}

inline void StepShort(Interp& I, const ForFrame& f) {
  uint8_t* w = VariableEntry(I.mem, f.var) + kEntryValue;
  int r = SignedShort(Memory::load16(w)) + SignedShort(f.step);
  if (r >= 0x8000 || r <= -0x8000) Raise(ErrorCode::Overflow);
  Memory::store16(w, r < 0 ? uint16_t(kSignBit | -r) : uint16_t(r));
}

// ---- while / repeat / loop ---------------------------------------------------------

bool EvalCondition(Interp& I) {
  bool invert = false;
  if (PeekItem(I) == tok::kNot) {
    ++I.tp;
    invert = true;
  }
  return Condition(I) != invert;
}

// The test of a `while` whose slot is filled: on with the body, or on after
// the `wend`.
void WhileTest(Interp& I, uint16_t slot) {
  I.tp = uint16_t(slot + 2);
  if (!EvalCondition(I)) I.tp = I.mem.word(slot);
}

// `repeat` and `loop`: the first execution links the closing statement to
// the body and marks the opening one as linked.
void OpenLoop(Interp& I, uint8_t open, uint8_t close, ErrorCode missing) {
  uint16_t slot = I.tp;
  if (I.mem.word(slot) == 0) {
    uint16_t closeSlot = FindPartner(I.mem, open, close, uint16_t(slot + 2));
    if (closeSlot == 0) Raise(missing);
    SetLinkSlot(I, closeSlot, uint16_t(slot + 2));
    SetLinkSlot(I, slot, 0xFFFF);
  }
  I.tp = uint16_t(slot + 2);
}

}  // namespace

uint16_t ControlVariable(const Interp& I, uint8_t cls, uint16_t entry) {
  if (cls == tok::kVarShort) return entry;  // the entry index of a short variable
  return Memory::load16(VariableEntry(I.mem, entry) + kEntryValue);  // a long one's storage
}

void StepControlVariable(Interp& I, const ForFrame& f) {
  if (f.cls == tok::kVarShort) return StepShort(I, f);
  StepLong(I, f);
}

void ForStatement(Interp& I) {
  if (I.forDepth >= kForFrames) Raise(ErrorCode::LoopTooComplicated);
  uint8_t cls = PeekItem(I);
  if (cls != tok::kVarShort && cls != tok::kVarLong) Raise(ErrorCode::SyntaxError);
  VarLocation loc = ResolveVariable(I);
  Expect(I, tok::kEq);
  EvalExpression(I);  // the start value stays for the difference
  StoreValue(I, loc, TopValue(I));
  Expect(I, tok::kTo);
  EvalExpression(I);
  // Only integers give a meaningful pass count; reals (and, by choice, the
  // other non-integer types) are refused.
  if (!TopValue(I).isInteger() || !SecondValue(I).isInteger()) Raise(ErrorCode::IllegalParameter);
  ApplyBinary(I, tok::kMinus);  // d = start - limit
  uint16_t step = 1;
  if (PeekItem(I) == tok::kStep) {
    ++I.tp;
    EvalExpression(I);
    ValueRef s = TopValue(I);
    if (s.isZero() || s.isReal()) Raise(ErrorCode::IllegalParameter);
    WordResult w = ValueAsSignedWord(s);
    if (!w.ok) Raise(ErrorCode::Overflow);
    step = w.value;
    I.calc.Pop();
  }
  uint32_t count = 0;
  bool runs = PassCount(TopValue(I), step, count);
  I.calc.Pop();
  uint16_t var = ControlVariable(I, cls, loc.entry);

  if (!runs) {
    uint16_t pos = FindMatchingNext(I.mem, I.tp);
    if (pos == 0) Raise(ErrorCode::NoForNext);
    I.tp = pos;
    CheckNextVariable(I, cls, var);
    return;
  }

  uint16_t body = I.tp;
  uint8_t b = PeekItem(I);
  if (b == tok::kEol) {
    uint16_t next = NextLineItems(I.mem, I.tp);
    if (next == 0) I.hooks.endProgram(I);
    body = SkipLabel(I.mem, next);
  } else if (b == tok::kColon) {
    ++body;
  }
  I.forStack[I.forDepth++] = ForFrame{cls, var, step, body, count};
  I.tp = body;
}

void NextStatement(Interp& I) {
  if (I.forDepth == 0) Raise(ErrorCode::NoForNext);
  ForFrame& f = I.forStack[I.forDepth - 1];
  if (tok::isVariable(PeekItem(I))) CheckNextVariable(I, f.cls, f.var);
  StepControlVariable(I, f);
  if (--f.count != 0) {
    I.tp = f.body;
    return;
  }
  --I.forDepth;
}

void CancelStatement(Interp& I) {
  for (;;) {
    Expect(I, tok::kFor);
    if (I.forDepth == 0) Raise(ErrorCode::NoForNext);
    --I.forDepth;
    if (PeekItem(I) != tok::kComma) return;
    ++I.tp;
  }
}

void WhileStatement(Interp& I) {
  uint16_t slot = I.tp;
  if (I.mem.word(slot) == 0) {
    uint16_t wendSlot = FindPartner(I.mem, tok::kWhile, tok::kWend, uint16_t(slot + 2));
    if (wendSlot == 0) Raise(ErrorCode::NoWhileWend);
    SetLinkSlot(I, wendSlot, slot);
    SetLinkSlot(I, slot, uint16_t(wendSlot + 2));
  }
  WhileTest(I, slot);
}

void WendStatement(Interp& I) {
  uint16_t whileSlot = I.mem.word(I.tp);
  if (whileSlot == 0) Raise(ErrorCode::NoWhileWend);
  WhileTest(I, whileSlot);
}

void RepeatStatement(Interp& I) {
  OpenLoop(I, tok::kRepeat, tok::kUntil, ErrorCode::NoRepeatUntil);
}

void UntilStatement(Interp& I) {
  uint16_t slot = I.tp;
  I.tp = uint16_t(slot + 2);
  if (EvalCondition(I)) return;
  uint16_t body = I.mem.word(slot);
  if (body == 0) Raise(ErrorCode::NoRepeatUntil);
  I.tp = body;
}

void LoopStatement(Interp& I) {
  OpenLoop(I, tok::kLoop, tok::kEndloop, ErrorCode::NoCorrespondingLoop);
}

void EndloopStatement(Interp& I) {
  uint16_t body = I.mem.word(I.tp);
  if (body == 0) Raise(ErrorCode::NoCorrespondingLoop);
  I.tp = body;
}

}  // namespace kalmir
