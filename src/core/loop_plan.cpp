#include "core/loop_plan.h"

#include "core/statement_loop.h"
#include "exec/fast_statements.h"
#include "text/line_store.h"
#include "text/tokens.h"
#include "value/fast_eval.h"

namespace kalmir {

namespace {

using fast::Small;

#define KALMIR_FAST [[gnu::always_inline]] inline

// ---- Decoded operands ------------------------------------------------------------------

enum class Src : uint8_t {
  kLong,       // a long or extra-long scalar: p is its value
  kShort,      // a short scalar: p is its entry's value word
  kConst,      // a number item
  kShortElem,  // a short array element: p is element 0
  kLongElem,   // a long or extra-long array element: p is element 0
};

struct Scalar {
  Src kind = Src::kConst;
  Small value = 0;
  uint8_t* p = nullptr;
};

// An operand or an assignment's destination: a scalar, or an array element
// whose index is a scalar.
struct Place {
  Scalar s;
  uint32_t elemBytes = 0;
  uint32_t maxIndex = 0;
  Scalar index;
};

struct Expr {
  Place a, b;
  uint8_t op = 0;  // the operator token; 0 for an operand alone
};

// The fast paths' run-time checks on operands, on the decoded form.
KALMIR_FAST bool ScalarValue(const Scalar& s, Small& v) {
  if (s.kind == Src::kLong) return fast::IntegerAt(s.p, v);
  v = s.kind == Src::kShort ? fast::ShortToSmall(fast::Load16(s.p)) : s.value;
  return true;
}

// The element of an array place, nullptr when the index is out of bounds
// or not a small integer.
KALMIR_FAST uint8_t* Element(const Place& e) {
  Small i;
  if (!ScalarValue(e.index, i) || uint64_t(i) > e.maxIndex) return nullptr;
  return e.s.p + uint32_t(i) * e.elemBytes;
}

KALMIR_FAST bool PlaceValue(const Place& o, Small& v) {
  if (o.s.kind < Src::kShortElem) return ScalarValue(o.s, v);
  const uint8_t* e = Element(o);
  if (!e) return false;
  if (o.s.kind == Src::kShortElem) {
    v = fast::ShortToSmall(fast::Load16(e));
    return true;
  }
  return fast::IntegerAt(e, v);
}

KALMIR_FAST bool ExprValue(const Expr& x, Small& v) {
  if (!PlaceValue(x.a, v)) return false;
  if (x.op == 0) return true;
  Small b;
  if (!PlaceValue(x.b, b)) return false;
  if (x.op == tok::kPlus) {
    v += b;
    return true;
  }
  switch (x.op) {
    case tok::kMinus:
      v -= b;
      return true;
    case tok::kMul:
      if (((fast::Magnitude(v) | fast::Magnitude(b)) >> 31) != 0) return false;
      v *= b;
      return true;
    default: {  // a comparison
      int code = v == b ? 1 : v > b ? 2 : 4;
      v = (code & (x.op & 7)) ? 1 : 0;
      return true;
    }
  }
}

// ---- Decoding, as the fast paths read the text -------------------------------------------

struct Decoder {
  Interp& I;
  uint8_t* image;
  const uint8_t* ds;

  uint8_t* Entry(uint16_t ref) const {
    return image + (uint32_t(mm::kVariableTableSeg) << 4) +
           fast::Load16(ds + ref + 2) * mm::kVariableEntryBytes;
  }

  // fast::ScalarOperand.
  bool ScalarAt(uint16_t& pos, Scalar& s) const {
    const uint8_t* p = ds + pos;
    uint8_t b = p[0];
    if (b == tok::kVarLong || b == tok::kVarXLong) {
      s.kind = Src::kLong;
      s.p = image + (uint32_t(fast::Load16(Entry(pos) + kEntryValue)) << 4);
      pos = uint16_t(pos + 2 + p[1]);
      return true;
    }
    if (b == tok::kNumWord) {
      s.kind = Src::kConst;
      s.value = fast::Load16(p + 1);
      pos = uint16_t(pos + 3);
    } else if (b == tok::kVarShort) {
      s.kind = Src::kShort;
      s.p = Entry(pos) + kEntryValue;
      pos = uint16_t(pos + 2 + p[1]);
      return true;
    } else if (b == tok::kNumZero) {
      s.kind = Src::kConst;
      s.value = 0;
      pos = uint16_t(pos + 1);
    } else {
      return false;
    }
    return !(fast::kTokenClass[ds[pos]] & fast::kNumberTail);
  }

  // fast::ArrayElement and fast::Element1, the bound of the index left to
  // the run.
  bool ElementAt(uint16_t& pos, Place& e) const {
    const uint8_t* p = ds + pos;
    uint16_t at = uint16_t(pos + 2 + p[1]);
    if (!ScalarAt(at, e.index) || ds[at] != tok::kCloseParen) return false;
    uint32_t storage = fast::EntryValue(image, fast::Load16(p + 2));
    uint8_t* block = image + (storage << 4);
    if (storage == 0 || fast::Load16(block + array_block::kDimensions) != 1) return false;
    e.maxIndex = fast::Load16(block + array_block::MaxIndexOffset(0));
    e.elemBytes = p[0] == tok::kVarShortArray  ? 2
                  : p[0] == tok::kVarLongArray ? 2u * (I.prec.word + 1u)
                                               : 2u * kSlotWords;
    e.s.kind = p[0] == tok::kVarShortArray ? Src::kShortElem : Src::kLongElem;
    e.s.p = block + array_block::kHeaderBytes;
    pos = uint16_t(at + 1);
    return true;
  }

  // fast::Operand.
  bool PlaceAt(uint16_t& pos, Place& o) const {
    if (fast::kTokenClass[ds[pos]] & fast::kArray) return ElementAt(pos, o);
    return ScalarAt(pos, o.s);
  }

  // fast::ExpressionInRoom: on success pos is on the token that ends it.
  bool ExprAt(uint16_t& pos, Expr& x) const {
    uint16_t at = pos;
    uint8_t after = fast::kTokenClass[ds[uint16_t(at + 3)]];
    if (ds[at] == tok::kNumWord && (after & (fast::kEnds | fast::kNumberTail)) == fast::kEnds) {
      x.a.s.kind = Src::kConst;
      x.a.s.value = fast::Load16(ds + at + 1);
      x.op = 0;
      pos = uint16_t(at + 3);
      return true;
    }
    if (!PlaceAt(at, x.a)) return false;
    uint8_t t = ds[at];
    x.op = 0;
    if (!fast::EndsExpression(t)) {
      ++at;
      if (!PlaceAt(at, x.b) || !fast::EndsExpression(ds[at])) return false;
      if (t != tok::kPlus && t != tok::kMinus && t != tok::kMul && !(t >= tok::kEq && t <= tok::kNe))
        return false;
      x.op = t;
    }
    pos = at;
    return true;
  }
};

// ---- Steps -------------------------------------------------------------------------------

// One step is what one round of the statement loop does: a Break check (for
// a step the loop reaches at its top) and the statement it dispatches, with
// what the loop then chains to it without a check.
enum class Kind : uint8_t { kAssign, kIf, kIncDec, kSkip, kEol, kNext };

constexpr uint8_t kExit = 0xFF;  // no step: the statement loop carries on
constexpr int kMaxSteps = 24;

struct Edge {
  uint16_t pos = 0;
  bool check = true;     // reached at the statement loop's top
  bool used = false;
  uint8_t step = kExit;  // resolved from pos
};

Edge To(uint16_t pos, bool check) { return Edge{pos, check, true, kExit}; }

struct Step {
  Kind kind;
  uint16_t pos;   // where the statement loop dispatches it
  Edge to;        // the step after (after a true condition for `if`)
  Edge orElse;    // `if`: after a false condition (kExit: the handler jumps)
  bool invert = false;
  bool unbound = false;  // `if`: its LinkSlot not filled yet
  int8_t delta = 0;
  bool toShort = false;    // assignment: into a short location
  bool toElement = false;  // assignment: into an array element
  uint16_t capacity = 0;   // assignment: the data words a long location holds
  uint16_t line = 0;  // line end: the next line's first item; `next`: the item after it
  Place dst;
  Expr expr;
};

struct Plan {
  Step steps[kMaxSteps];
  int count = 0;

  int Find(uint16_t pos) const {
    for (int i = 0; i < count; ++i)
      if (steps[i].pos == pos) return i;
    return -1;
  }
};

// The step at pos, decoded as the statement loop would dispatch it; false
// for anything a plan does not cover.
bool DecodeStep(const Decoder& d, const ForFrame& f, uint16_t pos, Step& s) {
  const uint8_t* ds = d.ds;
  s.pos = pos;
  uint8_t b = ds[pos];
  if (tok::isVariable(b)) {  // fast::Assignment
    s.kind = Kind::kAssign;
    s.toShort = b == tok::kVarShort || b == tok::kVarShortArray;
    s.toElement = tok::isArrayClass(b);
    s.capacity = b == tok::kVarLong || b == tok::kVarLongArray ? d.I.prec.word : kMaxWords;
    uint16_t at = pos;
    if (fast::kTokenClass[b] & fast::kArray) {
      if (!d.ElementAt(at, s.dst)) return false;
    } else {
      at = uint16_t(pos + 2 + ds[pos + 1]);
      uint8_t* entry = d.Entry(pos);
      s.dst.s.p = b == tok::kVarShort ? entry + kEntryValue
                                      : d.image + (fast::Load16(entry + kEntryValue) << 4);
    }
    if (ds[at] != tok::kEq) return false;
    ++at;
    if (!d.ExprAt(at, s.expr)) return false;
    if (ds[at] == tok::kColon) ++at;
    s.to = To(at, ds[at] != tok::kNext);
    return true;
  }
  switch (b) {
    case tok::kIf: {  // fast::If
      s.kind = Kind::kIf;
      uint16_t at = uint16_t(pos + 3);
      s.invert = ds[at] == tok::kNot;
      if (s.invert) ++at;
      if (!d.ExprAt(at, s.expr)) return false;
      s.to = To(at, ds[at] != tok::kEol);
      uint16_t target = uint16_t(fast::Load16(ds + pos + 1));
      s.unbound = target == 0;
      if (target != 0 && !fast::MaybeJumpTarget(ds[target])) s.orElse = To(target, ds[target] != tok::kEol);
      return true;
    }
    case tok::kInc:
    case tok::kDec: {  // fast::IncDec's reading of the text
      s.kind = Kind::kIncDec;
      s.delta = b == tok::kInc ? 1 : -1;
      uint8_t cls = ds[pos + 1];
      if (cls != tok::kVarShort && cls != tok::kVarLong && cls != tok::kVarXLong) return false;
      uint16_t after = uint16_t(pos + 1 + 2 + ds[pos + 2]);
      if (ds[after] == tok::kComma) return false;
      s.to = To(after, true);
      return true;
    }
    case tok::kThen:
      if (fast::MaybeJumpTarget(ds[uint16_t(pos + 1)])) return false;
      [[fallthrough]];
    case tok::kColon:
      s.kind = Kind::kSkip;
      s.to = To(uint16_t(pos + 1), true);
      return true;
    case tok::kEol: {  // the statement loop's own line end
      s.kind = Kind::kEol;
      uint16_t at = uint16_t(pos + 1);
      if (Memory::load16(ds + at) == 0) return false;  // the end of the text
      at = uint16_t(at + kRecordHeaderBytes);
      if (ds[at] == tok::kLabel) at = uint16_t(at + 4 + ds[at + 1]);
      s.line = at;
      s.to = To(at, ds[at] != tok::kNext);
      return true;
    }
    case tok::kNext: {  // fast::Next: it must name the loop's own variable, if any
      s.kind = Kind::kNext;
      uint16_t at = uint16_t(pos + 1);
      if (tok::isVariable(ds[at])) {
        uint32_t index = fast::Load16(ds + at + 2);
        if (ds[at] != f.cls || (f.cls == tok::kVarShort ? index : fast::EntryValue(d.image, index)) != f.var)
          return false;
        at = uint16_t(at + 2 + ds[at + 1]);
      }
      s.line = at;  // where the statement loop goes on after the loop
      return true;
    }
    default:
      return false;
  }
}

// The steps reachable from the body; false when any of them has no step.
bool Decode(Interp& I, uint8_t* image, const ForFrame& f, uint16_t body, Plan& plan) {
  Decoder d{I, image, fast::DataSpace(image)};
  uint16_t queue[2 * kMaxSteps + 1];
  int head = 0, tail = 0;
  queue[tail++] = body;
  while (head < tail) {
    uint16_t pos = queue[head++];
    if (plan.Find(pos) >= 0) continue;
    if (plan.count == kMaxSteps) return false;
    Step& s = plan.steps[plan.count++];
    s = Step{};
    if (!DecodeStep(d, f, pos, s)) return false;
    if (s.to.used) queue[tail++] = s.to.pos;
    if (s.orElse.used) queue[tail++] = s.orElse.pos;
  }
  for (int i = 0; i < plan.count; ++i) {
    Step& s = plan.steps[i];
    if (s.to.used) s.to.step = uint8_t(plan.Find(s.to.pos));
    if (s.orElse.used) s.orElse.step = uint8_t(plan.Find(s.orElse.pos));
  }
  return true;
}

// ---- Running -----------------------------------------------------------------------------

// fast::Assignment's store.
KALMIR_FAST bool Store(const Step& s, Small v) {
  uint8_t* dst = s.toElement ? Element(s.dst) : s.dst.s.p;
  if (!dst) return false;
  if (s.toShort) {
    if (v >= 0x8000 || v <= -0x8000) return false;
    fast::Store16(dst, v < 0 ? uint16_t(kSignBit | uint16_t(-v)) : uint16_t(v));
    return true;
  }
  unsigned len = fast::IntegerWords(v);
  if (len > s.capacity) return false;
  fast::WriteInteger(dst, v, len, s.capacity >= 4);
  return true;
}

// A statement the plan leaves to the statement loop in its first pass is
// left there in every pass, most likely: the loop is then not decoded again.
uint16_t Run(Interp& I, uint8_t* image, const Plan& plan, int depth, uint16_t body) {
  volatile std::sig_atomic_t* breakArmed = I.breakArmed;
  ForFrame& frame = I.forStack[depth - 1];
  uint8_t* control = fast::ControlVariable(image, frame);
  const bool shortControl = frame.cls == tok::kVarShort;
  const uint32_t step = frame.step;
  const Step* steps = plan.steps;
  bool firstPass = true;
  uint8_t at = 0;
  bool check = true;
#define KALMIR_LEAVE(pos)                                        \
  do {                                                            \
    if (firstPass) I.unplannedLoop = LoopRef{depth, body};        \
    return pos;                                                   \
  } while (0)
  for (;;) {
    const Step* s = &steps[at];
    if (check && *breakArmed) return s->pos;
    Edge to = s->to;
    switch (s->kind) {
      case Kind::kAssign: {
        Small v;
        if (!ExprValue(s->expr, v) || !Store(*s, v)) KALMIR_LEAVE(s->pos);
        if (to.check) break;
        s = &steps[to.step];  // the `next` right after it
        [[fallthrough]];
      }
      case Kind::kNext: {
        if (!fast::StepVariable(I, control, shortControl, step)) KALMIR_LEAVE(s->pos);
        if (--frame.count == 0) {
          I.forDepth = depth - 1;
          return s->line;
        }
        firstPass = false;
        at = 0;
        check = true;
        continue;
      }
      case Kind::kIf: {
        Small v;
        if (!ExprValue(s->expr, v)) KALMIR_LEAVE(s->pos);
        if ((v != 0) == s->invert) {
          if (s->orElse.step == kExit) {
            if (s->unbound) return s->pos;  // the handler fills the slot: the next plan has it
            KALMIR_LEAVE(s->pos);
          }
          to = s->orElse;
        }
        break;
      }
      case Kind::kIncDec: {
        uint16_t ref = uint16_t(s->pos + 1);
        if (!fast::IncDec(I, image, ref, s->delta)) KALMIR_LEAVE(s->pos);
        break;
      }
      case Kind::kSkip:
        break;
      case Kind::kEol:
        if (I.trace.on) KALMIR_LEAVE(s->pos);
        I.tp = s->line;
        KeyboardCheck(I);
        break;
    }
    at = to.step;
    check = to.check;
  }
#undef KALMIR_LEAVE
}

}  // namespace

uint16_t RunLoopPlan(Interp& I, uint16_t body) {
  int depth = I.forDepth;
  if (depth == 0 || I.forStack[depth - 1].body != body) return body;
  if (I.unplannedLoop.depth == depth && I.unplannedLoop.body == body) return body;
  if (!fast::Room(I)) return body;
  uint8_t* image = fast::Image(I);
  Plan plan;
  if (!Decode(I, image, I.forStack[depth - 1], body, plan)) {
    I.unplannedLoop = {depth, body};
    return body;
  }
  return Run(I, image, plan, depth, body);
}

#undef KALMIR_FAST

}  // namespace kalmir
