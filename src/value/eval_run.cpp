/*
 * Runs decoded expressions as a list of operations over numbered entries. An entry is held in
 * registers, as a reference to bytes stored elsewhere, or in its own stack slot, and is copied to
 * the slot only when a routine needs it there. RunSmall works in native integers and returns the
 * index of the operation it could not do; RunOps can start at such an index and takes registers
 * first, then the general routines. Where decoded code cannot go on, the operator stack, calc.top
 * and tp are set as the plain evaluator expects and EvaluateFrom finishes. RunDecodedExpression
 * leaves the result in slot 0.
 */
#include "value/eval_run.h"

#include "arith/integer.h"
#include "host/error.h"
#include "text/tokens.h"
#include "value/array_block.h"
#include "value/eval.h"
#include "value/eval_check.h"
#include "value/variables.h"

namespace kalmir {

namespace {

// A small integer result (0 or 1 of the comparisons and logical operators).
void SetHeldSmall(Held& h, uint64_t v) {
  h.state = Held::kReg;
  SetRegSmall(h.num, v);
}

// The operators the registers take; false for the others and for results
// beyond four limbs (the general routine then runs). `@` and `\` leave the
// remainder in res as the kernel does.
bool RegisterOperator(Interp& I, uint8_t t, const RegInt& x, const RegInt& y, RegInt& r,
                      DivCache* divisor) {
  switch (t) {
    case tok::kPlus: return RegAdd(x, y, false, r);
    case tok::kMinus: return RegAdd(x, y, true, r);
    case tok::kMul: return RegMul(x, y, r);
    case tok::kMod:
    case tok::kIdiv: {
      if (y.n == 0) Raise(ErrorCode::DivisionByZero);
      if (t == tok::kMod) {  // the remainder alone, straight into r
        // A false return comes before the store, so res is still unchanged when the general
        // routine takes over.
        if (!RegDivMod(x, y, nullptr, r, divisor)) return false;
        StoreRegInt(I.res().bytes(), r, true);
        return true;
      }
      RegInt m;
      if (!RegDivMod(x, y, &r, m, divisor)) return false;
      StoreRegInt(I.res().bytes(), m, true);
      return true;
    }
    case tok::kEq:
    case tok::kNe: {
      // Equality has code 1; less and greater are merged into 6 (bits 2 and 4), so the low three
      // bits of the token select the outcome with one mask.
      int code = RegCompare(x, y) == 1 ? 1 : 6;
      SetRegSmall(r, (code & (t & 7)) ? 1 : 0);
      return true;
    }
    case tok::kGt:
    case tok::kGe:
    case tok::kLt:
    case tok::kLe:
      SetRegSmall(r, (RegCompare(x, y) & (t & 7)) ? 1 : 0);
      return true;
    case tok::kPow:
      // Only the exponents 0, 1 and 2 are worked out here.
      if (y.neg || y.n > 1 || y.w[0] > 2) return false;
      // Tested before the base, so 0^0 gives 1.
      if (y.n == 0) {
        SetRegSmall(r, 1);
        return true;
      }
      if (x.n == 0 || y.w[0] == 1) {
        r = x;
        return true;
      }
      return RegMul(x, x, r);
    default:
      return false;  // `/`, `//` and the tokens that are no operators: the general routine
  }
}

}  // namespace

// ---- Operands ------------------------------------------------------------------------

bool ExprRunner::TruthOf(const Operand& o) {
  switch (o.src) {
    case Src::kEntry: return Truth(o.slot);
    case Src::kSmall: return o.imm != 0;
    // The sign bit is masked off: 0x8005 is true, and 0x8000 counts as zero.
    case Src::kShortVar: return (Memory::load16(img.linear(o.imm)) & 0x7FFF) != 0;
    case Src::kLongVar:
      return Memory::load16(img.para(Memory::load16(img.linear(o.imm)))) != 0;
    case Src::kLiteral: return I.mem.word(uint16_t(o.imm)) != 0;
  }
  return false;
}

// Tests a held entry where it lies, without moving it to its slot: zero is no limbs in registers,
// or a first word of 0 in stored form.
bool ExprRunner::Truth(int i) {
  const Held& h = e_[i];
  if (h.state == Held::kReg) return h.num.n != 0;
  return Memory::load16(h.state == Held::kRef ? h.p : Slot(i).bytes()) != 0;
}

// Puts an operand into slot i in stored form. An operand that is itself an entry cannot move to
// another slot, so the caller must pass that entry's own number.
void ExprRunner::WriteOperand(const Operand& o, int i) {
  ValueRef dst = Slot(i);
  switch (o.src) {
    case Src::kEntry:
      KALMIR_CHECK(o.slot == i, "an operand written to another entry's slot");
      Materialize(i);
      return;
    case Src::kSmall:
      SetSmallInt(dst, uint16_t(o.imm));
      break;
    case Src::kShortVar: {
      // A short variable is a sign bit and a 15-bit magnitude: 0x8007 is written as 7 with the
      // sign set, that is -7.
      uint16_t w = Memory::load16(img.linear(o.imm));
      SetSmallInt(dst, uint16_t(w & 0x7FFF), (w & kSignBit) != 0);
      break;
    }
    case Src::kLongVar:
      ValueRef(img.para(Memory::load16(img.linear(o.imm)))).copyTo(dst.bytes());
      break;
    case Src::kLiteral:
      ValueRef(img.ds(uint16_t(o.imm))).copyTo(dst.bytes());
      break;
  }
  e_[i].state = Held::kSlot;
}

// Brings an entry into its own slot. Calling it again does nothing more, as the state is then
// kSlot.
void ExprRunner::Materialize(int i) {
  Held& h = e_[i];
  if (h.state == Held::kReg) {
    StoreRegInt(Slot(i).bytes(), h.num, true);
  } else if (h.state == Held::kRef) {
    ValueRef(const_cast<uint8_t*>(h.p)).copyTo(Slot(i).bytes());
  }
  h.state = Held::kSlot;
}

// A referenced entry is returned as the storage it points at, not as a copy, so writing through
// the result would change the variable, array element or literal itself.
ValueRef ExprRunner::ValueOf(int i) {
  Held& h = e_[i];
  if (h.state == Held::kRef) return ValueRef(const_cast<uint8_t*>(h.p));
  Materialize(i);
  return Slot(i);
}

void ExprRunner::Load(const Operand& o, int dst) {
  Held& h = e_[dst];
  RegInt tmp;
  if (const RegInt* x = RegOf(o, tmp)) {
    h.state = Held::kReg;
    h.num = *x;
    return;
  }
  // What does not fit registers is only pointed at. The reference follows later changes to that
  // storage, so Call materializes the waiting entries before a function runs.
  h.state = Held::kRef;
  h.p = o.src == Src::kLiteral ? img.ds(uint16_t(o.imm))
                               : img.para(Memory::load16(img.linear(o.imm)));
}

// ---- Operations ----------------------------------------------------------------------

void ExprRunner::GeneralBinary(uint8_t token, const Operand& a, const Operand& b, int dst) {
  // The operands must lie in neighbouring slots with top on the second; the result is then taken
  // from the first.
  WriteOperand(a, dst);
  WriteOperand(b, dst + 1);
  I.calc.top = SlotOffset(dst + 1);
  ApplyBinary(I, token);
  e_[dst].state = Held::kSlot;
}

void ExprRunner::BinarySlow(uint8_t token, const Operand& a, const Operand& b, int dst,
                            DivCache* divisor) {
  // Both operands are already evaluated, so there is no short circuit; only their truth is read,
  // and long values stay where they are.
  if (token == tok::kOr || token == tok::kAnd) {
    bool x = TruthOf(a), y = TruthOf(b);
    SetHeldSmall(e_[dst], token == tok::kOr ? (x || y) : (x && y));
    return;
  }
  RegInt ta, tb;
  if (const RegInt* x = RegOf(a, ta)) {
    if (const RegInt* y = RegOf(b, tb)) {
      // Operand a may be entry dst itself, held in registers. A refused operation must therefore
      // leave that number intact, because GeneralBinary reads the operands again.
      if (RegisterOperator(I, token, *x, *y, e_[dst].num, divisor)) {
        e_[dst].state = Held::kReg;
        return;
      }
    }
  }
  GeneralBinary(token, a, b, dst);
}

// One value times itself (x*x of one variable, or x^2): in registers, or by
// the kernel's squaring for a longer integer.
void ExprRunner::Square(const ExprOp& op) {
  RegInt t;
  const RegInt* x = RegOf(op.a, t);
  // Two 64-bit limbs squared need at most four, so the product fits and the result of RegMul need
  // not be tested.
  if (x && x->n <= 2) {
    RegMul(*x, *x, e_[op.dst].num);  // x may be that entry: the product reads it first
    e_[op.dst].state = Held::kReg;
    return;
  }
  // Only the `*` form is squared in place; a long x^2 goes through the general power with its
  // exponent in op.b.
  if (op.token == tok::kMul) {
    WriteOperand(op.a, op.dst);
    ValueRef a = Slot(op.dst);
    if (a.isInteger()) {
      I.calc.top = SlotOffset(op.dst);
      IntSquare(I.arith, a);
      return;
    }
  }
  GeneralBinary(op.token, op.a, op.b, op.dst);
}

// gcd(a, b) as the `gcd(` handler takes it of two integers, on the slots it
// evaluates them into: false, with nothing done, for other values.
bool ExprRunner::Gcd(const ExprOp& op) {
  WriteOperand(op.a, op.dst);
  WriteOperand(op.b, op.dst + 1);
  ValueRef a = Slot(op.dst), b = Slot(op.dst + 1);
  // By now both values are in their slots, but top and tp are untouched, so the plain evaluator
  // can still be resumed from here.
  if (!a.isInteger() || !b.isInteger()) return false;
  I.calc.top = SlotOffset(op.dst + 1);
  I.tp = op.pos;
  kalmir::Gcd(I.arith, a, b);
  I.calc.top = SlotOffset(op.dst);
  return true;
}

void ExprRunner::Negate(int dst) {
  Held& h = e_[dst];
  if (h.state == Held::kReg) {
    // Zero keeps a positive sign, so there is no negative zero in registers.
    if (h.num.n != 0) h.num.neg = !h.num.neg;
    return;
  }
  // Copied first, since negating through a reference would change the variable itself.
  Materialize(dst);
  NegateValue(Slot(dst));
}

// A function call: the machine as the plain evaluator leaves it for the
// handler (every entry in its slot, the pending operators on the stack),
// then on if the call ended where the decoder expected and changed no text.
bool ExprRunner::Call(const ExprCode& c, const ExprOp& op, int opBase) {
  for (int i = 0; i < op.dst; ++i) Materialize(i);
  const ResumePoint& r = c.resumes[op.resume];
  // The operators still waiting to the left of the call go above opBase; those below it belong to
  // whoever started this expression.
  for (int k = 0; k < r.opCount; ++k) I.ops[opBase + k] = c.tokens[r.opsAt + k];
  int opTop = opBase + r.opCount;
  I.opTop = opTop;
  // Top is set one below dst, so that ParseOperand puts its value into entry dst.
  I.calc.top = SlotOffset(op.dst - 1);
  I.tp = op.pos;
  uint32_t generation = I.text.generation;
  ParseOperand(I);
  e_[op.dst].state = Held::kSlot;
  // The generation is compared first: once the text has changed, op is not read again. On false
  // the machine stays as ParseOperand left it, ready for EvaluateFrom.
  if (I.text.generation != generation || I.tp != op.end || I.calc.top != SlotOffset(op.dst) ||
      I.opTop != opTop)
    return false;
  // The decoded operations carry their own operators, so the ones put there for the call are
  // dropped again.
  I.opTop = opBase;
  return true;
}

// Rebuilds the plain evaluator's state at a resume point. The leaves are operands that decoded
// code had not yet loaded, but which the plain evaluator would already have on its stack.
ExprOutcome ExprRunner::ResumePlain(const ExprCode& c, const ResumePoint& r, int opBase) {
  uint32_t leafMask = 0;
  for (int k = 0; k < r.leafCount; ++k) {
    const Operand& o = c.leaves[r.leavesAt + k];
    WriteOperand(o, o.slot);
    // One bit for each entry, which 32 bits can hold as kMaxExprEntries is 32. With depth 3 and
    // leaves in slots 0 and 2 the mask is 5, and only entry 1 is materialized below.
    leafMask |= uint32_t(1) << o.slot;
  }
  for (int i = 0; i < r.depth; ++i)
    if (!(leafMask & (uint32_t(1) << i))) Materialize(i);
  for (int k = 0; k < r.opCount; ++k) I.ops[opBase + k] = c.tokens[r.opsAt + k];
  I.opTop = opBase + r.opCount;
  I.calc.top = SlotOffset(r.depth - 1);
  I.tp = r.pos;
  EvaluateFrom(I, opBase, r.afterOperand);
  return ExprOutcome::kPlainDone;
}

// The loop has no bound of its own: it stops at kEnd or when the rest is handed to the plain
// evaluator, so the code must end in one of these.
ExprOutcome ExprRunner::RunOps(const ExprCode& c, int from) {
  const int opBase = I.opTop;
  for (const ExprOp* op = c.ops + from;; ++op) {
    switch (op->kind) {
      case OpKind::kBinary:
        Binary(op->token, op->a, op->b, op->dst, op->divisor);
        break;
      case OpKind::kLoad:
        Load(op->a, op->dst);
        break;
      case OpKind::kSquare:
        Square(*op);
        break;
      case OpKind::kNegate:
        Negate(op->dst);
        break;
      case OpKind::kRes: {
        Held& h = e_[op->dst];
        if (LoadRegInt(I.res().bytes(), h.num)) {
          h.state = Held::kReg;
        } else {
          // Copied rather than referenced, because a later `@` or `\` overwrites res while this
          // entry may still be waiting.
          I.res().copyTo(Slot(op->dst).bytes());
          h.state = Held::kSlot;
        }
        break;
      }
      case OpKind::kOperand:
        I.calc.top = SlotOffset(op->dst - 1);
        I.tp = op->pos;
        ParseOperand(I);
        KALMIR_CHECK(I.tp == op->end, "a literal ended where the decoder did not expect");
        e_[op->dst].state = Held::kSlot;
        break;
      case OpKind::kCall:
        if (!Call(c, *op, opBase)) {
          // The call has just delivered an operand, so plain evaluation goes on after it, at the
          // tp the call left.
          EvaluateFrom(I, opBase, true);
          return ExprOutcome::kPlainDone;
        }
        break;
      case OpKind::kElementBegin:
        if (!small::BeginElement(img, op->a.imm, op->count, element_))
          return ResumePlain(c, c.resumes[op->resume], opBase);
        break;
      case OpKind::kIndex: {
        RegInt t;
        const RegInt* x = RegOf(op->a, t);
        // An index must be an integer of at most one limb. Zero has no limbs, so 0 is passed below
        // instead of reading w[0].
        if (!x || x->n > 1) Raise(ErrorCode::IllegalArrayIndex);
        small::AddIndex(element_, op->token, x->neg, x->n ? x->w[0] : 0);
        break;
      }
      case OpKind::kElementEnd: {
        const uint8_t* p = small::ElementAt(I, img, element_, op->token);
        Held& h = e_[op->dst];
        if (op->token == tok::kVarShortArray) {
          uint16_t w = Memory::load16(p);
          SetHeldSmall(h, w & 0x7FFF);
          // Set after SetHeldSmall has filled the number, so that a stored 0x8000 becomes plain
          // zero.
          h.num.neg = (w & kSignBit) != 0 && h.num.n != 0;
        } else {
          h.state = Held::kRef;
          h.p = p;
        }
        break;
      }
      case OpKind::kGcd:
        if (!Gcd(*op)) return ResumePlain(c, c.resumes[op->resume], opBase);
        break;
      case OpKind::kPlain:
        return ResumePlain(c, c.resumes[op->resume], opBase);
      case OpKind::kEnd:
        I.tp = c.end;
        // Top is left below the entries made here; the caller claims the result by raising it, as
        // RunDecodedExpression does.
        I.calc.top = SlotOffset(c.firstEntry - 1);
        return ExprOutcome::kDone;
    }
  }
}

// ---- The small tier -------------------------------------------------------------------

int ExprRunner::RunSmall(const ExprCode& c) {
  // A set bit i means small_[i] is valid. The function returns -1 when the whole expression is
  // done, else the index of the operation at which RunOps has to go on.
  uint32_t made = 0;  // entries this tier holds
  if (c.firstEntry) {  // a compound assignment's target, put in entry 0 by the caller
    const Held& h = e_[0];
    SmallInt v;
    if (h.state == Held::kReg) {
      // The magnitude must stay below 2^127 to fit the signed SmallInt, so a second limb with its
      // top bit set is refused. Returning 0 starts the general tier at the first operation, with
      // the target still held in entry 0.
      if (h.num.n > 2 || (h.num.n == 2 && (h.num.w[1] >> 63))) return 0;
      SmallInt m = h.num.n == 0 ? 0 : h.num.n == 1 ? SmallInt(h.num.w[0])
                                   : (SmallInt(h.num.w[1]) << 64) | h.num.w[0];
      v = h.num.neg ? -m : m;
    } else if (h.state != Held::kRef || !small::SmallAt(h.p, v)) {
      return 0;
    }
    small_[0] = v;
    made = 1;
  }
  for (int k = 0;; ++k) {
    const ExprOp& op = c.ops[k];
    SmallInt a, b;
    switch (op.kind) {
      case OpKind::kBinary:
      case OpKind::kSquare: {
        SmallInt r;  // entry dst keeps its value until the operation is done
        // Here `break` leaves only the switch and reaches the handover below the loop's cases,
        // while `continue` goes on to the next operation.
        if (!SmallOf(op.a, a) || !SmallOf(op.b, b) || !SmallOperator(op.token, a, b, r)) break;
        small_[op.dst] = r;
        made |= uint32_t(1) << op.dst;
        continue;
      }
      case OpKind::kLoad:
        if (!SmallOf(op.a, a)) break;
        small_[op.dst] = a;
        made |= uint32_t(1) << op.dst;
        continue;
      case OpKind::kNegate:
        small_[op.dst] = -small_[op.dst];
        continue;
      case OpKind::kRes:
        if (!small::SmallAt(I.res().bytes(), a)) break;
        small_[op.dst] = a;
        made |= uint32_t(1) << op.dst;
        continue;
      case OpKind::kElementBegin:
        if (!small::BeginElement(img, op.a.imm, op.count, element_)) break;
        continue;
      case OpKind::kIndex:
        // element_ is shared with RunOps, so the indices added so far stay counted when the
        // general tier takes over at this one.
        if (!SmallOf(op.a, a)) break;
        small::AddIndex(element_, op.token, a);
        continue;
      case OpKind::kElementEnd: {
        const uint8_t* p = small::ElementAt(I, img, element_, op.token);
        if (op.token == tok::kVarShortArray) {
          uint16_t w = Memory::load16(p);
          a = (w & kSignBit) ? -SmallInt(w & 0x7FFF) : SmallInt(w & 0x7FFF);
        } else if (!small::SmallAt(p, a)) {
          // The general tier repeats this operation from the same element_, and then holds the
          // long element by reference.
          break;
        }
        small_[op.dst] = a;
        made |= uint32_t(1) << op.dst;
        continue;
      }
      case OpKind::kEnd:
        I.tp = c.end;
        I.calc.top = SlotOffset(c.firstEntry - 1);
        return -1;
      default:
        // Calls, gcd, parsed literals and plain resumes are not done in this tier.
        break;
    }
    // This operation is the general tier's, from here on.
    for (int i = 0; made; ++i, made >>= 1)
      if (made & 1) SmallToHeld(i);
    // Operation k has stored no result, so the general tier can run it from its start.
    return k;
  }
}

// ---- The entry points ----------------------------------------------------------------

const ExprCode* ExpressionAt(Interp& I, uint8_t sentinel) {
  uint16_t pos = I.tp;
  if (I.plain || !Decodable(I, pos)) return nullptr;
  // Must come before the lookup, so that code decoded from an earlier text is not found.
  I.code.Sync(I.text.generation, false);
  // The kind is part of the key: the same position decodes differently when the expression has to
  // end after a ")".
  CodeCache::Kind kind = sentinel ? CodeCache::kParenthesised : CodeCache::kExpression;
  ExprCode* c = I.code.FindExpr(pos, kind);
  if (!c) {
    c = DecodeExpression(I, pos, sentinel, 0);
    // A failed decoding is not recorded, so it is tried again the next time this position is
    // evaluated.
    if (c) I.code.SetExpr(pos, kind, c);
  }
  return c;
}

// False tells the caller to evaluate the expression plainly; true means the value is on the stack.
bool RunDecodedExpression(Interp& I, uint8_t sentinel) {
  const ExprCode* c = ExpressionAt(I, sentinel);
  if (!c) return false;
  ExprRunner r(I, I.calc.top);
  switch (r.Run(*c)) {
    case ExprOutcome::kNoRoom:
      return false;
    case ExprOutcome::kPlainDone:
      // EvaluateFrom has already set top and tp, so neither is touched here.
      return true;
    case ExprOutcome::kSmall:
      small::StoreSmallValue(r.Slot(0).bytes(), r.Small(0));
      break;
    case ExprOutcome::kDone:
      r.Materialize(0);
      break;
  }
  // Raised only after the value has been written to slot 0, which makes it the new top of the
  // stack.
  I.calc.top = r.SlotOffset(0);
  return true;
}

}  // namespace kalmir
