#include "exec/blocks.h"

#include <algorithm>

#include "arith/integer.h"
#include "exec/block_elements.h"
#include "text/tokens.h"

namespace kalmir {

namespace {

// The operators of the compound forms.
bool IsBlockOperator(uint8_t t) {
  switch (t) {
    case tok::kPlus: case tok::kMinus: case tok::kMul: case tok::kDiv: case tok::kMod:
    case tok::kIdiv: case tok::kRdiv:
      return true;
    default:
      return false;
  }
}

// ---- Short elements in registers ---------------------------------------------------
// + - * of two integers of at most one word give the same result and the
// same errors as the kernel followed by the short element's store, so short
// regions combine without calculation slots.

bool IsRegisterOperator(uint8_t t) { return t == tok::kPlus || t == tok::kMinus || t == tok::kMul; }

int32_t SignedShort(uint16_t w) { return (w & kSignBit) ? -int32_t(w & 0x7FFF) : int32_t(w); }

// An integer of at most one word as a signed number; false for anything else.
bool SmallInteger(ValueRef v, int32_t& out) {
  uint16_t h = v.header();
  if (h == 0) { out = 0; return true; }
  if ((h & ~kSignBit) != 1) return false;
  out = (h & kSignBit) ? -int32_t(v.word(1)) : int32_t(v.word(1));
  return true;
}

uint16_t ShortResult(uint8_t op, int32_t x, int32_t y) {
  int32_t r = op == tok::kPlus ? x + y : op == tok::kMinus ? x - y : x * y;
  const int32_t max = kMaxShortMagnitude;
  if (r > max || r < -max) Raise(ErrorCode::Overflow);
  return r < 0 ? uint16_t(kSignBit | uint16_t(-r)) : uint16_t(r);
}

// ---- One element, in calculation slots ------------------------------------------------

// The kernel routines of + - * take the right operand anywhere in the image.
// Their left operand has room for a calculation slot: a small result may be
// written a limb at a time over its first eight data words.
constexpr unsigned kKernelSmallWords = 8;

void KernelOperator(Interp& I, uint8_t op, ValueRef a, ValueRef b) {
  if (op == tok::kPlus) return IntAdd(I.arith, a, b);
  if (op == tok::kMinus) return IntSub(I.arith, a, b);
  IntMul(I.arith, a, b);
}

// How many data words |A| +- |B| may take for two nonzero integers: a
// difference of magnitudes is never longer than the longer one; a sum is
// one word longer only when a carry can leave the top word.
unsigned ResultReach(uint16_t ha, uint16_t hb, bool sum, ValueRef a, ValueRef b) {
  const unsigned la = ha & kLenMask, lb = hb & kLenMask;
  const unsigned longer = std::max(la, lb);
  if (((ha ^ hb) & kSignBit) != 0 ? sum : !sum) return longer;
  uint32_t top = la == lb ? uint32_t(a.word(la)) + b.word(lb) : la > lb ? a.word(la) : b.word(lb);
  return top + 1 <= 0xFFFF ? longer : longer + 1;
}

// + or - of two integers straight on the element, where the kernel cannot
// write past it: it writes the result's words, or a small result a limb at
// a time over the first eight, and the element holds them all, so the
// result fits as well. False (nothing done) otherwise.
bool AddInPlace(Interp& I, const ArrayShape& a, uint8_t* p, uint8_t op, ValueRef right) {
  if (a.isShort() || (op != tok::kPlus && op != tok::kMinus)) return false;
  ValueRef left(p);
  const uint16_t hl = left.header(), hr = right.header();
  if (((hl | hr) & kTypeMask) != 0) return false;
  const bool sum = op == tok::kPlus;
  const unsigned reach = hl == 0 || hr == 0 ? std::max(hl & kLenMask, hr & kLenMask)
                                            : ResultReach(hl, hr, sum, left, right);
  if (std::max(reach, kKernelSmallWords) > a.capacity) return false;
  sum ? IntAdd(I.arith, left, right) : IntSub(I.arith, left, right);
  return true;
}

// The right operand of a combination: a value anywhere in the image, or a
// short element.
struct RightOperand {
  const uint8_t* p;
  bool isShort;
};

// The element at p becomes (element op right). `work` is the top
// calculation slot, taken for the whole statement: the left operand goes
// there, and a copy of the right one, where the evaluator needs it, in the
// slot below. Two integers under + - * go straight to the kernel, as the
// evaluator would send them; everything else goes through its binary
// operator.
void CombineElement(Interp& I, ValueRef work, const ArrayShape& a, uint8_t* p, uint8_t op,
                    RightOperand right) {
  if (!right.isShort && AddInPlace(I, a, p, op, ValueRef(const_cast<uint8_t*>(right.p)))) return;
  LoadElement(a, p, work);
  if (right.isShort) {
    LoadShortValue(PushSlot(I), Memory::load16(right.p));
    ApplyBinary(I, op);
  } else {
    ValueRef r(const_cast<uint8_t*>(right.p));
    if (IsRegisterOperator(op) && ((work.header() | r.header()) & kTypeMask) == 0) {
      KernelOperator(I, op, work, r);
    } else {
      CopyValue(PushSlot(I).bytes(), right.p);
      ApplyBinary(I, op);
    }
  }
  StoreElement(a, p, work);
}

// ---- The four forms ------------------------------------------------------------------

void ClearRegion(Interp& I, const BlockRegion& r) {
  RegionCursor c(r);
  for (uint64_t n = r.count; n != 0; --n, c.Advance())
    Memory::store16(I.mem.linear(c.address()), 0);
}

void FillRegion(Interp& I, const BlockRegion& r, ValueRef v) {
  if (v.isZero()) return ClearRegion(I, r);
  RegionCursor c(r);
  if (r.isShort()) {
    if (v.isReal()) Raise(ErrorCode::MustBeInteger);
    uint16_t w = ShortElementWord(v);
    for (uint64_t n = r.count; n != 0; --n, c.Advance())
      Memory::store16(I.mem.linear(c.address()), w);
    return;
  }
  if (v.len() > r.array.capacity) Raise(ErrorCode::Overflow);
  for (uint64_t n = r.count; n != 0; --n, c.Advance()) v.copyTo(I.mem.linear(c.address()));
}

// One element copied with the conversions between the array classes.
void CopyElement(const ArrayShape& to, uint8_t* dst, const ArrayShape& from, const uint8_t* src) {
  if (from.isShort()) {
    uint16_t w = Memory::load16(src);
    if (to.isShort()) return Memory::store16(dst, w);
    return LoadShortValue(ValueRef(dst), w);
  }
  StoreElement(to, dst, ValueRef(const_cast<uint8_t*>(src)));
}

void CopyRegion(Interp& I, const BlockRegion& dst, const BlockRegion& src) {
  RegionCursor d(dst), s(src);
  for (uint64_t n = std::min(dst.count, src.count); n != 0; --n, d.Advance(), s.Advance())
    CopyElement(dst.array, I.mem.linear(d.address()), src.array, I.mem.linear(s.address()));
  RequireSameCount(dst, src);
}

// The value is on top of the calculation stack.
void CombineWithValue(Interp& I, const BlockRegion& r, uint8_t op, ValueRef v) {
  I.calc.RequireFree(2);
  RegionCursor c(r);
  int32_t y;
  if (r.isShort() && IsRegisterOperator(op) && SmallInteger(v, y)) {
    for (uint64_t n = r.count; n != 0; --n, c.Advance()) {
      uint8_t* p = I.mem.linear(c.address());
      Memory::store16(p, ShortResult(op, SignedShort(Memory::load16(p)), y));
    }
    return;
  }
  ValueRef work = PushSlot(I);
  for (uint64_t n = r.count; n != 0; --n, c.Advance())
    CombineElement(I, work, r.array, I.mem.linear(c.address()), op, {v.bytes(), false});
  I.calc.Pop();
}

void CombineRegions(Interp& I, const BlockRegion& dst, uint8_t op, const BlockRegion& src) {
  I.calc.RequireFree(2);
  RegionCursor d(dst), s(src);
  const uint64_t pairs = std::min(dst.count, src.count);
  if (dst.isShort() && src.isShort() && IsRegisterOperator(op)) {
    for (uint64_t n = pairs; n != 0; --n, d.Advance(), s.Advance()) {
      uint8_t* p = I.mem.linear(d.address());
      Memory::store16(p, ShortResult(op, SignedShort(Memory::load16(p)),
                                     SignedShort(Memory::load16(I.mem.linear(s.address())))));
    }
  } else {
    ValueRef work = PushSlot(I);
    for (uint64_t n = pairs; n != 0; --n, d.Advance(), s.Advance())
      CombineElement(I, work, dst.array, I.mem.linear(d.address()), op,
                     {I.mem.linear(s.address()), src.isShort()});
    I.calc.Pop();
  }
  RequireSameCount(dst, src);
}

// After `=` or op`=`: `block` and a second region, or an expression.
bool TakeBlockToken(Interp& I) {
  if (PeekItem(I) != tok::kBlock) return false;
  ++I.tp;
  return true;
}

}  // namespace

void BlockStatement(Interp& I) {
  BlockGuard guard(I);
  BlockRegion dst;
  ParseRegion(I, dst);
  uint8_t op = PeekItem(I);
  if (op == tok::kEq) {
    ++I.tp;
    op = 0;
  } else if (IsBlockOperator(op) && I.mem.byte(uint16_t(I.tp + 1)) == tok::kEq) {
    I.tp += 2;
  } else {
    Raise(ErrorCode::SyntaxError);
  }
  if (TakeBlockToken(I)) {
    BlockRegion src;
    ParseRegion(I, src);
    return op == 0 ? CopyRegion(I, dst, src) : CombineRegions(I, dst, op, src);
  }
  EvalExpression(I);
  ValueRef v = TopValue(I);
  op == 0 ? FillRegion(I, dst, v) : CombineWithValue(I, dst, op, v);
  I.calc.Pop();
}

void ClearBlock(Interp& I) {
  BlockGuard guard(I);
  BlockRegion r;
  ParseRegion(I, r);
  ClearRegion(I, r);
}

}  // namespace kalmir
