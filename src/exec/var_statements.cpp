#include "exec/var_statements.h"

#include <algorithm>

#include "arith/integer.h"
#include "exec/blocks.h"
#include "ext/ema_arrays.h"
#include "funcs/clock_functions.h"
#include "host/error.h"
#include "text/tokens.h"
#include "value/eval.h"
#include "value/variables.h"

namespace kalmir {

namespace {

// The operand of these statements: a variable reference.
VarLocation Operand(Interp& I) {
  if (!tok::isVariable(PeekItem(I))) Raise(ErrorCode::SyntaxError);
  return ResolveVariable(I);
}

bool AtEmaElement(const Interp& I) {
  return PeekItem(I) == tok::kFuncPrefix && I.mem.byte(uint16_t(I.tp + 1)) == tok::fn::kEma;
}

// A variable reference or an element of an expanded-memory array (`inc`,
// `dec`, `clr`). The element's bank is mapped last, after its indices.
VarLocation OperandOrEmaElement(Interp& I) {
  if (!AtEmaElement(I)) return Operand(I);
  I.tp += 2;
  return EmaElementLocation(I, ResolveEmaElement(I));
}

// Runs `each` on every operand of a list v[, v...], read by `operand`; a
// list item `block` region goes to `blockForm` where the statement has one.
template <typename F>
void ForEachOperand(Interp& I, F&& each, VarLocation (*operand)(Interp&) = Operand,
                    Handler blockForm = nullptr) {
  for (;;) {
    if (blockForm && PeekItem(I) == tok::kBlock) {
      ++I.tp;
      blockForm(I);
    } else {
      each(operand(I));
    }
    if (PeekItem(I) != tok::kComma) return;
    ++I.tp;
  }
}

inline int SignedShort(uint16_t w) { return (w & kSignBit) ? -int(w & 0x7FFF) : int(w); }

void StepShort(uint8_t* p, int delta) {
  int r = SignedShort(Memory::load16(p)) + delta;
  if (r >= 0x8000 || r <= -0x8000) Raise(ErrorCode::Overflow);
  Memory::store16(p, r < 0 ? uint16_t(kSignBit | -r) : uint16_t(r));
}

// +-1 on a long or extra-long integer: in place while the value cannot
// outgrow its location; at full length through a calculation slot, so a
// carry past the capacity fails with "Overflow" and leaves the value as it
// was.
void StepLong(Interp& I, const VarLocation& loc, bool up) {
  ValueRef v(I.mem.linear(loc.addr));
  uint16_t h = v.header();
  if ((h & kTypeMask) != kTypeInteger) Raise(ErrorCode::IllegalParameter);
  if (h == 1 && up && v.word(1) != 0xFFFF) return v.setWord(1, uint16_t(v.word(1) + 1));
  if ((h & kLenMask) < loc.capacity) return up ? AddWord(v, 1) : SubWord(v, 1);
  LoadLocation(I, loc);
  ValueRef t = TopValue(I);
  up ? AddWord(t, 1) : SubWord(t, 1);
  StoreValue(I, loc, t);
  I.calc.Pop();
}

void IncDec(Interp& I, bool up) {
  ForEachOperand(I, [&](const VarLocation& loc) { StepLocation(I, loc, up); },
                 OperandOrEmaElement);
}

// Elements of expanded-memory arrays form a size group of their own; two
// of them may lie in different banks, so they are kept by their offsets
// until both are known.
void SwapEmaElement(Interp& I) {
  I.tp += 2;
  EmaElement a = ResolveEmaElement(I);
  Expect(I, tok::kComma);
  if (!AtEmaElement(I)) {
    Operand(I);
    Raise(ErrorCode::TypeMismatch);
  }
  I.tp += 2;
  EmaElement b = ResolveEmaElement(I);
  SwapEmaElements(I, a, b);
}

// Size groups of `swap`: short, long, extra-long.
int SizeGroup(uint8_t cls) { return (cls - tok::kVarShort) / 2; }

}  // namespace

void StepLocation(Interp& I, const VarLocation& loc, bool up) {
  if (loc.isShort()) return StepShort(I.mem.linear(loc.addr), up ? 1 : -1);
  StepLong(I, loc, up);
}

void IncStatement(Interp& I) { IncDec(I, true); }
void DecStatement(Interp& I) { IncDec(I, false); }

void ClrStatement(Interp& I) {
  if (PeekItem(I) == tok::kFuncPrefix && I.mem.byte(uint16_t(I.tp + 1)) == tok::cmd::kTime) {
    I.tp += 2;
    return ClrTimeStatement(I);
  }
  ForEachOperand(I, [&](const VarLocation& loc) { Memory::store16(I.mem.linear(loc.addr), 0); },
                 OperandOrEmaElement, ClearBlock);
}

void NegStatement(Interp& I) {
  ForEachOperand(I, [&](const VarLocation& loc) {
    uint8_t* p = I.mem.linear(loc.addr);
    if (loc.isShort()) {
      uint16_t w = Memory::load16(p);
      if (w != 0) Memory::store16(p, uint16_t(w ^ kSignBit));
      return;
    }
    NegateValue(ValueRef(p));
  }, Operand, NegateBlock);
}

void SwapStatement(Interp& I) {
  if (PeekItem(I) == tok::kBlock) {
    ++I.tp;
    return SwapBlock(I);
  }
  if (AtEmaElement(I)) return SwapEmaElement(I);
  VarLocation a = Operand(I);
  Expect(I, tok::kComma);
  if (AtEmaElement(I)) {
    I.tp += 2;
    ResolveEmaElement(I);
    Raise(ErrorCode::TypeMismatch);
  }
  VarLocation b = Operand(I);
  if (SizeGroup(a.cls) != SizeGroup(b.cls)) Raise(ErrorCode::TypeMismatch);
  uint8_t* pa = I.mem.linear(a.addr);
  uint8_t* pb = I.mem.linear(b.addr);
  if (pa == pb) return;
  size_t words = 1;
  if (!a.isShort()) {
    // Both values with their headers; never more than the smaller location holds.
    words = 1 + std::max(ValueRef(pa).len(), ValueRef(pb).len());
    words = std::min<size_t>(words, 1 + std::min(a.capacity, b.capacity));
  }
  std::swap_ranges(pa, pa + 2 * words, pb);
}

void ReduceStatement(Interp& I) {
  VarLocation la = Operand(I);
  Expect(I, tok::kComma);
  VarLocation lb = Operand(I);
  LoadLocation(I, la);
  LoadLocation(I, lb);
  ValueRef a = SecondValue(I), b = TopValue(I);
  if (!a.isInteger() || !b.isInteger()) Raise(ErrorCode::IllegalParameter);
  if (b.isZero()) {
    if (!a.isZero()) SetSmallInt(a, 1);
  } else {
    if (b.negative()) {
      NegateValue(b);
      NegateValue(a);
    }
    if (a.isZero()) {
      SetSmallInt(b, 1);
    } else {
      PushValue(I, a);
      ValueRef g = TopValue(I);
      Gcd(I.arith, g, b);
      IntDivMod(I.arith, a, g);
      IntDivMod(I.arith, b, g);
      I.calc.Pop();
    }
  }
  StoreValue(I, la, a);
  StoreValue(I, lb, b);
  I.calc.Pop();
  I.calc.Pop();
}

}  // namespace kalmir
