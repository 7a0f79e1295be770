#include "core/statement_code.h"

#include <csignal>
#include <new>

#include "core/statement_elements.h"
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

// The body of a `for` loop made only of statements done in line: those
// between its first item and the `next` that closes it.
struct LoopCode {
  // A statement, with the `:` items and line ends before it folded in:
  // they do nothing but count against the budget (the `:` items) and be
  // places where a Break or a key is noticed (at a line end the keyboard
  // check), so their checks are made with the statement's, and a Break, a
  // key or a budget that falls there leaves the decoded loop at the first of
  // them. (A loop is not run as a decoded loop while tracing, which only a
  // statement turns on.)
  struct Step {
    const StmtCode* code = nullptr;
    const StmtCode* first = nullptr;  // the first item folded in (code itself when none)
    int64_t weight = 0;               // the statements counted: the `:` items and code's own
    bool lineEnd = false;             // a line end is folded in
    // An `if`: the LinkSlot's value (its false branch) and the step there.
    uint16_t falseTarget = 0;
    int falseStep = -1;
  };
  static constexpr int kMaxSteps = 24;
  int count = 0;
  Step steps[kMaxSteps];
  Step close;  // the `next` that closes the loop, with the `:` items before it
  // Runs in a row that left at a step that had to go through its run.
  mutable uint16_t misses = 0;
};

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
  if (!DispatchItem(I)) I.code.leaveLoop = true;
  return nullptr;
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

bool LineSkip(Interp& I, ImageView, const StmtCode& s) {
  I.tp = s.next;
  return true;
}

bool LineLineEnd(Interp& I, ImageView, const StmtCode& s) {
  if (I.trace.on) return false;
  I.tp = s.next;
  KeyboardCheck(I);
  return true;
}

// `inc v` or `dec v` of one simple variable.
bool LineIncDec(Interp& I, ImageView, const StmtCode& s) {
  VarLocation loc;
  SetScalarLocation(I, s.cls, s.entry, loc);
  I.tp = s.next;
  StepLocation(I, loc, s.token == tok::kInc);
  return true;
}

const StmtCode* RunIncDec(Interp& I, const StmtCode& s) {
  LineIncDec(I, I.mem.view(), s);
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

// Stores a small number in a scalar: p is a short one's value word or a
// long one's value, which may have `capacity` words. False, with nothing
// stored, when it does not fit (the general assignment then reports it).
template <class N>
KALMIR_INLINE bool StoreSmallScalar(uint8_t* p, bool isShort, uint16_t capacity, N v) {
  unsigned __int128 mag = small::Magnitude(v);
  uint16_t sign = v < 0 ? kSignBit : 0;
  if (isShort) {
    if (mag >= 0x8000) return false;
    Memory::store16(p, uint16_t(uint16_t(mag) | sign));
    return true;
  }
  uint64_t lo = uint64_t(mag), hi = uint64_t(mag >> 64);
  unsigned words = hi ? 4 + reg::WordsOfLimb(hi) : lo ? reg::WordsOfLimb(lo) : 0;
  if (words > capacity || capacity < 4 * (sizeof(N) / 8)) return false;
  reg::Store64(p + 2, lo);
  if (sizeof(N) > 8) reg::Store64(p + 10, hi);
  Memory::store16(p, words == 0 ? 0 : uint16_t(words | sign));
  return true;
}

// The words a scalar assignment's target may have.
KALMIR_INLINE uint16_t TargetCapacity(const Interp& I, const StmtCode& s) {
  return s.cls == tok::kVarLong ? I.prec.word : kMaxWords;
}
// The same for an element of the target's array.
KALMIR_INLINE uint16_t ElementCapacity(const Interp& I, const StmtCode& s) {
  return s.cls == tok::kVarLongArray ? I.prec.word : kMaxWords;
}

// The same in the scalar target of an assignment done in line.
template <class N>
KALMIR_INLINE bool StoreInScalar(Interp& I, ImageView img, const StmtCode& s, N v) {
  uint8_t* word = img.linear(s.value);
  if (s.cls == tok::kVarShort) return StoreSmallScalar(word, true, 0, v);
  return StoreSmallScalar(img.para(Memory::load16(word)), false, TargetCapacity(I, s), v);
}

// Whether to try the small tier in line: not while it keeps missing.
KALMIR_INLINE bool TryAgain(const StmtCode& s) {
  return s.programMisses < 4 || (++s.programMisses & 63) == 0;
}
KALMIR_INLINE bool TryProgram(const StmtCode& s) { return s.program && TryAgain(s); }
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
  if (!small::HasRoom(I, *s.expr, I.calc.top)) return false;
  LineInt x, y;
  if (!small::OperandValue<LineInt>(img, nullptr, s.fa, x)) return false;
  if (s.fop != 0 && (!small::OperandValue<LineInt>(img, nullptr, s.fb, y) ||
                     !small::Operator(I, s.fop, x, y, x)))
    return false;
  if (!StoreInScalar(I, img, s, x)) return false;
  I.tp = s.next;
  return true;
}

// The same for one shape known when the statement is decoded: the operator
// and where each operand is read from, so that the code has no choices
// left but the values' own.
template <uint8_t Op, Src A, Src B>
KALMIR_INLINE bool AssignShape(Interp& I, ImageView img, const StmtCode& s) {
  if (!small::HasRoom(I, *s.expr, I.calc.top)) return false;  // as AssignSmall
  Operand a = s.fa, b = s.fb;
  a.src = A;
  b.src = B;
  LineInt x, y;
  if (!small::OperandValue<LineInt>(img, nullptr, a, x)) return false;
  if (Op != 0 && (!small::OperandValue<LineInt>(img, nullptr, b, y) ||
                  !small::Operator(I, Op, x, y, x)))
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
    if (!s.element || !ResolveElementTarget(I, *s.element, loc)) {
      I.tp = s.pos;
      ResolveVariableInto(I, loc);
    }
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
  uint8_t* word = img.linear(s.value);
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

// ---- Array elements ---------------------------------------------------------------------

// An assignment to an element in line on numbers N: the element found by
// its decoded indices, then the value (a leaf when `kLeaf`, else a small
// program), stored when it fits; false as AssignProgramAs.
template <class N, bool kLeaf>
KALMIR_INLINE bool AssignElementAs(Interp& I, ImageView img, const StmtCode& s) {
  small::ElementCursor c;
  if (!IndicesInLine<N>(I, img, *s.element, c)) return false;
  uint8_t* p = small::ElementAt(I, img, c, s.cls);
  const bool isShort = s.cls == tok::kVarShortArray;
  N v;
  if (kLeaf) {
    if (!small::OperandValue<N>(img, nullptr, s.expr->ops[0].a, v)) return false;
  } else {
    N e[8];
    if (s.token != 0 && !SmallInPlace(p, isShort, e[0])) return false;  // op=: entry 0
    if (!small::RunProgram<true>(I, img, *s.expr, e)) return false;
    v = e[s.expr->firstEntry];
    if (s.token != 0 && !small::Operator(I, s.token, e[0], v, v)) return false;
  }
  return StoreSmallScalar(p, isShort, ElementCapacity(I, s), v);
}

template <bool kLeaf>
[[gnu::noinline]] bool AssignElementWide(Interp& I, ImageView img, const StmtCode& s) {
  if (!AssignElementAs<SmallInt, kLeaf>(I, img, s)) return Missed(s);
  s.programMisses = 0;
  return true;
}

// The assignment to an element in line: on 64-bit numbers until they do not
// hold its values, then on the wider ones.
template <bool kLeaf>
KALMIR_INLINE bool AssignElement(Interp& I, ImageView img, const StmtCode& s) {
  if (!s.wide) {
    if (AssignElementAs<LineInt, kLeaf>(I, img, s)) {
      I.tp = s.next;
      return true;
    }
    s.wide = true;
  }
  if (!TryAgain(s) || !AssignElementWide<kLeaf>(I, img, s)) return false;
  I.tp = s.next;
  return true;
}

template <bool kLeaf>
const StmtCode* RunElementAssignment(Interp& I, const StmtCode& s) {
  if (AssignElement<kLeaf>(I, I.mem.view(), s)) return Next(I, s);
  return RunAssign(I, s);
}

template <bool kLeaf>
bool LineElementAssignment(Interp& I, ImageView img, const StmtCode& s) {
  return AssignElement<kLeaf>(I, img, s);
}

// An assignment whose value is a shape of places, in line on 64-bit
// numbers: the target (an element, found first, or a scalar), then the
// value, stored when it fits; false as AssignProgramAs.
KALMIR_INLINE bool AssignPlaces(Interp& I, ImageView img, const StmtCode& s) {
  const PlaceShape& shape = *s.places;
  if (!small::HasRoom(I, shape.depth, shape.ops)) return false;
  LineInt x = 0, v;
  if (shape.target.element) {
    uint8_t* p;
    const bool isShort = s.cls == tok::kVarShortArray;
    if (!PlaceElement<LineInt>(I, img, shape.target, p) ||
        (s.token != 0 && !SmallInPlace(p, isShort, x)) || !shape.value(I, img, shape, v) ||
        (s.token != 0 && !small::Operator(I, s.token, x, v, v)) ||
        !StoreSmallScalar(p, isShort, ElementCapacity(I, s), v))
      return false;
  } else {
    Operand target;
    target.src = s.cls == tok::kVarShort ? Src::kShortVar : Src::kLongVar;
    target.imm = s.value;
    if ((s.token != 0 && !small::OperandValue<LineInt>(img, nullptr, target, x)) ||
        !shape.value(I, img, shape, v) || (s.token != 0 && !small::Operator(I, s.token, x, v, v)) ||
        !StoreInScalar(I, img, s, v))
      return false;
  }
  I.tp = s.next;
  return true;
}

// Otherwise the small program in line, or the general assignment.
[[gnu::noinline]] const StmtCode* AssignPlacesOtherwise(Interp& I, const StmtCode& s) {
  if (tok::isArrayClass(s.cls)) return RunElementAssignment<false>(I, s);
  if (s.program && AssignProgram(I, I.mem.view(), s)) return Next(I, s);
  return RunAssign(I, s);
}

const StmtCode* RunPlaceAssignment(Interp& I, const StmtCode& s) {
  if (!AssignPlaces(I, I.mem.view(), s)) return AssignPlacesOtherwise(I, s);
  return Next(I, s);
}

[[gnu::noinline]] bool LinePlacesOtherwise(Interp& I, ImageView img, const StmtCode& s) {
  return tok::isArrayClass(s.cls) ? s.element && AssignElement<false>(I, img, s)
                                  : s.program && AssignProgram(I, img, s);
}

bool LinePlaceAssignment(Interp& I, ImageView img, const StmtCode& s) {
  return AssignPlaces(I, img, s) || LinePlacesOtherwise(I, img, s);
}

// `e(i) = a`, an element of a one-dimensional array given a leaf, for each
// kind of index and of leaf: the assignment of a sieve or a table.
template <Src IX, Src A>
KALMIR_INLINE bool ElementGetsLeaf(Interp& I, ImageView img, const StmtCode& s) {
  const PlaceShape& shape = *s.places;
  uint8_t* p;
  LineInt v;
  if (!small::HasRoom(I, shape.depth, shape.ops) ||
      !PlaceElement<LineInt, IX>(I, img, shape.target, p) || !LeafValue<A>(img, shape.a.leaf, v) ||
      !StoreSmallScalar(p, s.cls == tok::kVarShortArray, ElementCapacity(I, s), v))
    return false;
  I.tp = s.next;
  return true;
}

template <Src IX, Src A>
const StmtCode* RunElementGetsLeaf(Interp& I, const StmtCode& s) {
  if (!ElementGetsLeaf<IX, A>(I, I.mem.view(), s)) return AssignPlacesOtherwise(I, s);
  return Next(I, s);
}

template <Src IX, Src A>
bool LineElementGetsLeaf(Interp& I, ImageView img, const StmtCode& s) {
  return ElementGetsLeaf<IX, A>(I, img, s) || LinePlacesOtherwise(I, img, s);
}

struct AssignForm {
  StmtRun run;
  StmtLine line;
};
template <Src IX, Src A>
constexpr AssignForm kElementGetsLeaf{RunElementGetsLeaf<IX, A>, LineElementGetsLeaf<IX, A>};
template <Src IX>
constexpr AssignForm kElementGetsLeafOf[3] = {kElementGetsLeaf<IX, Src::kSmall>,
                                              kElementGetsLeaf<IX, Src::kShortVar>,
                                              kElementGetsLeaf<IX, Src::kLongVar>};
constexpr const AssignForm* kElementGetsLeafByIndex[3] = {
    kElementGetsLeafOf<Src::kSmall>, kElementGetsLeafOf<Src::kShortVar>,
    kElementGetsLeafOf<Src::kLongVar>};

// The run and line forms of an assignment of places.
AssignForm PlaceAssignmentForm(const StmtCode& s) {
  const PlaceShape& shape = *s.places;
  if (shape.target.element && s.token == 0 && shape.op == 0 && !shape.a.element) {
    int ix = PlaceLeafKind(shape.target.leaf), a = PlaceLeafKind(shape.a.leaf);
    if (ix >= 0 && a >= 0) return kElementGetsLeafByIndex[ix][a];
  }
  return {RunPlaceAssignment, LinePlaceAssignment};
}

// `inc` or `dec` of one element.
bool IncDecElement(Interp& I, const StmtCode& s) {
  VarLocation loc;
  if (!ResolveElementTarget(I, *s.element, loc)) return false;
  I.tp = s.next;
  StepLocation(I, loc, s.token == tok::kInc);
  return true;
}

const StmtCode* RunIncDecElement(Interp& I, const StmtCode& s) {
  if (!IncDecElement(I, s)) return RunHandler(I, s);  // the handler reports the dimensions
  return Next(I, s);
}

bool LineIncDecElement(Interp& I, ImageView, const StmtCode& s) { return IncDecElement(I, s); }

// ---- for loops ----------------------------------------------------------------------------

// Adds a positive step to a positive control variable of up to four words
// that stays within them (and within W): the magnitude changes in place, and
// the header when a word is added. False for everything else. StepLongUp
// does it for a long control variable whose value is at p.
KALMIR_INLINE bool StepLongUp(Interp& I, uint8_t* p, uint16_t step) {
  uint16_t h = Memory::load16(p);
  if (h == 0 || h > 4) return false;
  uint64_t limb = reg::Load64(p + 2), mask = reg::LowWordsMask(h);
  uint64_t m = limb & mask, r = m + step;
  if (r >= m && (r & ~mask) == 0 && h <= I.prec.word) {  // the words it has: one store
    reg::Store64(p + 2, (limb & ~mask) | r);
    return true;
  }
  unsigned words = reg::WordsOfLimb(r);
  if (r < m || words > I.prec.word || I.prec.word < 4) return false;
  reg::Store64(p + 2, r);  // a word more
  Memory::store16(p, uint16_t(words));
  return true;
}

KALMIR_INLINE bool StepUpInPlace(Interp& I, const ForFrame& f) {
  if (f.step & kSignBit) return false;
  if (f.cls == tok::kVarShort) {
    uint8_t* p = I.mem.linear(EntryValueAddress(f.var));
    uint32_t w = Memory::load16(p);
    if ((w & kSignBit) || w + f.step >= 0x8000) return false;
    Memory::store16(p, uint16_t(w + f.step));
    return true;
  }
  return StepLongUp(I, I.mem.para(f.var), f.step);
}

[[noreturn]] void NextError(Interp& I, const StmtCode& s, ErrorCode e) {
  I.tp = uint16_t(s.pos + 1);
  Raise(e);
}

// ---- Conditions ------------------------------------------------------------------------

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

// The truth (`not` applied) of a condition of places, an element among
// them, in line: false when a value is beyond 64-bit numbers.
[[gnu::noinline]] bool ConditionOfPlaces(Interp& I, ImageView img, const StmtCode& s,
                                         bool& truth) {
  const PlaceShape& shape = *s.places;
  LineInt v;
  if (!small::HasRoom(I, shape.depth, shape.ops) || !shape.value(I, img, shape, v)) return false;
  I.tp = s.expr->end;
  truth = (v != 0) != s.invert;
  return true;
}

// A condition's truth (`not` applied) by the small tier in line, on 64-bit
// numbers or, once they did not hold its values, on 128-bit ones: false
// when its values are beyond the tier, with nothing done that the executor
// would not do again alike.
KALMIR_INLINE bool ConditionInLine(Interp& I, ImageView img, const StmtCode& s, bool& truth) {
  I.tp = s.at;
  if (!s.program) return s.places && ConditionOfPlaces(I, img, s, truth);
  bool done = false;
  if (!s.wide) {
    done = ConditionAs<LineInt>(I, img, s, truth);
    s.wide = !done;
  }
  if (!done && !(TryProgram(s) && ConditionWide(I, img, s, truth))) return false;
  truth = truth != s.invert;
  return true;
}

// The truth of a condition: in line while its values are small numbers,
// else by the executor.
KALMIR_INLINE bool ConditionHolds(Interp& I, ImageView img, const StmtCode& s, bool& fixed) {
  bool truth;
  if (ConditionInLine(I, img, s, truth)) {
    fixed = true;
    return truth;
  }
  return ConditionByExecutor(I, s, fixed);
}

// ---- Decoded loops ---------------------------------------------------------------------

// Whether an item is a jump target (a line number or a label after `then`
// or `else`).
bool IsJumpTargetItem(uint8_t b) {
  return b == tok::kNumWord || b == tok::kLineBound || b == tok::kLabel || b == tok::kLabelBound;
}

// Resolves the false branches of the loop's `if` steps to the steps they go
// on with: false when one goes elsewhere (out of the body, to a jump).
bool ResolveFalseSteps(const Interp& I, LoopCode& L) {
  for (int k = 0; k < L.count; ++k) {
    LoopCode::Step& step = L.steps[k];
    if (step.code->kind != StmtKind::kIf) continue;
    if (IsJumpTargetItem(I.mem.byte(step.falseTarget))) return false;
    for (int j = k + 1; j <= L.count && step.falseStep < 0; ++j)
      if ((j == L.count ? L.close : L.steps[j]).first->pos == step.falseTarget) step.falseStep = j;
    if (step.falseStep < 0) return false;
  }
  return true;
}

// The decoded loop of the body at `body` closed by `next`, made now when
// `next` has none for that body: null when a statement on the way there has
// no line form, an `if` there goes elsewhere when false, or the way is
// longer than a loop holds. An `if` that has never been false yet (its
// LinkSlot empty) leaves it for a later pass.
[[gnu::noinline]] const LoopCode* MakeLoop(Interp& I, const StmtCode& next,
                                            const StmtCode* first, uint16_t body) {
  next.loopBody = body;
  next.loop = nullptr;
  next.loopRetry = 0;
  LoopCode L;
  LoopCode::Step step;
  for (const StmtCode* c = first;; c = Next(I, *c)) {
    if (!step.first) step.first = c;
    step.weight += c->counted;
    if (c == &next) break;
    if (c->kind == StmtKind::kIf) {
      if (!c->program && !c->places) return nullptr;
      step.falseTarget = I.mem.word(uint16_t(c->pos + 1));
      if (step.falseTarget == 0) {
        next.loopRetry = 64;
        return nullptr;
      }
    } else if (!c->line) {
      return nullptr;
    } else if (c->kind == StmtKind::kSkip || c->kind == StmtKind::kLineEnd) {
      step.lineEnd |= c->kind == StmtKind::kLineEnd;
      continue;
    }
    if (L.count == LoopCode::kMaxSteps) return nullptr;
    step.code = c;
    L.steps[L.count++] = step;
    step = {};
  }
  step.code = &next;
  L.close = step;
  if (!ResolveFalseSteps(I, L)) return nullptr;
  void* mem = I.code.Allocate(sizeof(LoopCode));
  if (mem) next.loop = new (mem) LoopCode(L);
  return next.loop;
}

KALMIR_INLINE const LoopCode* LoopOf(Interp& I, const StmtCode& next, const StmtCode* first,
                                     uint16_t body) {
  if (next.loopBody == body && (next.loop || next.loopRetry == 0 || --next.loopRetry != 0))
    return next.loop;
  return MakeLoop(I, next, first, body);
}

// Whether to run a body as its decoded loop: not while it keeps leaving at
// a step that must go through its run, but now and then.
KALMIR_INLINE bool TryLoop(const Interp& I, const LoopCode& L) {
  return !I.trace.on && (L.misses < 4 || (++L.misses & 1023) == 0);
}

// An operand or a target as a decoded loop runs it: where it is in the
// image, found when the loop starts (nothing that runs in the loop moves a
// variable's value), a number of the text, or an earlier result.
struct LoopPlace {
  enum Kind : uint8_t { kNumber, kShort, kValue, kEntry };
  Kind kind;
  uint8_t slot;  // kEntry
  LineInt number;
  uint8_t* p;
};

KALMIR_INLINE LoopPlace PlaceOf(ImageView img, const Operand& o) {
  switch (o.src) {
    case Src::kEntry: return {LoopPlace::kEntry, o.slot, 0, nullptr};
    case Src::kShortVar: return {LoopPlace::kShort, 0, 0, img.linear(o.imm)};
    case Src::kLongVar:
      return {LoopPlace::kValue, 0, 0, img.para(Memory::load16(img.linear(o.imm)))};
    case Src::kLiteral: return {LoopPlace::kValue, 0, 0, img.ds(uint16_t(o.imm))};
    case Src::kSmall: break;
  }
  return {LoopPlace::kNumber, 0, LineInt(o.imm), nullptr};
}

// The value at a place as a small number (e: the results so far): false
// when it is beyond the small tier.
KALMIR_INLINE bool PlaceValue(const LoopPlace& o, const LineInt* e, LineInt& v) {
  switch (o.kind) {
    case LoopPlace::kValue: return small::SmallAt(o.p, v);
    case LoopPlace::kNumber: v = o.number; return true;
    case LoopPlace::kEntry: v = e[o.slot]; return true;
    case LoopPlace::kShort: break;
  }
  uint16_t w = Memory::load16(o.p);
  v = (w & kSignBit) ? -LineInt(w & 0x7FFF) : LineInt(w & 0x7FFF);
  return true;
}

// An operation of a small program (small::IsProgram) with its operands' places.
struct LoopOp {
  OpKind kind;
  uint8_t token, dst;
  LoopPlace a, b;
};

// A step as one run of the loop does it: a small assignment, or an
// assignment or `if` of a small program on 64-bit numbers, with the places
// found; another `if`; or a statement's line form. (Only the fields of its kind are set:
// a loop makes one for each step every time it begins.)
struct LoopRun {
  enum Kind : uint8_t { kLine, kAssign, kAssignProgram, kIf, kIfProgram };
  Kind kind;
  bool mayStop;  // `@` or `\`, which stop at a zero divisor: the TextPointer must be set
  uint8_t op;    // kAssign: the operator (0: a copy); kAssignProgram: that of `op=`
  bool targetShort;
  uint8_t result;  // a program's value: entry `result`
  uint8_t firstOp, opCount;  // a program's operations in the loop's list
  uint16_t capacity;
  LoopPlace a, b;  // kAssign: the operands; kAssignProgram: a is the target's value
  uint8_t* target;
};

// The most operations of small programs a decoded loop keeps.
constexpr int kMaxLoopOps = 64;

bool IsDivision(uint8_t t) { return t == tok::kMod || t == tok::kIdiv; }

// A step's program put in the loop's list at ops[used]: false when it has
// no room there or the stacks lack the room its code needs (its run then
// does what the statement loop does).
bool ProgramForm(const Interp& I, ImageView img, const ExprCode& c, LoopRun& r, LoopOp* ops,
                 int& used) {
  if (!small::HasRoom(I, c, I.calc.top) || used + c.opCount > kMaxLoopOps) return false;
  r.firstOp = uint8_t(used);
  r.mayStop = false;
  for (uint16_t k = 0; c.ops[k].kind != OpKind::kEnd; ++k) {
    const ExprOp& op = c.ops[k];
    LoopOp& o = ops[used++];
    o.kind = op.kind;
    o.token = op.token;
    o.dst = op.dst;
    o.a = PlaceOf(img, op.a);
    o.b = PlaceOf(img, op.b);
    r.mayStop |= op.kind != OpKind::kLoad && op.kind != OpKind::kNegate && IsDivision(op.token);
  }
  r.opCount = uint8_t(used - r.firstOp);
  r.result = c.firstEntry;
  return true;
}

void RunFormOf(Interp& I, ImageView img, const StmtCode& c, LoopRun& r, LoopOp* ops, int& used) {
  if (c.kind == StmtKind::kIf) {
    r.kind = c.program && !c.wide && ProgramForm(I, img, *c.expr, r, ops, used)
                 ? LoopRun::kIfProgram
                 : LoopRun::kIf;
    return;
  }
  r.kind = LoopRun::kLine;
  if (c.kind != StmtKind::kAssign || !(c.small || c.program)) return;
  uint8_t* word = img.linear(c.value);
  r.targetShort = c.cls == tok::kVarShort;
  r.target = r.targetShort ? word : img.para(Memory::load16(word));
  r.capacity = TargetCapacity(I, c);
  // The stacks stay as they are while the loop runs: their room for the
  // slots the plain evaluator takes is checked once (without it the step
  // keeps its line form, which leaves the statement to the general path).
  if (c.small && small::HasRoom(I, *c.expr, I.calc.top)) {
    r.kind = LoopRun::kAssign;
    r.op = c.fop;
    r.mayStop = IsDivision(c.fop);
    r.a = PlaceOf(img, c.fa);
    r.b = PlaceOf(img, c.fb);
    return;
  }
  // A program whose values went past 64 bits runs by its line form, on
  // the wider numbers.
  if (c.wide || !c.program || !ProgramForm(I, img, *c.expr, r, ops, used)) return;
  r.kind = LoopRun::kAssignProgram;
  r.op = c.token;
  r.mayStop |= IsDivision(c.token);
  r.a = {r.targetShort ? LoopPlace::kShort : LoopPlace::kValue, 0, 0, r.target};
}

// The small assignment of a step: false, with nothing stored, when its
// values are beyond the small tier or the result does not fit.
KALMIR_INLINE bool AssignInLoop(Interp& I, const LoopRun& r) {
  LineInt x, y;
  if (!PlaceValue(r.a, nullptr, x)) return false;
  if (r.op != 0) {
    if (!PlaceValue(r.b, nullptr, y)) return false;
    bool done;
    switch (r.op) {  // the common ones first, without a table
      case tok::kPlus: done = !__builtin_add_overflow(x, y, &x) && small::InRange(x); break;
      case tok::kMinus: done = !__builtin_sub_overflow(x, y, &x) && small::InRange(x); break;
      default: done = small::Operator(I, r.op, x, y, x); break;
    }
    if (!done) return false;
  }
  return StoreSmallScalar(r.target, r.targetShort, r.capacity, x);
}

// A step's program on 64-bit numbers, as small::RunProgram runs it: false
// when a value is beyond them (with nothing done that running it again
// would not do alike). e[0] is given for a compound assignment.
KALMIR_INLINE bool ProgramInLoop(Interp& I, const LoopRun& r, const LoopOp* ops, LineInt* e) {
  for (const LoopOp *op = ops + r.firstOp, *end = op + r.opCount; op != end; ++op) {
    if (op->kind == OpKind::kLoad) {
      if (!PlaceValue(op->a, e, e[op->dst])) return false;
    } else if (op->kind == OpKind::kNegate) {
      e[op->dst] = -e[op->dst];
    } else {
      LineInt x, y;
      if (!PlaceValue(op->a, e, x) || !PlaceValue(op->b, e, y) ||
          !small::Operator(I, op->token, x, y, e[op->dst]))
        return false;
    }
  }
  return true;
}

// The assignment of a program of a step, as AssignProgramAs does it.
KALMIR_INLINE bool AssignProgramInLoop(Interp& I, const LoopRun& r, const LoopOp* ops) {
  LineInt e[8];
  if (r.op != 0 && !PlaceValue(r.a, e, e[0])) return false;
  if (!ProgramInLoop(I, r, ops, e)) return false;
  LineInt v = e[r.result];
  if (r.op != 0 && !small::Operator(I, r.op, e[0], v, v)) return false;
  return StoreSmallScalar(r.target, r.targetShort, r.capacity, v);
}

// One step of a decoded loop: the number of the step to go on with, or -1
// when the step must go through its run (nothing of it done).
KALMIR_INLINE int RunStep(Interp& I, ImageView img, const LoopCode& L, const LoopRun* runs,
                          const LoopOp* ops, int k) {
  const LoopCode::Step& step = L.steps[k];
  const StmtCode& code = *step.code;
  const LoopRun& run = runs[k];
  bool truth;
  switch (run.kind) {
    case LoopRun::kAssign:
      if (run.mayStop) I.tp = code.pos;
      return AssignInLoop(I, run) ? k + 1 : -1;
    case LoopRun::kAssignProgram:
      if (run.mayStop) I.tp = code.pos;
      return AssignProgramInLoop(I, run, ops) ? k + 1 : -1;
    case LoopRun::kIfProgram: {
      if (run.mayStop) I.tp = code.at;
      LineInt e[8];
      // The LinkSlot is read again: the false branch was found for its value.
      if (I.mem.word(uint16_t(code.pos + 1)) != step.falseTarget || !ProgramInLoop(I, run, ops, e))
        return -1;
      truth = (e[0] != 0) != code.invert;
      break;
    }
    case LoopRun::kIf:
      if (I.mem.word(uint16_t(code.pos + 1)) != step.falseTarget ||
          !ConditionInLine(I, img, code, truth))
        return -1;
      break;
    default:
      I.tp = code.pos;
      return code.line(I, img, code) ? k + 1 : -1;
  }
  if (truth) return k + 1;
  I.tp = step.falseTarget;
  return step.falseStep;
}

// Whether a decoded loop must leave before a step, for the statement loop
// to see what is there: a pending Break, a key at a line end folded in, the
// statement budget.
KALMIR_INLINE bool Interrupted(const Interp& I, volatile std::sig_atomic_t* armed,
                               const LoopCode::Step& step) {
  return *armed || (step.lineEnd && I.con.attention()) || I.statementBudget < step.weight;
}

// Leaves a decoded loop at a statement that must go through its run: its
// count given back, the TextPointer at it.
const StmtCode* LeaveAt(Interp& I, const LoopCode& L, const StmtCode& code) {
  I.statementBudget += code.counted;
  I.tp = code.pos;
  if (L.misses < 4) ++L.misses;
  return &code;
}

// The test of a `while` as its `wend` runs it in a decoded loop: false when
// its values are beyond the small tier.
KALMIR_INLINE bool WhileTestInLoop(Interp& I, ImageView img, const StmtCode& w,
                                   const LoopRun& test, const LoopOp* ops, bool& truth) {
  if (test.kind == LoopRun::kIf) return ConditionInLine(I, img, w, truth);
  if (test.mayStop) I.tp = w.at;
  LineInt e[8];
  if (!ProgramInLoop(I, test, ops, e)) return false;
  truth = (e[0] != 0) != w.invert;
  return true;
}

// Passes of a decoded loop from its first step to the statement that closes
// it after the last: a `next` (f: its loop's frame) or a `wend` (w: its
// `while`, whose test it runs). Before each step it checks what the
// statement loop checks before a statement (a pending Break, the statement
// budget). Returns where the statement loop goes on, with the TextPointer
// where that loop would have it: at a step (or the `wend`) that must go
// through its run, with nothing of it done; at the first item of a step (or
// of the closing statement) when a Break or the budget falls there; after
// the loop.
const StmtCode* RunLoop(Interp& I, const StmtCode& close, const LoopCode& L, ForFrame* f,
                        const StmtCode* w) {
  volatile std::sig_atomic_t* const armed = I.breakArmed;
  const ImageView img = I.mem.view();
  LoopRun runs[LoopCode::kMaxSteps + 1];  // the steps, then the test of a `while`
  LoopOp ops[kMaxLoopOps];
  for (;;) {  // the places are found again after a step by the general routine
    int used = 0;
    for (int k = 0; k < L.count; ++k) RunFormOf(I, img, *L.steps[k].code, runs[k], ops, used);
    LoopRun& test = runs[L.count];
    if (w) test.kind = w->program && !w->wide && ProgramForm(I, img, *w->expr, test, ops, used)
                           ? LoopRun::kIfProgram
                           : LoopRun::kIf;
    uint8_t* const up =
        f && f->cls != tok::kVarShort && !(f->step & kSignBit) ? I.mem.para(f->var) : nullptr;
    bool stepped = true;
    do {
      for (int k = 0; k < L.count;) {
        const LoopCode::Step& step = L.steps[k];
        if (Interrupted(I, armed, step)) {
          I.tp = step.first->pos;
          return step.first;
        }
        I.statementBudget -= step.weight;  // before the step, as the statement loop counts
        int to = RunStep(I, img, L, runs, ops, k);
        if (to < 0) return LeaveAt(I, L, *step.code);
        k = to;
      }
      L.misses = 0;
      if (Interrupted(I, armed, L.close)) {
        I.tp = L.close.first->pos;
        return L.close.first;
      }
      I.statementBudget -= L.close.weight;
      if (w) {  // `wend`: the test of its `while` (the LinkSlots stay as the loop found them)
        bool truth;
        if (!WhileTestInLoop(I, img, *w, test, ops, truth)) return LeaveAt(I, L, close);
        if (truth) continue;
        I.tp = I.mem.word(uint16_t(w->pos + 1));
        return Linked(I, *w, I.tp);
      }
      // The `next` (its variable, checked when the loop began, stays the frame's).
      stepped = up ? StepLongUp(I, up, f->step) : StepUpInPlace(I, *f);
      if (!stepped) {
        I.tp = close.next;
        StepControlVariable(I, *f);
      }
      if (--f->count == 0) {
        I.tp = close.next;
        --I.forDepth;
        return Next(I, close);
      }
    } while (stepped);
  }
}

// After the step: back to the body while passes remain, as a decoded loop
// when it can be one, else on after the `next` with the loop's frame gone.
KALMIR_INLINE const StmtCode* NextPass(Interp& I, const StmtCode& s, ForFrame& f) {
  if (--f.count != 0) {
    I.tp = f.body;
    const StmtCode* body = Linked(I, s, f.body);
    const LoopCode* loop = LoopOf(I, s, body, f.body);
    if (loop && TryLoop(I, *loop)) return RunLoop(I, s, *loop, &f, nullptr);
    return body;
  }
  I.tp = s.next;
  --I.forDepth;
  return Next(I, s);
}

[[gnu::noinline]] const StmtCode* NextStepped(Interp& I, const StmtCode& s, ForFrame& f) {
  I.tp = s.next;
  StepControlVariable(I, f);
  return NextPass(I, s, f);
}

const StmtCode* RunNext(Interp& I, const StmtCode& s) {
  if (I.forDepth == 0) NextError(I, s, ErrorCode::NoForNext);
  ForFrame& f = I.forStack[I.forDepth - 1];
  if (s.hasVariable &&
      (s.cls != f.cls ||
       (s.cls == tok::kVarShort ? s.entry : Memory::load16(I.mem.linear(s.value))) != f.var))
    NextError(I, s, ErrorCode::IllegalNextVariable);
  // The step: a positive value counting up in place is the common case.
  if (!StepUpInPlace(I, f)) return NextStepped(I, s, f);
  return NextPass(I, s, f);
}

// The test of a `while` whose LinkSlot is filled, also run by its `wend`: on
// with the body when the condition holds, else after the `wend`.
// From a `wend` (`wend` not null) the body runs as a decoded loop when it
// can be one.
KALMIR_INLINE const StmtCode* WhileTest(Interp& I, ImageView img, const StmtCode& w,
                                        const StmtCode* wend = nullptr) {
  bool fixed;
  if (ConditionHolds(I, img, w, fixed)) {
    if (!fixed) return nullptr;
    const StmtCode* body = Next(I, w);
    if (!wend) return body;
    const LoopCode* loop = LoopOf(I, *wend, body, w.next);
    if (loop && TryLoop(I, *loop)) return RunLoop(I, *wend, *loop, nullptr, &w);
    return body;
  }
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
  return WhileTest(I, img, *w, &s);
}

// An assignment: in line when the small tier holds its values, else the
// general one.
const StmtCode* RunAssignment(Interp& I, const StmtCode& s) {
  const ImageView img = I.mem.view();
  if ((s.small && AssignSmall(I, img, s)) || (s.program && AssignProgram(I, img, s)))
    return Next(I, s);
  return RunAssign(I, s);
}

// An assignment whose small shape did not hold its values.
[[gnu::noinline]] const StmtCode* AssignOtherwise(Interp& I, const StmtCode& s) {
  if (s.program && AssignProgram(I, I.mem.view(), s)) return Next(I, s);
  return RunAssign(I, s);
}

template <uint8_t Op, Src A, Src B>
const StmtCode* RunAssignShape(Interp& I, const StmtCode& s) {
  if (!AssignShape<Op, A, B>(I, I.mem.view(), s)) return AssignOtherwise(I, s);
  return Next(I, s);
}

template <uint8_t Op, Src A, Src B>
bool LineAssignShape(Interp& I, ImageView img, const StmtCode& s) {
  return AssignShape<Op, A, B>(I, img, s);
}

bool LineAssignment(Interp& I, ImageView img, const StmtCode& s) {
  return (s.small && AssignSmall(I, img, s)) || (s.program && AssignProgram(I, img, s));
}

// The run and line functions of a small assignment's shape, when it has
// ones of its own: `v = a` of any leaf, `v = a op b` for + - * of variables
// and numbers.
struct Shape {
  StmtRun run = nullptr;
  StmtLine line = nullptr;
};
template <uint8_t Op, Src A, Src B>
constexpr Shape kShape{RunAssignShape<Op, A, B>, LineAssignShape<Op, A, B>};

template <uint8_t Op, Src A>
Shape ShapeOf(Src b) {
  switch (b) {
    case Src::kSmall: return kShape<Op, A, Src::kSmall>;
    case Src::kShortVar: return kShape<Op, A, Src::kShortVar>;
    case Src::kLongVar: return kShape<Op, A, Src::kLongVar>;
    default: return {};
  }
}
template <uint8_t Op>
Shape ShapeOf(Src a, Src b) {
  switch (a) {
    case Src::kSmall: return ShapeOf<Op, Src::kSmall>(b);
    case Src::kShortVar: return ShapeOf<Op, Src::kShortVar>(b);
    case Src::kLongVar: return ShapeOf<Op, Src::kLongVar>(b);
    default: return {};
  }
}
Shape ShapeOf(const StmtCode& s) {
  switch (s.fop) {
    case 0:
      switch (s.fa.src) {
        case Src::kSmall: return kShape<0, Src::kSmall, Src::kSmall>;
        case Src::kShortVar: return kShape<0, Src::kShortVar, Src::kSmall>;
        case Src::kLongVar: return kShape<0, Src::kLongVar, Src::kSmall>;
        case Src::kLiteral: return kShape<0, Src::kLiteral, Src::kSmall>;
        default: return {};
      }
    case tok::kPlus: return ShapeOf<tok::kPlus>(s.fa.src, s.fb.src);
    case tok::kMinus: return ShapeOf<tok::kMinus>(s.fa.src, s.fb.src);
    case tok::kMul: return ShapeOf<tok::kMul>(s.fa.src, s.fb.src);
    default: return {};
  }
}

// `if`: its condition in line when the small tier holds its values.
const StmtCode* RunCondition(Interp& I, const StmtCode& s) {
  bool fixed;
  if (ConditionHolds(I, I.mem.view(), s, fixed)) return fixed ? Next(I, s) : nullptr;
  return IfFalseBranch(I, s, fixed);
}

const StmtCode* RunWhileStatement(Interp& I, const StmtCode& s) {
  return RunWhile(I, I.mem.view(), s);
}

const StmtCode* RunWendStatement(Interp& I, const StmtCode& s) {
  return RunWend(I, I.mem.view(), s);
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
    s.fa.imm = s.value;
    s.fb = op.a;
  }
}

// An assignment to an array element: in line when its indices and its
// value are small programs, else with its indices decoded when they can be.
StmtCode* DecodeElementAssignment(Interp& I, StmtCode& s) {
  s.element = DecodeElementTarget(I, s.pos);
  if (s.element && s.element->end != s.at) s.element = nullptr;
  // Its code may have elements, which the small programs of scalars do not
  // run (`program` stays false): only the forms made here run it.
  if (!s.element || !small::IsProgram(*s.expr, true)) return &s;
  if ((s.places = DecodePlaceShape(I, *s.expr, s.element))) {
    AssignForm form = PlaceAssignmentForm(s);
    s.run = form.run;
    s.line = form.line;
    return &s;
  }
  const ExprOp& first = s.expr->ops[0];
  bool leaf = s.token == 0 && s.expr->opCount == 2 && first.kind == OpKind::kLoad &&
              first.a.src != Src::kEntry;
  s.run = leaf ? RunElementAssignment<true> : RunElementAssignment<false>;
  s.line = leaf ? LineElementAssignment<true> : LineElementAssignment<false>;
  return &s;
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
  StmtCode* s = NewCode(I, pos, RunAssignment, end, true, StmtKind::kAssign);
  if (!s) return nullptr;
  s->token = op;
  s->cls = cls;
  s->entry = mem.word(uint16_t(pos + 2));
  s->value = EntryValueAddress(s->entry);
  s->at = at;
  s->expr = e;
  if (tok::isArrayClass(cls)) return DecodeElementAssignment(I, *s);
  FindSmallShape(*s);
  s->program = small::IsProgram(*e);
  if (s->small || s->program) s->line = LineAssignment;
  if (s->small) {
    Shape shape = ShapeOf(*s);
    if (shape.run) {
      s->run = shape.run;
      s->line = shape.line;
    }
  } else if (!s->program) {  // elements among the operands: read in place
    const PlaceShape* places = DecodePlaceShape(I, *e, nullptr);
    if (places && places->hasElement) {
      s->places = places;
      s->run = RunPlaceAssignment;
      s->line = LinePlaceAssignment;
    }
  }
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
  if (!s->program) {  // elements among the operands: read in place
    const PlaceShape* places = DecodePlaceShape(I, *e, nullptr);
    if (places && places->hasElement) s->places = places;
  }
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
  s->value = EntryValueAddress(s->entry);
  return s;
}

// `inc` or `dec` of one element whose indices decode.
StmtCode* DecodeIncDecElement(Interp& I, uint16_t pos) {
  const ElementTarget* t = DecodeElementTarget(I, uint16_t(pos + 1));
  if (!t || I.mem.byte(t->end) == tok::kComma) return nullptr;
  StmtCode* s = NewCode(I, pos, RunIncDecElement, t->end, true);
  if (!s) return nullptr;
  s->cls = t->cls;
  s->element = t;
  s->line = LineIncDecElement;
  return s;
}

StmtCode* DecodeIncDec(Interp& I, uint16_t pos) {
  uint16_t at = uint16_t(pos + 1);
  uint8_t cls = I.mem.byte(at);
  if (tok::isArrayClass(cls)) {
    uint8_t b = I.mem.byte(uint16_t(at + 2 + I.mem.byte(uint16_t(at + 1))));
    return b == tok::kComma || b == tok::kCloseParen ? nullptr : DecodeIncDecElement(I, pos);
  }
  if (cls != tok::kVarShort && cls != tok::kVarLong && cls != tok::kVarXLong) return nullptr;
  uint16_t after = uint16_t(at + 2 + I.mem.byte(uint16_t(at + 1)));
  if (I.mem.byte(after) == tok::kComma) return nullptr;
  StmtCode* s = NewCode(I, pos, RunIncDec, after, true);
  if (!s) return nullptr;
  s->line = LineIncDec;
  s->cls = cls;
  s->entry = I.mem.word(uint16_t(at + 2));
  return s;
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
        s = NewCode(I, pos, RunSkip, uint16_t(pos + 1), true, StmtKind::kSkip);
        if (s) s->line = LineSkip;
        return s;
      case tok::kThen:
        if (IsJumpTargetItem(mem.byte(uint16_t(pos + 1)))) break;
        s = NewCode(I, pos, RunSkip, uint16_t(pos + 1), true, StmtKind::kSkip);
        if (s) s->line = LineSkip;
        return s;
      case tok::kEol: {
        uint16_t link = uint16_t(pos + 1);
        if (mem.word(link) == 0) return NewCode(I, pos, RunPlainItem, 0, false);
        uint16_t first = uint16_t(link + kRecordHeaderBytes);
        if (mem.byte(first) == tok::kLabel)
          first = uint16_t(first + 4 + mem.byte(uint16_t(first + 1)));
        s = NewCode(I, pos, RunLineEnd, first, false, StmtKind::kLineEnd);
        if (s) s->line = LineLineEnd;
        return s;
      }
      case tok::kNext:
        return DecodeNext(I, pos);
      case tok::kIf:
        s = DecodeCondition(I, pos, RunCondition, StmtKind::kIf);
        break;
      case tok::kWhile:
        s = DecodeCondition(I, pos, RunWhileStatement, StmtKind::kWhile);
        break;
      case tok::kWend:
        return NewCode(I, pos, RunWendStatement, 0, true, StmtKind::kWend);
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

void RunDecodedStatements(Interp& I, int routineDepth) {
  LoopScope scope(I.code);
  const ImageView img = I.mem.view();
  const StmtCode* s = StatementAt(I, I.tp, true);
  for (;;) {
    CheckBreak(I);
    if (s->counted) CountStatement(I);
    // The statements done in line are run here, the others by their run.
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
        if (s->small) {  // a small shape has a run of its own
          s = s->run(I, *s);
          break;
        }
        s = s->program && AssignProgram(I, img, *s) ? Next(I, *s) : RunAssign(I, *s);
        break;
      case StmtKind::kIf: {
        bool fixed;
        s = ConditionHolds(I, img, *s, fixed) ? (fixed ? Next(I, *s) : nullptr)
                                              : IfFalseBranch(I, *s, fixed);
        break;
      }
      case StmtKind::kWhile:
        s = RunWhile(I, img, *s);
        break;
      case StmtKind::kWend:
        s = RunWend(I, img, *s);
        break;
      default:
        s = s->run(I, *s);
        break;
    }
    if (s == nullptr) {
      if (I.code.leaveLoop) {
        I.code.leaveLoop = false;
        return;
      }
      if (I.routineDepth < routineDepth) return;
      s = StatementAt(I, I.tp, true);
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
