// The executor of decoded expressions (eval_code.h). It keeps each entry in
// registers, in place or in its calculation slot, and writes a slot only
// when someone else looks: see value/NOTES.md.
#pragma once

#include <climits>
#include <cstdint>

#include "text/tokens.h"
#include "value/eval_check.h"
#include "value/eval_code.h"
#include "value/array_block.h"
#include "value/eval_decode.h"
#include "value/interp.h"
#include "value/reg_int.h"
#include "value/variables.h"

namespace kalmir {

namespace small {

// An array element of decoded code as its indices are read: the array's
// storage and block, and the element number so far. Every tier reads an
// element by these steps, with the plain evaluator's checks in its order.
struct ElementCursor {  // set whole by BeginElement
  uint16_t storage;
  const uint8_t* block;
  uint32_t element;
};

// The array whose entry's value word is at `valueWord` ("Undefined
// array/variable" when it has no block): false when its block has another
// number of dimensions than the `count` indices the text gives (the plain
// evaluator then reports which error that is).
[[gnu::always_inline]] inline bool BeginElement(ImageView img, uint32_t valueWord, uint8_t count,
                                                ElementCursor& c) {
  c.storage = Memory::load16(img.linear(valueWord));
  if (c.storage == 0) Raise(ErrorCode::UndefinedVariable);
  c.block = img.para(c.storage);
  c.element = 0;
  return Memory::load16(c.block + array_block::kDimensions) == count;
}

// Index number k: "Illegal array index" when it is negative (`negative`)
// or beyond the dimension's maximum.
[[gnu::always_inline]] inline void AddIndex(ElementCursor& c, int k, bool negative, uint64_t v) {
  uint16_t maxIndex = Memory::load16(c.block + array_block::MaxIndexOffset(k));
  if (negative || v > maxIndex) Raise(ErrorCode::IllegalArrayIndex);
  c.element += uint32_t(v) * Memory::load16(c.block + array_block::StrideOffset(k));
}
template <class N>
[[gnu::always_inline]] inline void AddIndex(ElementCursor& c, int k, N v) {
  if constexpr (sizeof(N) == 8) {  // a negative index is beyond every maximum as a word
    AddIndex(c, k, false, uint64_t(v));
  } else {
    AddIndex(c, k, v < 0, v > N(0xFFFF) ? ~uint64_t(0) : uint64_t(v));
  }
}

// Where the element lies, for an array of class `cls`: its linear address,
// and the place in the image.
[[gnu::always_inline]] inline uint32_t ElementAddress(const Interp& I, const ElementCursor& c,
                                                      uint8_t cls) {
  return array_block::ElementAddress(c.storage, c.element, 2u * ElementWords(I, cls));
}
[[gnu::always_inline]] inline uint8_t* ElementAt(const Interp& I, ImageView img,
                                                 const ElementCursor& c, uint8_t cls) {
  return img.linear(ElementAddress(I, c, cls));
}

}  // namespace small

// Where an entry's value is. Left uninitialised when declared: the decoder
// orders the operations so that every entry is written before it is read.
struct Held {
  enum State : uint8_t { kReg, kRef, kSlot };
  State state;
  RegInt num;           // kReg
  const uint8_t* p;     // kRef: the value where it lives (a variable, a literal)
};

// The small tier's numbers: integers of magnitude below 2^127 (up to eight
// words) as signed 128-bit numbers.
using SmallInt = __int128;

namespace small {
// Whether the stacks have the room the code needs at the calculation-stack
// top `top`: where they have not, the plain evaluator reports "Calculation
// stack full" at the same push.
inline bool HasRoom(const Interp& I, const ExprCode& c, uint16_t top) {
  return int(top) - int(c.maxDepth) * int(mm::kSlotBytes) >= int(I.calc.limit) &&
         I.opTop + c.maxOps <= int(I.ops.size());
}
// The same for `depth` entries and `ops` operator bytes at the top.
inline bool HasRoom(const Interp& I, int depth, int ops) {
  return int(I.calc.top) - depth * int(mm::kSlotBytes) >= int(I.calc.limit) &&
         I.opTop + ops <= int(I.ops.size());
}
}  // namespace small

enum class ExprOutcome : uint8_t {
  kNoRoom,     // the stacks lack the room the code needs: nothing done, run it plain
  kSmall,      // the value is Small(firstEntry): every value on the way was a small integer
  kDone,       // the value is entry firstEntry
  kPlainDone,  // the plain evaluator finished it: the value is the top slot
};

class ExprRunner {
 public:
  // `base`: the calculation-stack top below which entry 0 lies.
  ExprRunner(Interp& I, uint16_t base) : I(I), img(I.mem.view()), base_(base) {}

  ExprOutcome Run(const ExprCode& c) {
    if (!small::HasRoom(I, c, base_)) return ExprOutcome::kNoRoom;
    CheckDecodedExpression(I, c);
    int from = 0;
    if (c.smallMisses < kSmallMissLimit || (++c.smallMisses & 63) == 0) {
      from = RunSmall(c);
      if (from < 0) {
        c.smallMisses = 0;
        return ExprOutcome::kSmall;
      }
      if (from == 0 && c.smallMisses < kSmallMissLimit) ++c.smallMisses;
    }
    return RunOps(c, from);
  }

  // ---- The small tier ------------------------------------------------------------
  static constexpr uint8_t kSmallMissLimit = 4;
  // Integers of up to eight words (magnitude below 2^127), the common case
  // in loops, as signed 128-bit numbers: an expression runs here from its
  // first operation for as long as every value is one; at the first
  // operation that meets anything else the entries go to the general tier,
  // which does that operation and the rest (nothing is done twice).
  SmallInt Small(int i) const { return small_[i]; }
  void SetSmall(int i, SmallInt v) { small_[i] = v; }
  // A small result of operator `token` on two small operands; false when
  // the operator or the result is beyond the small tier. `@` and `\` write
  // res.
  inline bool SmallOperator(uint8_t token, SmallInt a, SmallInt b, SmallInt& r);
  // Entry i as the general tier holds it, from its small value.
  void SmallToHeld(int i) {
    SmallInt v = small_[i];
    unsigned __int128 m = v < 0 ? (unsigned __int128)(-v) : (unsigned __int128)v;
    Held& h = e_[i];
    h.state = Held::kReg;
    h.num.w[0] = uint64_t(m);
    h.num.w[1] = uint64_t(m >> 64);
    h.num.n = h.num.w[1] ? 2 : h.num.w[0] ? 1 : 0;
    h.num.neg = v < 0;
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
  void Binary(uint8_t token, const Operand& a, const Operand& b, int dst,
              DivCache* divisor = nullptr) {
    RegInt ta, tb;
    const RegInt *x, *y;
    if ((token == tok::kPlus || token == tok::kMinus) && (x = RegOf(a, ta)) && (y = RegOf(b, tb)) &&
        RegAdd(*x, *y, token == tok::kMinus, e_[dst].num)) {
      e_[dst].state = Held::kReg;
      return;
    }
    BinarySlow(token, a, b, dst, divisor);
  }
  // Whether entry i is true (header word not 0).
  bool Truth(int i);

  Interp& I;
  const ImageView img;

 private:
  ExprOutcome RunOps(const ExprCode& c, int from);
  int RunSmall(const ExprCode& c);
  inline bool SmallOf(const Operand& o, SmallInt& v) const;
  void GeneralBinary(uint8_t token, const Operand& a, const Operand& b, int dst);
  void BinarySlow(uint8_t token, const Operand& a, const Operand& b, int dst, DivCache* divisor);
  void Square(const ExprOp& op);
  void Negate(int dst);
  bool Gcd(const ExprOp& op);
  void Load(const Operand& o, int dst);
  bool Call(const ExprCode& c, const ExprOp& op, int opBase);
  ExprOutcome ResumePlain(const ExprCode& c, const ResumePoint& r, int opBase);
  bool TruthOf(const Operand& o);

  uint16_t base_;
  small::ElementCursor element_;  // the array element being read
  Held e_[kMaxExprEntries];
  SmallInt small_[kMaxExprEntries];
};

[[gnu::always_inline]] inline const RegInt* ExprRunner::RegOf(const Operand& o, RegInt& tmp) {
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

// ---- The small tiers, in line ----------------------------------------------------------

// Two number types run the small tier's code: the executor's SmallInt
// (magnitude below 2^127), and for the statements done in line `LineInt`,
// a signed 64-bit number of magnitude below 2^63, whose operations are
// single instructions; a value beyond it sends such a statement to the
// executor, which has the wider tier.
using LineInt = int64_t;

namespace small {

template <class N>
inline constexpr N kMax = sizeof(N) == 8 ? N(INT64_MAX) : N(~((unsigned __int128)1 << 127));

template <class N>
inline bool InRange(N v) { return v >= -kMax<N>; }  // -2^63 (-2^127) is beyond the tier
template <class N>
inline bool FitsLimb(N v) { return sizeof(N) == 8 || (v >= INT64_MIN + 1 && v <= INT64_MAX); }

// The integer Value at p as a small number: false for any other value.
template <class N>
inline bool SmallAt(const uint8_t* p, N& v) {
  uint16_t h = Memory::load16(p);
  unsigned key = h & 0x7FFF;
  if (key <= 4) {
    uint64_t m = reg::Load64(p + 2) & reg::kLowWords[key];
    if (m < reg::kLeastOfLength[key] || h == kSignBit) return false;
    if (sizeof(N) == 8 && (m >> 63)) return false;
    v = (h & kSignBit) ? -N(m) : N(m);
    return true;
  }
  if constexpr (sizeof(N) == 8) {
    return false;
  } else {
    if (key > 8) return false;
    uint64_t lo = reg::Load64(p + 2), hi = reg::Load64(p + 10) & reg::kLowWords[key - 4];
    if (hi < reg::kLeastOfLength[key - 4] || (hi >> 63)) return false;
    N m = (N(hi) << 64) | lo;
    v = (h & kSignBit) ? -m : m;
    return true;
  }
}

// The magnitude of a small number.
template <class N>
inline unsigned __int128 Magnitude(N v) {
  return v < 0 ? (unsigned __int128)(-v) : (unsigned __int128)v;
}

// A small number written as an integer Value (the place has room for eight words).
template <class N>
inline void StoreSmallValue(uint8_t* p, N v) {
  unsigned __int128 m = Magnitude(v);
  uint64_t lo = uint64_t(m), hi = uint64_t(m >> 64);
  reg::Store64(p + 2, lo);
  reg::Store64(p + 10, hi);
  unsigned words = hi ? 4 + reg::WordsOfLimb(hi) : lo ? reg::WordsOfLimb(lo) : 0;
  Memory::store16(p, words == 0 ? 0 : uint16_t(words | (v < 0 ? kSignBit : 0)));
}

// Euclidean division of small numbers (b != 0): 0 <= m < |b|.
template <class N>
inline void SmallDivMod(N a, N b, N& q, N& m) {
  if (FitsLimb(a) && FitsLimb(b)) {
    int64_t x = int64_t(a), y = int64_t(b);
    q = x / y;
    m = x % y;
  } else {
    q = a / b;
    m = a % b;
  }
  if (m < 0) {
    m += b < 0 ? -b : b;
    q += b < 0 ? 1 : -1;
  }
}

// An operand as a small number: an entry of `entries`, or read in place.
template <class N>
[[gnu::always_inline]] inline bool OperandValue(ImageView img, const N* entries, const Operand& o,
                                                N& v) {
  switch (o.src) {
    case Src::kEntry:
      v = entries[o.slot];
      return true;
    case Src::kSmall:
      v = N(o.imm);
      return true;
    case Src::kShortVar: {
      uint16_t w = Memory::load16(img.linear(o.imm));
      v = (w & kSignBit) ? -N(w & 0x7FFF) : N(w & 0x7FFF);
      return true;
    }
    case Src::kLongVar:
      return small::SmallAt(img.para(Memory::load16(img.linear(o.imm))), v);
    case Src::kLiteral:
      return small::SmallAt(img.ds(uint16_t(o.imm)), v);
  }
  return false;
}

// A small operator: false when the operator or the result is beyond the
// small tier. `@` and `\` write res, as the kernel does.
template <class N>
[[gnu::always_inline]] inline bool Operator(Interp& I, uint8_t t, N a, N b, N& r) {
  switch (t) {
    case tok::kPlus: return !__builtin_add_overflow(a, b, &r) && small::InRange(r);
    case tok::kMinus: return !__builtin_sub_overflow(a, b, &r) && small::InRange(r);
    case tok::kMul:
      if (sizeof(N) > 8 && small::FitsLimb(a) && small::FitsLimb(b)) {  // one product, no overflow
        r = N(int64_t(a)) * int64_t(b);
        return true;
      }
      return !__builtin_mul_overflow(a, b, &r) && small::InRange(r);
    case tok::kMod:
    case tok::kIdiv: {
      if (b == 0) Raise(ErrorCode::DivisionByZero);
      N q, m;
      small::SmallDivMod(a, b, q, m);
      small::StoreSmallValue(I.res().bytes(), m);
      r = t == tok::kMod ? m : q;
      return true;
    }
    case tok::kEq:
    case tok::kNe:
      r = ((a == b ? 1 : 6) & (t & 7)) != 0;
      return true;
    case tok::kGt:
    case tok::kGe:
    case tok::kLt:
    case tok::kLe:
      r = ((a == b ? 1 : a > b ? 2 : 4) & (t & 7)) != 0;
      return true;
    case tok::kAnd:
      r = a != 0 && b != 0;
      return true;
    case tok::kOr:
      r = a != 0 || b != 0;
      return true;
    case tok::kPow:
      if (b == 0) {
        r = 1;
        return true;
      }
      if (b == 1 || a == 0) {
        r = a;
        return b > 0;
      }
      return b == 2 && Operator(I, tok::kMul, a, a, r);
    default:
      return false;
  }
}

// The operations of an array element in code the small tier runs in line,
// out of the line of the others, which they would slow down: false when
// the dimensions are not the text's or a value is beyond the tier.
template <class N>
[[gnu::noinline]] bool ElementOperation(const Interp& I, ImageView img, const ExprOp& op,
                                        N* entries, ElementCursor& element) {
  switch (op.kind) {
    case OpKind::kElementBegin:
      return BeginElement(img, op.a.imm, op.count, element);
    case OpKind::kIndex: {
      N a;
      if (!OperandValue(img, entries, op.a, a)) return false;
      AddIndex(element, op.token, a);
      return true;
    }
    default: {  // kElementEnd
      const uint8_t* p = ElementAt(I, img, element, op.token);
      if (op.token != tok::kVarShortArray) return SmallAt(p, entries[op.dst]);
      uint16_t w = Memory::load16(p);
      entries[op.dst] = (w & kSignBit) ? -N(w & 0x7FFF) : N(w & 0x7FFF);
      return true;
    }
  }
}

// The whole expression in the small tier, for the statements that run it in
// line: code made only of loads, operators and negations (nothing that
// reads `res`, no element, no call), or with `kElements` array elements too,
// every value a small number. The value
// is entry `firstEntry` (entries[0] is given for a compound assignment).
// False when a value or a result is beyond the tier, with nothing done that
// running the code again would not do the same way (`@` and `\` may have
// written res; running them again writes the same), so the general path
// then runs it from the start. An element's errors ("Undefined
// array/variable", "Illegal array index") are raised where the plain
// evaluator raises them, since everything before them was done alike.
template <bool kElements = false, class N>
[[gnu::always_inline]] inline bool RunProgram(Interp& I, ImageView img, const ExprCode& c,
                                              N* entries) {
  if (!HasRoom(I, c, I.calc.top)) return false;
  [[maybe_unused]] ElementCursor element;
  for (const ExprOp* op = c.ops;; ++op) {
    N a, b;
    switch (op->kind) {
      case OpKind::kLoad:
        if (!OperandValue(img, entries, op->a, entries[op->dst])) return false;
        break;
      case OpKind::kBinary:
      case OpKind::kSquare:
        if (!OperandValue(img, entries, op->a, a) || !OperandValue(img, entries, op->b, b) ||
            !Operator(I, op->token, a, b, entries[op->dst]))
          return false;
        break;
      case OpKind::kNegate:
        entries[op->dst] = -entries[op->dst];
        break;
      default:  // kEnd (or an element's): the decoder made only these kinds for such code
        if constexpr (kElements) {
          if (op->kind != OpKind::kEnd) {
            if (!ElementOperation(I, img, *op, entries, element)) return false;
            break;
          }
        }
        I.tp = c.end;
        return true;
    }
  }
}

// Whether code is such code (the decoder's ops, checked once), with
// elements or without.
inline bool IsProgram(const ExprCode& c, bool elements = false) {
  if (c.maxDepth > 8) return false;
  for (uint16_t k = 0; k < c.opCount; ++k) {
    OpKind kind = c.ops[k].kind;
    if (kind == OpKind::kEnd) return k + 1 == c.opCount;
    bool element = kind == OpKind::kElementBegin || kind == OpKind::kIndex ||
                   kind == OpKind::kElementEnd;
    if (kind != OpKind::kLoad && kind != OpKind::kBinary && kind != OpKind::kSquare &&
        kind != OpKind::kNegate && !(elements && element))
      return false;
  }
  return false;
}

}  // namespace small

[[gnu::always_inline]] inline bool ExprRunner::SmallOf(const Operand& o, SmallInt& v) const {
  return small::OperandValue(img, small_, o, v);
}

[[gnu::always_inline]] inline bool ExprRunner::SmallOperator(uint8_t t, SmallInt a, SmallInt b,
                                                              SmallInt& r) {
  return small::Operator(I, t, a, b, r);
}

// The decoded code of the expression at the TextPointer (decoded now when
// the cache has none), or null when it runs plain: a position outside the
// direct line and the program text, or no room for the code.
const ExprCode* ExpressionAt(Interp& I, uint8_t sentinel);

// EvalExpression (sentinel 0) and EvalParenthesised (1) from decoded code:
// false when the plain evaluator must do it (nothing has been done then).
bool RunDecodedExpression(Interp& I, uint8_t sentinel);

}  // namespace kalmir
