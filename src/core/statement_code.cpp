#include "core/statement_code.h"

#include <new>

#include "core/statement_loop.h"
#include "exec/conditionals.h"
#include "exec/jumps.h"
#include "exec/loops.h"
#include "exec/var_statements.h"
#include "host/error.h"
#include "text/line_store.h"
#include "text/tokens.h"
#include "text/variable_entry.h"
#include "value/eval.h"
#include "value/eval_decode.h"
#include "value/eval_run.h"
#include "value/reg_int.h"
#include "value/variables.h"

namespace kalmir {

namespace {

#define KALMIR_INLINE [[gnu::always_inline]] inline

// ---- Links ---------------------------------------------------------------------------

// The statement at the fall-through position, linked on first use.
const StmtCode* Next(Interp& I, const StmtCode& s) {
  if (!s.nextCode) s.nextCode = StatementAt(I, s.next, false);
  return s.nextCode;
}

// The statement at a position that may vary (a loop's body, a false
// branch), linked for the last position seen.
const StmtCode* Linked(Interp& I, const StmtCode& s, uint16_t pos) {
  if (s.linkPos != pos || !s.linkCode) {
    s.linkCode = StatementAt(I, pos, false);
    s.linkPos = pos;
  }
  return s.linkCode;
}

// ---- Runs ------------------------------------------------------------------------------

const StmtCode* RunPlainItem(Interp& I, const StmtCode&) {
  return DispatchItem(I) ? nullptr : &kLeaveLoop;
}

const StmtCode* RunHandler(Interp& I, const StmtCode& s) {
  I.tp = uint16_t(s.pos + 1);
  I.tables->statement[s.token - 0x80](I);
  return nullptr;
}

// `:` and a `then` without a jump target: nothing to do.
const StmtCode* RunSkip(Interp& I, const StmtCode& s) {
  I.tp = s.next;
  return Next(I, s);
}

// A line end with a line after it: that line's first item, after its label.
const StmtCode* RunLineEnd(Interp& I, const StmtCode& s) {
  if (I.trace.on) {
    I.tp = uint16_t(s.pos + 1 + kRecordHeaderBytes);
    LineStart(I);
    return nullptr;
  }
  I.tp = s.next;
  KeyboardCheck(I);
  return Next(I, s);
}

// Adds a positive step to a positive control variable of up to four words
// that stays within them (and within W): the magnitude changes in place, and
// the header when a word is added. False for everything else.
KALMIR_INLINE bool StepUpInPlace(Interp& I, const ForFrame& f) {
  if (f.step & kSignBit) return false;
  if (f.cls == tok::kVarShort) {
    uint8_t* p = I.mem.linear(EntryValueAddress(f.var));
    uint32_t w = Memory::load16(p);
    if ((w & kSignBit) || w + f.step >= 0x8000) return false;
    Memory::store16(p, uint16_t(w + f.step));
    return true;
  }
  uint8_t* p = I.mem.para(f.var);
  uint16_t h = Memory::load16(p);
  if (h == 0 || h > 4) return false;
  uint64_t m = reg::Load64(p + 2) & reg::LowWordsMask(h);
  uint64_t r = m + f.step;
  unsigned words = reg::WordsOfLimb(r);
  if (r < m || words > I.prec.word) return false;
  if (words == h && h < 4) {  // the words it has, one store (the words above stay)
    uint64_t keep = reg::Load64(p + 2) & ~reg::LowWordsMask(h);
    reg::Store64(p + 2, keep | r);
  } else if (I.prec.word >= 4) {
    reg::Store64(p + 2, r);
    Memory::store16(p, uint16_t(words));
  } else {
    return false;
  }
  return true;
}

KALMIR_INLINE const StmtCode* RunNext(Interp& I, const StmtCode& s) {
  I.tp = uint16_t(s.pos + 1);
  if (I.forDepth == 0) Raise(ErrorCode::NoForNext);
  ForFrame& f = I.forStack[I.forDepth - 1];
  if (s.hasVariable && (s.cls != f.cls || ControlVariable(I, s.cls, s.entry) != f.var))
    Raise(ErrorCode::IllegalNextVariable);
  I.tp = s.next;
  // The step: a positive value counting up in place is the common case.
  if (!StepUpInPlace(I, f)) StepControlVariable(I, f);
  if (--f.count != 0) {
    I.tp = f.body;
    return Linked(I, s, f.body);
  }
  --I.forDepth;
  return Next(I, s);
}

// `inc v` or `dec v` of one simple variable.
const StmtCode* RunIncDec(Interp& I, const StmtCode& s) {
  VarLocation loc;
  SetScalarLocation(I, s.cls, s.entry, loc);
  I.tp = s.next;
  StepLocation(I, loc, s.token == tok::kInc);
  return Next(I, s);
}

// Stores entry i of a finished expression by the assignment rules of the
// location, from registers when it is there.
void Store(Interp& I, const VarLocation& loc, ExprRunner& r, int i) {
  Held& h = r[i];
  uint8_t* dst = I.mem.linear(loc.addr);
  if (h.state != Held::kReg) {
    if (loc.isShort()) return Memory::store16(dst, StoreShortValue(r.ValueOf(i)));
    return StoreValue(I, loc, r.ValueOf(i));
  }
  const RegInt& v = h.num;
  if (loc.isShort()) {
    if (v.n > 1 || (v.n == 1 && v.w[0] >= 0x8000)) Raise(ErrorCode::Overflow);
    return Memory::store16(dst, v.n == 0 ? 0 : uint16_t(v.w[0] | (v.neg ? kSignBit : 0)));
  }
  if (RegWords(v) > loc.capacity) Raise(ErrorCode::Overflow);
  StoreRegInt(dst, v, loc.capacity >= 4 * v.n);
}

// Stores a small number in the scalar target of an assignment done in
// line: false, with nothing stored, when it does not fit (the general
// assignment then reports it).
template <class N>
KALMIR_INLINE bool StoreInScalar(Interp& I, ImageView img, const StmtCode& s, N v) {
  unsigned __int128 mag = small::Magnitude(v);
  uint16_t sign = v < 0 ? kSignBit : 0;
  uint8_t* word = img.linear(EntryValueAddress(s.entry));
  if (s.cls == tok::kVarShort) {
    if (mag >= 0x8000) return false;
    Memory::store16(word, uint16_t(uint16_t(mag) | sign));
    return true;
  }
  uint64_t lo = uint64_t(mag), hi = uint64_t(mag >> 64);
  unsigned words = hi ? 4 + reg::WordsOfLimb(hi) : lo ? reg::WordsOfLimb(lo) : 0;
  uint16_t capacity = s.cls == tok::kVarLong ? I.prec.word : kMaxWords;
  if (words > capacity || capacity < 4 * (sizeof(N) / 8)) return false;
  uint8_t* p = img.para(Memory::load16(word));
  reg::Store64(p + 2, lo);
  if (sizeof(N) > 8) reg::Store64(p + 10, hi);
  Memory::store16(p, words == 0 ? 0 : uint16_t(words | sign));
  return true;
}

// Whether to try the small tier in line: not while it keeps missing.
KALMIR_INLINE bool TryProgram(const StmtCode& s) {
  return s.program && (s.programMisses < 4 || (++s.programMisses & 63) == 0);
}
KALMIR_INLINE bool Missed(const StmtCode& s) {
  if (s.programMisses < 4) ++s.programMisses;
  return false;
}

// The small assignment in line: `v = a` or `v = a op b` of leaves that are
// small numbers (LineInt), the result stored in the scalar target when it
// fits. False for anything else, with nothing changed but `res`, which `@`
// and `\` write and the general assignment then writes again alike.
KALMIR_INLINE bool AssignSmall(Interp& I, ImageView img, const StmtCode& s) {
  // The plain evaluator takes a slot for each operand: where the stack has
  // no room for them, the general assignment reports "Calculation stack
  // full" at the same push.
  if (int(I.calc.top) - int(s.expr->maxDepth) * int(mm::kSlotBytes) < int(I.calc.limit) ||
      I.opTop + s.expr->maxOps > int(I.ops.size()))
    return false;
  LineInt x, y;
  if (!small::OperandValue<LineInt>(img, nullptr, s.fa, x)) return false;
  if (s.fop != 0 && (!small::OperandValue<LineInt>(img, nullptr, s.fb, y) ||
                     !small::Operator(I, s.fop, x, y, x)))
    return false;
  if (!StoreInScalar(I, img, s, x)) return false;
  I.tp = s.next;
  return true;
}

// Stores a small result by the assignment rules of the location.
void StoreSmall(Interp& I, const VarLocation& loc, SmallInt v) {
  unsigned __int128 m = v < 0 ? (unsigned __int128)(-v) : (unsigned __int128)v;
  uint8_t* dst = I.mem.linear(loc.addr);
  if (loc.isShort()) {
    if (m >= 0x8000) Raise(ErrorCode::Overflow);
    return Memory::store16(dst, uint16_t(uint16_t(m) | (v < 0 ? kSignBit : 0)));
  }
  uint64_t lo = uint64_t(m), hi = uint64_t(m >> 64);
  unsigned words = hi ? 4 + reg::WordsOfLimb(hi) : lo ? reg::WordsOfLimb(lo) : 0;
  if (words > loc.capacity) Raise(ErrorCode::Overflow);
  if (loc.capacity >= 8) {
    reg::Store64(dst + 2, lo);
    reg::Store64(dst + 10, hi);
  } else {
    for (unsigned i = 0; i < words; ++i) Memory::store16(dst + 2 + 2 * i, uint16_t(m >> (16 * i)));
  }
  Memory::store16(dst, uint16_t(words | (v < 0 ? kSignBit : 0)));
}

// `v = x` and `v op= x`. The target is resolved first (an element's indices
// by the resolver, through their own decoded code); the expression runs from
// its decoded form with a compound target's value as entry 0, read where it
// lives; the result is stored straight from registers when it is there, so
// an "Overflow" leaves the target as it was.
const StmtCode* RunAssign(Interp& I, const StmtCode& s) {
  uint32_t generation = I.text.generation;
  VarLocation loc;
  if (tok::isArrayClass(s.cls)) {
    ResolveVariableInto(I, loc);
    if (I.tp != s.at) {  // not where the items said: the plain way on from here
      AssignTo(I, loc);
      return nullptr;
    }
  } else {
    SetScalarLocation(I, s.cls, s.entry, loc);
  }
  const uint16_t base = I.calc.top;
  ExprRunner r(I, base);
  if (s.token != 0) {  // op=: the target's value is entry 0
    Held& h = r[0];
    const uint8_t* p = I.mem.linear(loc.addr);
    if (loc.isShort()) {
      uint16_t w = Memory::load16(p);
      h.state = Held::kReg;
      SetRegSmall(h.num, w & 0x7FFF, (w & kSignBit) != 0);
    } else {
      h.state = Held::kRef;
      h.p = p;
    }
  }
  switch (r.Run(*s.expr)) {
    case ExprOutcome::kNoRoom:
      I.tp = s.at;
      AssignTo(I, loc);
      return nullptr;
    case ExprOutcome::kPlainDone:
      if (s.token != 0) ApplyBinary(I, s.token);
      StoreValue(I, loc, TopValue(I));
      I.calc.Pop();
      return nullptr;
    case ExprOutcome::kSmall: {
      SmallInt v = r.Small(0);
      if (s.token == 0 || r.SmallOperator(s.token, r.Small(0), r.Small(1), v)) {
        StoreSmall(I, loc, v);
        break;
      }
      r.SmallToHeld(0);
      r.SmallToHeld(1);
      [[fallthrough]];
    }
    case ExprOutcome::kDone:
      if (s.token != 0) {
        Operand a, b;
        b.slot = 1;
        r.Binary(s.token, a, b, 0);
      }
      Store(I, loc, r, 0);
      break;
  }
  I.calc.top = base;
  I.tp = s.next;
  return generation == I.text.generation ? Next(I, s) : nullptr;
}

// An assignment of a small program to a scalar, in line, on numbers N:
// false, with nothing done that the general assignment would not do again
// the same way, when a value is beyond them or the result does not fit.
template <class N>
KALMIR_INLINE bool AssignProgramAs(Interp& I, ImageView img, const StmtCode& s) {
  N e[8];
  uint8_t* word = img.linear(EntryValueAddress(s.entry));
  if (s.token != 0) {  // op=: the target's value is entry 0
    if (s.cls == tok::kVarShort) {
      uint16_t w = Memory::load16(word);
      e[0] = (w & kSignBit) ? -N(w & 0x7FFF) : N(w & 0x7FFF);
    } else if (!small::SmallAt(img.para(Memory::load16(word)), e[0])) {
      return false;
    }
  }
  if (!small::RunProgram(I, img, *s.expr, e)) return false;
  N v = e[s.expr->firstEntry];
  if (s.token != 0 && !small::Operator(I, s.token, e[0], v, v)) return false;
  return StoreInScalar(I, img, s, v);
}

// The small program on the executor's 128-bit numbers, for a statement
// whose values went past 64 bits, tried now and then once it keeps missing.
[[gnu::noinline]] bool AssignProgramWide(Interp& I, ImageView img, const StmtCode& s) {
  if (!AssignProgramAs<SmallInt>(I, img, s)) return Missed(s);
  s.programMisses = 0;
  return true;
}

// The assignment of a small program in line: on 64-bit numbers until they
// do not hold its values, then on the wider ones.
KALMIR_INLINE bool AssignProgram(Interp& I, ImageView img, const StmtCode& s) {
  if (!s.wide) {
    if (AssignProgramAs<LineInt>(I, img, s)) {
      I.tp = s.next;
      return true;
    }
    s.wide = true;
  }
  if (!TryProgram(s) || !AssignProgramWide(I, img, s)) return false;
  I.tp = s.next;
  return true;
}

// After an `if` whose condition was false: on where its LinkSlot says,
// through the link kept for the last target when it is the same.
const StmtCode* IfFalseBranch(Interp& I, const StmtCode& s, bool fixed) {
  uint16_t slot = uint16_t(s.pos + 1);
  uint16_t target = I.mem.word(slot);
  if (fixed && target != 0 && target == s.linkPos && s.linkCode) {
    I.tp = target;
    return s.linkCode;
  }
  I.tp = FalseTarget(I, slot);
  if (AtJumpTarget(I)) {
    JumpToTarget(I);
    return nullptr;
  }
  return fixed ? Linked(I, s, I.tp) : nullptr;
}

// The truth of a condition (`if`, `while`) by the executor, `not` applied.
// `fixed`: it ran from its code and the text is as it was, so the links hold.
bool ConditionByExecutor(Interp& I, const StmtCode& s, bool& fixed) {
  uint32_t generation = I.text.generation;
  const uint16_t base = I.calc.top;
  ExprRunner r(I, base);
  I.tp = s.at;
  bool truth;
  ExprOutcome o = r.Run(*s.expr);
  switch (o) {
    case ExprOutcome::kNoRoom:
      truth = Condition(I);
      break;
    case ExprOutcome::kPlainDone:
      truth = !TopValue(I).isZero();
      I.calc.Pop();
      break;
    case ExprOutcome::kSmall:
      truth = r.Small(0) != 0;
      break;
    case ExprOutcome::kDone:
    default:
      truth = r.Truth(0);
      I.calc.top = base;
      break;
  }
  fixed = (o == ExprOutcome::kDone || o == ExprOutcome::kSmall) && generation == I.text.generation;
  return truth != s.invert;
}

// A condition's truth by the small tier in line on numbers N: false when a
// value is beyond them.
template <class N>
KALMIR_INLINE bool ConditionAs(Interp& I, ImageView img, const StmtCode& s, bool& truth) {
  N e[8];
  if (!small::RunProgram(I, img, *s.expr, e)) return false;
  truth = e[0] != 0;
  return true;
}

[[gnu::noinline]] bool ConditionWide(Interp& I, ImageView img, const StmtCode& s, bool& truth) {
  if (!ConditionAs<SmallInt>(I, img, s, truth)) return Missed(s);
  s.programMisses = 0;
  return true;
}

// The truth of a condition: by the small tier in line while its values are
// small numbers (64-bit ones, or once they did not hold them 128-bit ones),
// else by the executor.
KALMIR_INLINE bool ConditionHolds(Interp& I, ImageView img, const StmtCode& s, bool& fixed) {
  I.tp = s.at;
  bool truth;
  if (s.program) {
    bool done = false;
    if (!s.wide) {
      done = ConditionAs<LineInt>(I, img, s, truth);
      s.wide = !done;
    }
    if (done || (TryProgram(s) && ConditionWide(I, img, s, truth))) {
      fixed = true;
      return truth != s.invert;
    }
  }
  return ConditionByExecutor(I, s, fixed);
}

const StmtCode* RunIf(Interp& I, const StmtCode& s) {
  bool fixed;
  if (ConditionByExecutor(I, s, fixed)) return fixed ? Next(I, s) : nullptr;
  return IfFalseBranch(I, s, fixed);
}

// The test of a `while` whose LinkSlot is filled, also run by its `wend`: on
// with the body when the condition holds, else after the `wend`.
KALMIR_INLINE const StmtCode* WhileTest(Interp& I, ImageView img, const StmtCode& w) {
  bool fixed;
  if (ConditionHolds(I, img, w, fixed)) return fixed ? Next(I, w) : nullptr;
  I.tp = I.mem.word(uint16_t(w.pos + 1));
  return fixed ? Linked(I, w, I.tp) : nullptr;
}

// `while`: its first execution (an empty LinkSlot) is the handler's, which
// pairs it with its `wend`.
KALMIR_INLINE const StmtCode* RunWhile(Interp& I, ImageView img, const StmtCode& s) {
  if (I.mem.word(uint16_t(s.pos + 1)) == 0) return RunHandler(I, s);
  return WhileTest(I, img, s);
}

// `wend`: the test of the `while` its LinkSlot names, from that statement's
// code; the handler's when there is no such code.
KALMIR_INLINE const StmtCode* RunWend(Interp& I, ImageView img, const StmtCode& s) {
  uint16_t whileSlot = I.mem.word(uint16_t(s.pos + 1));
  const StmtCode* w = whileSlot != 0 ? Linked(I, s, uint16_t(whileSlot - 1)) : nullptr;
  if (!w || w->kind != StmtKind::kWhile || I.mem.word(whileSlot) == 0) return RunHandler(I, s);
  return WhileTest(I, img, *w);
}

// ---- Decoding --------------------------------------------------------------------------

StmtCode* NewCode(Interp& I, uint16_t pos, StmtRun run, uint16_t next, bool counted,
                  StmtKind kind = StmtKind::kRun) {
  void* mem = I.code.Allocate(sizeof(StmtCode));
  if (!mem) return nullptr;
  StmtCode* s = new (mem) StmtCode;
  s->run = run;
  s->kind = kind;
  s->pos = pos;
  s->next = next;
  s->counted = counted;
  s->token = I.mem.byte(pos);
  return s;
}

constexpr bool IsOperatorToken(uint8_t t) {
  return t == tok::kOr || t == tok::kAnd || (t >= 0xD0 && t <= 0xEF);
}

bool IsLeaf(const Operand& o) { return o.src != Src::kEntry; }
// The operators the small tier does at once (small::Operator).
bool IsSmallOperator(uint8_t t) {
  return t == tok::kPlus || t == tok::kMinus || t == tok::kMul || t == tok::kMod ||
         t == tok::kIdiv || t == tok::kAnd || t == tok::kOr || (t >= tok::kEq && t <= tok::kNe);
}

// Whether an assignment has the shape the loop does in line: a scalar target
// and `a`, `a op b` or (for `v op= b`) `v op b` of leaves.
void FindSmallShape(StmtCode& s) {
  if (tok::isArrayClass(s.cls)) return;
  const ExprCode& e = *s.expr;
  const ExprOp* ops = e.ops;
  if (e.opCount != 2 || ops[1].kind != OpKind::kEnd) return;
  const ExprOp& op = ops[0];
  if (s.token == 0) {
    if (op.kind == OpKind::kLoad && IsLeaf(op.a)) {
      s.small = true;
      s.fa = op.a;
    } else if ((op.kind == OpKind::kBinary || op.kind == OpKind::kSquare) &&
               IsSmallOperator(op.token) && IsLeaf(op.a) && IsLeaf(op.b)) {
      s.small = true;
      s.fop = op.token;
      s.fa = op.a;
      s.fb = op.b;
    }
  } else if (IsSmallOperator(s.token) && op.kind == OpKind::kLoad && IsLeaf(op.a)) {
    s.small = true;
    s.fop = s.token;
    s.fa.src = s.cls == tok::kVarShort ? Src::kShortVar : Src::kLongVar;
    s.fa.imm = EntryValueAddress(s.entry);
    s.fb = op.a;
  }
}

StmtCode* DecodeAssignment(Interp& I, uint16_t pos) {
  const Memory& mem = I.mem;
  uint8_t cls = mem.byte(pos);
  uint16_t afterRef = uint16_t(pos + 2 + mem.byte(uint16_t(pos + 1)));
  uint16_t at = afterRef;
  if (tok::isArrayClass(cls)) {
    uint8_t b = mem.byte(afterRef);
    if (b == tok::kComma || b == tok::kCloseParen) return nullptr;
    at = IndicesEnd(mem, afterRef);
    if (at == 0) return nullptr;
  }
  uint8_t t = mem.byte(at), op = 0;
  uint16_t exprPos;
  if (t == tok::kEq) {
    exprPos = uint16_t(at + 1);
  } else if (IsOperatorToken(t) && mem.byte(uint16_t(at + 1)) == tok::kEq) {
    op = t;
    exprPos = uint16_t(at + 2);
  } else {
    return nullptr;
  }
  const ExprCode* e = DecodeExpression(I, exprPos, 0, op != 0 ? 1 : 0);
  if (!e) return nullptr;
  uint16_t end = e->ops[e->opCount - 1].kind == OpKind::kEnd ? e->end : 0;
  StmtCode* s = NewCode(I, pos, RunAssign, end, true, StmtKind::kAssign);
  if (!s) return nullptr;
  s->token = op;
  s->cls = cls;
  s->entry = mem.word(uint16_t(pos + 2));
  s->at = at;
  s->expr = e;
  FindSmallShape(*s);
  s->program = !tok::isArrayClass(cls) && small::IsProgram(*e);
  return s;
}

// `if` and `while`: the token, its LinkSlot, then the condition.
StmtCode* DecodeCondition(Interp& I, uint16_t pos, StmtRun run, StmtKind kind) {
  uint16_t at = uint16_t(pos + 3);
  bool invert = I.mem.byte(at) == tok::kNot;
  if (invert) ++at;
  const ExprCode* e = DecodeExpression(I, at, 0, 0);
  if (!e) return nullptr;
  uint16_t end = e->ops[e->opCount - 1].kind == OpKind::kEnd ? e->end : 0;
  StmtCode* s = NewCode(I, pos, run, end, true, kind);
  if (!s) return nullptr;
  s->invert = invert;
  s->at = at;
  s->expr = e;
  s->program = small::IsProgram(*e);
  return s;
}

StmtCode* DecodeNext(Interp& I, uint16_t pos) {
  uint16_t at = uint16_t(pos + 1);
  uint8_t b = I.mem.byte(at);
  bool hasVariable = tok::isVariable(b);
  uint16_t after = hasVariable ? uint16_t(at + 2 + I.mem.byte(uint16_t(at + 1))) : at;
  StmtCode* s = NewCode(I, pos, RunNext, after, true, StmtKind::kNext);
  if (!s) return nullptr;
  s->hasVariable = hasVariable;
  s->cls = b;
  s->entry = I.mem.word(uint16_t(at + 2));
  return s;
}

StmtCode* DecodeIncDec(Interp& I, uint16_t pos) {
  uint16_t at = uint16_t(pos + 1);
  uint8_t cls = I.mem.byte(at);
  if (cls != tok::kVarShort && cls != tok::kVarLong && cls != tok::kVarXLong) return nullptr;
  uint16_t after = uint16_t(at + 2 + I.mem.byte(uint16_t(at + 1)));
  if (I.mem.byte(after) == tok::kComma) return nullptr;
  StmtCode* s = NewCode(I, pos, RunIncDec, after, true);
  if (!s) return nullptr;
  s->cls = cls;
  s->entry = I.mem.word(uint16_t(at + 2));
  return s;
}

bool IsJumpTargetItem(uint8_t b) {
  return b == tok::kNumWord || b == tok::kLineBound || b == tok::kLabel || b == tok::kLabelBound;
}

StmtCode* DecodeStatement(Interp& I, uint16_t pos) {
  const Memory& mem = I.mem;
  uint8_t b = mem.byte(pos);
  StmtCode* s = nullptr;
  if (tok::isVariable(b)) {
    s = DecodeAssignment(I, pos);
  } else {
    switch (b) {
      case tok::kColon:
        return NewCode(I, pos, RunSkip, uint16_t(pos + 1), true, StmtKind::kSkip);
      case tok::kThen:
        if (!IsJumpTargetItem(mem.byte(uint16_t(pos + 1))))
          return NewCode(I, pos, RunSkip, uint16_t(pos + 1), true, StmtKind::kSkip);
        break;
      case tok::kEol: {
        uint16_t link = uint16_t(pos + 1);
        if (mem.word(link) == 0) return NewCode(I, pos, RunPlainItem, 0, false);
        uint16_t first = uint16_t(link + kRecordHeaderBytes);
        if (mem.byte(first) == tok::kLabel)
          first = uint16_t(first + 4 + mem.byte(uint16_t(first + 1)));
        return NewCode(I, pos, RunLineEnd, first, false, StmtKind::kLineEnd);
      }
      case tok::kNext:
        return DecodeNext(I, pos);
      case tok::kIf:
        s = DecodeCondition(I, pos, RunIf, StmtKind::kIf);
        break;
      case tok::kWhile:
        s = DecodeCondition(I, pos, RunHandler, StmtKind::kWhile);
        break;
      case tok::kWend:
        return NewCode(I, pos, RunHandler, 0, true, StmtKind::kWend);
      case tok::kInc:
      case tok::kDec:
        s = DecodeIncDec(I, pos);
        break;
      default:
        break;
    }
  }
  if (s) return s;
  // The statement's handler, or the loop's own dispatch for the others.
  if (b >= 0x80 && b <= 0xCF) return NewCode(I, pos, RunHandler, 0, true);
  return NewCode(I, pos, RunPlainItem, 0, false);
}

}  // namespace

const StmtCode kLeaveLoop{};

void RunDecodedStatements(Interp& I, int routineDepth) {
  LoopScope scope(I.code);
  const ImageView img = I.mem.view();
  const StmtCode* s = StatementAt(I, I.tp, true);
  for (;;) {
    CheckBreak(I);
    if (s->counted) CountStatement(I);
    switch (s->kind) {
      case StmtKind::kSkip:
        I.tp = s->next;
        s = Next(I, *s);
        continue;
      case StmtKind::kLineEnd:
        if (I.trace.on) {
          s = RunLineEnd(I, *s);
          break;
        }
        I.tp = s->next;
        KeyboardCheck(I);
        s = Next(I, *s);
        continue;
      case StmtKind::kNext:
        s = RunNext(I, *s);
        continue;
      case StmtKind::kAssign:
        if ((s->small && AssignSmall(I, img, *s)) || (s->program && AssignProgram(I, img, *s))) {
          s = Next(I, *s);
          continue;
        }
        s = RunAssign(I, *s);
        break;
      case StmtKind::kIf: {
        bool fixed;
        s = ConditionHolds(I, img, *s, fixed) ? (fixed ? Next(I, *s) : nullptr)
                                              : IfFalseBranch(I, *s, fixed);
        if (s) continue;
        break;
      }
      case StmtKind::kWhile:
        s = RunWhile(I, img, *s);
        if (s) continue;
        break;
      case StmtKind::kWend:
        s = RunWend(I, img, *s);
        if (s) continue;
        break;
      default:
        s = s->run(I, *s);
        break;
    }
    if (s == nullptr) {
      if (I.routineDepth < routineDepth) return;
      s = StatementAt(I, I.tp, true);
    } else if (s == &kLeaveLoop) {
      return;
    }
  }
}

const StmtCode* StatementAt(Interp& I, uint16_t pos, bool mayReclaim) {
  static const StmtCode kPlainItem = [] {
    StmtCode s;
    s.run = RunPlainItem;
    return s;
  }();
  if (!Decodable(I, pos)) return &kPlainItem;
  I.code.Sync(I.text.generation, mayReclaim && I.code.loops == 1);
  if (const StmtCode* s = I.code.FindStmt(pos)) return s;
  StmtCode* s = DecodeStatement(I, pos);
  if (!s) return &kPlainItem;
  I.code.SetStmt(pos, s);
  return s;
}

}  // namespace kalmir
