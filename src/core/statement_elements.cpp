/*
 * Turns an array element reference, and a value that is one place or `a op b` of places, into
 * compact records that later runs use without reading the text again. DecodeElementTarget walks
 * the element's text and decodes each index; DecodePlaceShape then takes that target and a decoded
 * expression and picks the function that computes the value. Both return null for a form they
 * don't cover and put their records in I.code. ResolveElementTarget works at run time: it turns a
 * decoded target into an address, trying the indices in line first and falling back to the
 * executor.
 */
#include "core/statement_elements.h"

#include <new>

#include "host/error.h"
#include "text/tokens.h"
#include "text/variable_entry.h"
#include "value/eval.h"
#include "value/eval_decode.h"

namespace kalmir {

namespace {

// An index expression's value as an array index, by the general tier: a
// word (0..65535) gives ok, as the plain resolver reads it. Code without
// the room it needs runs plain, which fails at the same push.
WordResult IndexByExecutor(Interp& I, const ExprCode& code) {
  const uint16_t base = I.calc.top;
  ExprRunner r(I, base);
  WordResult w;
  switch (r.Run(code)) {
    case ExprOutcome::kNoRoom:
      I.tp = code.start;
      return EvalWordIndex(I);
    case ExprOutcome::kSmall: {
      // A small result leaves nothing to drop from the calc stack here. A value such as -1 or
      // 65536 doesn't fit a word, so w stays as constructed.
      SmallInt v = r.Small(0);
      if (v >= 0 && v <= 0xFFFF) w = {uint16_t(v), true};
      return w;
    }
    case ExprOutcome::kDone:
      // The value is read before the top goes back to base, since it lies in the entries that this
      // gives up.
      w = ValueAsWord(r.ValueOf(0));
      I.calc.top = base;
      return w;
    case ExprOutcome::kPlainDone:
    default:
      w = ValueAsWord(TopValue(I));
      I.calc.Pop();
      return w;
  }
}

}  // namespace

// Null means that the element has too many indices, an index the small tier can't run whole, an
// unexpected byte after an index, or no room in the code memory.
const ElementTarget* DecodeElementTarget(Interp& I, uint16_t ref) {
  const Memory& mem = I.mem;
  ElementTarget t;
  t.cls = mem.byte(ref);
  t.ref = ref;
  t.entry = mem.word(uint16_t(ref + 2));
  t.valueWord = EntryValueAddress(t.entry);
  // The byte at ref + 1 is the distance from ref + 2 to the first index: with ref 100 and a byte
  // of 5, decoding starts at 107.
  uint16_t at = uint16_t(ref + 2 + mem.byte(uint16_t(ref + 1)));
  for (;;) {
    if (t.count == ElementTarget::kMaxIndices) return nullptr;
    const ExprCode* e = DecodeExpression(I, at, 0, 0);
    if (!e || !small::IsProgram(*e, true)) return nullptr;
    int k = t.count++;
    t.index[k] = e;
    const ExprOp& first = e->ops[0];
    // An index that is just one load of a number or variable is also kept as a leaf, so that it
    // can be read directly instead of running its code.
    if (e->opCount == 2 && first.kind == OpKind::kLoad && first.a.src != Src::kEntry) {
      t.isLeaf[k] = true;
      t.leaf[k] = first.a;
    }
    uint8_t after = mem.byte(e->end);
    if (after == tok::kCloseParen) {
      t.end = uint16_t(e->end + 1);
      break;
    }
    if (after != tok::kComma) return nullptr;
    at = uint16_t(e->end + 1);
  }
  // The target is built on the stack and copied only once its closing parenthesis is found, so a
  // failed decode leaves no half-filled target behind.
  void* m = I.code.Allocate(sizeof(ElementTarget));
  return m ? new (m) ElementTarget(t) : nullptr;
}

namespace {

// The operators a shape applies in line (small::Operator).
bool IsShapeOperator(uint8_t t) {
  return t == tok::kPlus || t == tok::kMinus || t == tok::kMul || t == tok::kMod ||
         t == tok::kIdiv || t == tok::kAnd || t == tok::kOr || (t >= tok::kEq && t <= tok::kNe);
}

Place LeafPlace(const Operand& o) {
  Place p;
  p.leaf = o;
  return p;
}

// The element begun at ops[k] when it is one of a one-dimensional place:
// its three operations, the index a leaf.
bool ElementPlaceAt(const ExprCode& e, int k, Place& p) {
  if (k + 2 >= e.opCount) return false;
  const ExprOp &begin = e.ops[k], &index = e.ops[k + 1], &end = e.ops[k + 2];
  if (begin.count != 1 || index.kind != OpKind::kIndex || index.a.src == Src::kEntry ||
      end.kind != OpKind::kElementEnd)
    return false;
  p.element = true;
  p.cls = begin.token;
  p.leaf = index.a;
  p.valueWord = begin.a.imm;
  return true;
}

// `element op leaf`, the common condition, for each kind of index and leaf.
template <Src IX, Src B>
bool ElementOpLeaf(Interp& I, ImageView img, const PlaceShape& s, LineInt& v) {
  uint8_t* e;
  LineInt b;
  // The steps run in order and stop at the first that fails. v holds the element's value before it
  // receives the result, so on false it may already have been overwritten.
  return PlaceElement<LineInt, IX>(I, img, s.a, e) &&
         SmallInPlace(e, s.a.cls == tok::kVarShortArray, v) && LeafValue<B>(img, s.b.leaf, b) &&
         small::Operator(I, s.op, v, b, v);
}

bool AnyShape(Interp& I, ImageView img, const PlaceShape& s, LineInt& v) {
  return ShapeValue(I, img, s, v);
}

// The kinds of leaf the made forms know: numbers, short and long scalars.
int LeafKind(const Operand& o) {
  switch (o.src) {
    case Src::kSmall: return 0;
    case Src::kShortVar: return 1;
    case Src::kLongVar: return 2;
    default: return -1;
  }
}

// The order of both tables must match the numbers LeafKind returns, as those index them directly.
template <Src IX>
constexpr ShapeFn kElementOpLeaf[3] = {ElementOpLeaf<IX, Src::kSmall>,
                                       ElementOpLeaf<IX, Src::kShortVar>,
                                       ElementOpLeaf<IX, Src::kLongVar>};
constexpr const ShapeFn* kElementOpLeafByIndex[3] = {
    kElementOpLeaf<Src::kSmall>, kElementOpLeaf<Src::kShortVar>, kElementOpLeaf<Src::kLongVar>};

ShapeFn ValueFormOf(const PlaceShape& s) {
  if (s.op != 0 && s.a.element && !s.b.element) {
    int ix = LeafKind(s.a.leaf), b = LeafKind(s.b.leaf);
    // For example, a long scalar as index (2) compared with a number (0) takes form [2][0]. Other
    // shapes use AnyShape.
    if (ix >= 0 && b >= 0) return kElementOpLeafByIndex[ix][b];
  }
  return AnyShape;
}

}  // namespace

int PlaceLeafKind(const Operand& o) { return LeafKind(o); }

// Replays the expression's operations symbolically, noting which place each entry would hold. At
// most one operator is accepted, and its result must land in the expression's first entry.
const PlaceShape* DecodePlaceShape(Interp& I, const ExprCode& e, const ElementTarget* target) {
  PlaceShape shape;
  if (target) {
    if (target->count != 1 || !target->isLeaf[0]) return nullptr;
    shape.target.element = true;
    shape.target.cls = target->cls;
    shape.target.leaf = target->leaf[0];
    shape.target.valueWord = target->valueWord;
  }
  // The places the entries hold, as the operations make them.
  constexpr int kEntries = 3;
  Place entries[kEntries];
  bool made[kEntries] = {};
  bool binary = false;
  auto operand = [&](const Operand& o, Place& p) {
    if (o.src != Src::kEntry) {
      p = LeafPlace(o);
      return true;
    }
    // An entry can be used only after an earlier operation has filled it.
    if (o.slot >= kEntries || !made[o.slot]) return false;
    p = entries[o.slot];
    return true;
  };
  for (int k = 0; k < e.opCount; ++k) {
    const ExprOp& op = e.ops[k];
    switch (op.kind) {
      case OpKind::kElementBegin: {
        int dst = e.ops[k + 2].dst;
        if (binary || dst >= kEntries || !ElementPlaceAt(e, k, entries[dst])) return nullptr;
        made[dst] = true;
        // With the loop's own step this passes all three operations of the element: from k = 0 it
        // goes on at 3.
        k += 2;
        break;
      }
      case OpKind::kLoad:
        // A load after the operator means a longer expression, which has no shape.
        if (binary || op.dst >= kEntries || op.a.src == Src::kEntry) return nullptr;
        entries[op.dst] = LeafPlace(op.a);
        made[op.dst] = true;
        break;
      case OpKind::kBinary:
      case OpKind::kSquare:
        if (binary || op.dst != e.firstEntry || !IsShapeOperator(op.token) ||
            !operand(op.a, shape.a) || !operand(op.b, shape.b))
          return nullptr;
        shape.op = op.token;
        binary = true;
        break;
      case OpKind::kEnd:
        if (k + 1 != e.opCount || op.dst != e.firstEntry) return nullptr;
        // Without an operator the value is the single place left in the first entry, and it
        // becomes operand a.
        if (!binary && !operand(Operand{Src::kEntry, op.dst, 0}, shape.a)) return nullptr;
        shape.hasElement = shape.a.element || (binary && shape.b.element);
        shape.depth = e.maxDepth;
        shape.ops = e.maxOps;
        shape.value = ValueFormOf(shape);
        if (void* m = I.code.Allocate(sizeof(PlaceShape))) return new (m) PlaceShape(shape);
        return nullptr;
      default:
        return nullptr;
    }
  }
  return nullptr;
}

bool ResolveElementTarget(Interp& I, const ElementTarget& t, VarLocation& loc) {
  const ImageView img = I.mem.view();
  small::ElementCursor c;
  if (!IndicesInLine<LineInt>(I, img, t, c)) {
    // The fallback starts the cursor afresh and adds every index again from the first, whatever
    // the in-line attempt had reached.
    if (!small::BeginElement(img, t.valueWord, t.count, c)) return false;
    for (int k = 0; k < t.count; ++k) {
      WordResult w = IndexByExecutor(I, *t.index[k]);
      // An index that isn't a word doesn't end the loop: it is passed on as a flag, and the
      // indices after it are still evaluated.
      small::AddIndex(c, k, !w.ok, w.value);
    }
  }
  loc.cls = t.cls;
  loc.entry = t.entry;
  loc.addr = small::ElementAddress(I, c, t.cls);
  loc.capacity = t.cls == tok::kVarShortArray ? 0 : uint16_t(ElementWords(I, t.cls) - 1);
  // Evaluating indices may have moved the TextPointer, so it is set last, just past the closing
  // parenthesis.
  I.tp = t.end;
  return true;
}

}  // namespace kalmir
