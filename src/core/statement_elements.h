// Array elements as the targets of decoded statements (an assignment,
// `inc`, `dec`): the element's indices decoded once with the statement, so
// that the element is found without reading the items again. The reading
// follows the plain resolver step by step: "Undefined array/variable"
// before any index, each index evaluated and checked against its
// dimension's maximum in turn ("Illegal array index"); an array whose number
// of dimensions is not the number of indices the text gives goes to the
// plain resolver, which reports what that is.
#pragma once

#include <cstdint>

#include "value/eval_code.h"
#include "value/eval_run.h"
#include "value/interp.h"
#include "value/variables.h"

namespace kalmir {

struct ElementTarget {
  static constexpr int kMaxIndices = 3;  // arrays have one to three dimensions
  uint8_t cls = 0;         // 0x82, 0x84 or 0x86
  uint8_t count = 0;       // the indices the text gives
  uint16_t ref = 0;        // the reference
  uint16_t end = 0;        // after the ")" of its indices
  uint16_t entry = 0;      // the array's VariableTable entry
  uint32_t valueWord = 0;  // linear address of the entry's value word (the array's block)
  // Each index: its code, code the small tier runs whole; an index that is
  // one operand (a number, a scalar) is read in place from `leaf`.
  const ExprCode* index[kMaxIndices] = {};
  bool isLeaf[kMaxIndices] = {};
  Operand leaf[kMaxIndices];
};

// The target at the reference `ref` of an array class, decoded now: null
// when an index is not code the small tier runs whole (it has a call, or
// something the plain evaluator takes over) or there are more than three.
const ElementTarget* DecodeElementTarget(Interp& I, uint16_t ref);

// The element's indices read by the small tier on numbers N, in line, into
// `c`: false when an index is beyond those numbers or the array's
// dimensions are not the text's (nothing is done then that a second reading
// would not do alike: an index with `@` or `\` writes res, and writes it
// again the same way).
template <class N>
[[gnu::always_inline]] inline bool IndicesInLine(Interp& I, ImageView img, const ElementTarget& t,
                                                 small::ElementCursor& c) {
  // An index read in place takes one slot and the sentinel on the plain way.
  if (!small::HasRoom(I, 1, 1) || !small::BeginElement(img, t.valueWord, t.count, c)) return false;
  for (int k = 0; k < t.count; ++k) {
    N v;
    if (t.isLeaf[k]) {
      if (!small::OperandValue<N>(img, nullptr, t.leaf[k], v)) return false;
    } else {
      N e[8];
      if (!small::RunProgram<true>(I, img, *t.index[k], e)) return false;
      v = e[0];
    }
    small::AddIndex(c, k, v);
  }
  return true;
}

// ---- Places: the operands of the simplest statements, read in line -----------------

// A value a decoded statement reads in line without running code for it: a
// leaf of the small tier (a number, a scalar, an integer literal) or an
// element of a one-dimensional array whose index is such a leaf.
struct Place {
  bool element = false;
  uint8_t cls = 0;         // an element's array class
  Operand leaf;            // the leaf, or the element's index
  uint32_t valueWord = 0;  // an element's array: its entry's value word
};

struct PlaceShape;
// A shape's value on 64-bit numbers (ShapeValue, or a form of it made for
// the shape's kinds of places): false when a value is beyond them.
using ShapeFn = bool (*)(Interp& I, ImageView img, const PlaceShape& s, int64_t& v);

// A statement's value `a` or `a op b` of places (`op` a small operator, 0
// for none), and an assignment's target when it is such an element.
struct PlaceShape {
  Place target;
  Place a, b;
  uint8_t op = 0;
  bool hasElement = false;  // a or b is an element
  uint8_t depth = 0, ops = 0;  // the room the code needs (ExprCode::maxDepth, maxOps)
  ShapeFn value = nullptr;
};

// The shape of code `e` (its value entry firstEntry), decoded now; null when
// it has another shape. `target` is an assignment's element (null for a
// scalar target or a condition).
const PlaceShape* DecodePlaceShape(Interp& I, const ExprCode& e, const ElementTarget* target);

// A leaf whose kind is known when the code is made.
template <Src S, class N>
[[gnu::always_inline]] inline bool LeafValue(ImageView img, const Operand& o, N& v) {
  Operand x = o;
  x.src = S;
  return small::OperandValue<N>(img, nullptr, x, v);
}

// The kinds of leaf that made forms of shapes know: 0 a number, 1 a short
// scalar, 2 a long one; -1 for the others.
int PlaceLeafKind(const Operand& o);

// A short element's or a value's small number where it lives.
template <class N>
[[gnu::always_inline]] inline bool SmallInPlace(const uint8_t* p, bool isShort, N& v) {
  if (!isShort) return small::SmallAt(p, v);
  uint16_t w = Memory::load16(p);
  v = (w & kSignBit) ? -N(w & 0x7FFF) : N(w & 0x7FFF);
  return true;
}

// The element of a place, as the plain resolver finds it: "Undefined
// array/variable", then the index ("Illegal array index"); false when the
// array is not one-dimensional or the index is beyond the small numbers N.
// With `IX` the index is a leaf of that kind (kEntry: of any kind).
template <class N, Src IX = Src::kEntry>
[[gnu::always_inline]] inline bool PlaceElement(const Interp& I, ImageView img, const Place& p,
                                                uint8_t*& e) {
  small::ElementCursor c;
  N i;
  if (!small::BeginElement(img, p.valueWord, 1, c)) return false;
  if constexpr (IX == Src::kEntry) {
    if (!small::OperandValue<N>(img, nullptr, p.leaf, i)) return false;
  } else if (!LeafValue<IX>(img, p.leaf, i)) {
    return false;
  }
  small::AddIndex(c, 0, i);
  e = small::ElementAt(I, img, c, p.cls);
  return true;
}

template <class N>
[[gnu::always_inline]] inline bool PlaceValue(const Interp& I, ImageView img, const Place& p,
                                              N& v) {
  if (!p.element) return small::OperandValue<N>(img, nullptr, p.leaf, v);
  uint8_t* e;
  return PlaceElement<N>(I, img, p, e) && SmallInPlace(e, p.cls == tok::kVarShortArray, v);
}

// A shape's value, its operands read in the plain evaluator's order: false
// when a value is beyond the small numbers N (`@` and `\` may have written
// res, which the general path writes again alike).
template <class N>
[[gnu::always_inline]] inline bool ShapeValue(Interp& I, ImageView img, const PlaceShape& s,
                                              N& v) {
  if (!PlaceValue(I, img, s.a, v)) return false;
  if (s.op == 0) return true;
  N b;
  return PlaceValue(I, img, s.b, b) && small::Operator(I, s.op, v, b, v);
}

// The element's location by whichever tier holds its indices' values, the
// TextPointer left after its ")": false, with nothing done, when the
// array's dimensions are not the text's.
bool ResolveElementTarget(Interp& I, const ElementTarget& t, VarLocation& loc);

}  // namespace kalmir
