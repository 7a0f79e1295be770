// The executor of decoded expressions (eval_code.h). It keeps each entry in
// registers, in place or in its calculation slot, and writes a slot only
// when someone else looks: see value/NOTES.md.
#pragma once

#include <cstdint>

#include "text/tokens.h"
#include "value/eval_check.h"
#include "value/eval_code.h"
#include "value/eval_decode.h"
#include "value/interp.h"
#include "value/reg_int.h"

namespace kalmir {

// Where an entry's value is. Left uninitialised when declared: the decoder
// orders the operations so that every entry is written before it is read.
struct Held {
  enum State : uint8_t { kReg, kRef, kSlot };
  State state;
  RegInt num;           // kReg
  const uint8_t* p;     // kRef: the value where it lives (a variable, a literal)
};

enum class ExprOutcome : uint8_t {
  kNoRoom,     // the stacks lack the room the code needs: nothing done, run it plain
  kDone,       // the value is entry firstEntry
  kPlainDone,  // the plain evaluator finished it: the value is the top slot
};

class ExprRunner {
 public:
  // `base`: the calculation-stack top below which entry 0 lies.
  ExprRunner(Interp& I, uint16_t base) : I(I), img(I.mem.view()), base_(base) {}

  ExprOutcome Run(const ExprCode& c) {
    if (int(base_) - int(c.maxDepth) * int(mm::kSlotBytes) < int(I.calc.limit) ||
        I.opTop + c.maxOps > int(I.ops.size()))
      return ExprOutcome::kNoRoom;
    CheckDecodedExpression(I, c);
    return RunOps(c);
  }

  Held& operator[](int i) { return e_[i]; }
  uint16_t SlotOffset(int i) const { return uint16_t(base_ - (i + 1) * mm::kSlotBytes); }
  ValueRef Slot(int i) const { return ValueRef(img.ds(SlotOffset(i))); }
  // The value of entry i, wherever it is; a register value is written to its slot first.
  ValueRef ValueOf(int i);
  // Entry i written to its slot.
  void Materialize(int i);
  // An operand written to slot i (as the plain evaluator would have pushed it).
  void WriteOperand(const Operand& o, int i);
  // The operand in registers: null when it is not an integer they hold.
  const RegInt* RegOf(const Operand& o, RegInt& tmp);
  // Entry dst = a `token` b, in registers when both are small integers,
  // otherwise by the general routine on the two slots.
  void Binary(uint8_t token, const Operand& a, const Operand& b, int dst) {
    RegInt ta, tb;
    const RegInt *x, *y;
    if ((token == tok::kPlus || token == tok::kMinus) && (x = RegOf(a, ta)) && (y = RegOf(b, tb)) &&
        RegAdd(*x, *y, token == tok::kMinus, e_[dst].num)) {
      e_[dst].state = Held::kReg;
      return;
    }
    BinarySlow(token, a, b, dst);
  }
  // Whether entry i is true (header word not 0).
  bool Truth(int i);

  Interp& I;
  const ImageView img;

 private:
  ExprOutcome RunOps(const ExprCode& c);
  void GeneralBinary(uint8_t token, const Operand& a, const Operand& b, int dst);
  void BinarySlow(uint8_t token, const Operand& a, const Operand& b, int dst);
  void Square(const ExprOp& op);
  void Negate(int dst);
  void Load(const Operand& o, int dst);
  bool Call(const ExprCode& c, const ExprOp& op, int opBase);
  ExprOutcome ResumePlain(const ExprCode& c, const ResumePoint& r, int opBase);
  bool TruthOf(const Operand& o);

  uint16_t base_;
  // The array element being read: its block, its dimensions and the element number so far.
  const uint8_t* block_ = nullptr;
  uint32_t element_ = 0;
  Held e_[kMaxExprEntries];
};

inline const RegInt* ExprRunner::RegOf(const Operand& o, RegInt& tmp) {
  switch (o.src) {
    case Src::kEntry: {
      Held& h = e_[o.slot];
      if (h.state == Held::kReg) return &h.num;
      const uint8_t* p = h.state == Held::kRef ? h.p : Slot(o.slot).bytes();
      return LoadRegInt(p, tmp) ? &tmp : nullptr;
    }
    case Src::kSmall:
      SetRegSmall(tmp, o.imm);
      return &tmp;
    case Src::kShortVar: {
      uint16_t w = Memory::load16(img.linear(o.imm));
      SetRegSmall(tmp, w & 0x7FFF, (w & kSignBit) != 0);
      return &tmp;
    }
    case Src::kLongVar:
      return LoadRegInt(img.para(Memory::load16(img.linear(o.imm))), tmp) ? &tmp : nullptr;
    case Src::kLiteral:
      return LoadRegInt(img.ds(uint16_t(o.imm)), tmp) ? &tmp : nullptr;
  }
  return nullptr;
}

// The decoded code of the expression at the TextPointer (decoded now when
// the cache has none), or null when it runs plain: a position outside the
// direct line and the program text, or no room for the code.
const ExprCode* ExpressionAt(Interp& I, uint8_t sentinel);

// EvalExpression (sentinel 0) and EvalParenthesised (1) from decoded code:
// false when the plain evaluator must do it (nothing has been done then).
bool RunDecodedExpression(Interp& I, uint8_t sentinel);

}  // namespace kalmir
