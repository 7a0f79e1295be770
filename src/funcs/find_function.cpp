/*
 * Looks a value up by binary search in the leading elements of a sorted array and returns its
 * index, or -32767 when it is absent. FindFunction evaluates the value into a slot, takes the
 * array reference straight from the program text and reads the last index; SortedElements then
 * hides the element format from Search, which sees only comparisons. The elements up to the last
 * index must already be in order, rising or falling, since nothing here checks it.
 */
#include "funcs/find_function.h"

#include "arith/integer.h"
#include "funcs/arguments.h"
#include "text/variable_entry.h"
#include "value/array_block.h"
#include "value/compare.h"
#include "value/variables.h"

namespace kalmir {

namespace {

constexpr uint16_t kAbsent = 32767;  // the result -32767
constexpr uint16_t kMaxLast = 32767;

// The elements of the array and how x compares with them.
class SortedElements {
 public:
  SortedElements(Interp& I, uint8_t cls, uint16_t block, ValueRef x)
      : I_(I), cls_(cls), x_(x), elemBytes_(2u * ElementWords(I, cls)),
        first_(array_block::ElementAddress(block, 0, 0)) {
    const uint8_t* b = I.mem.para(block);
    count_ = 1;
    // The dimensions are searched as one run in storage order: maximum indices 9, 4 and 0 give 10
    // * 5 * 1 = 50 elements.
    for (int k = 0; k < 3; ++k)
      count_ *= uint32_t(Memory::load16(b + array_block::MaxIndexOffset(k))) + 1;
    if (cls == tok::kVarShortArray) {
      WordResult w = ValueAsSignedWord(x);
      shortKey_ = w.ok && x.isInteger();
      // From sign and magnitude to a plain int: 0x8005 becomes -5. The key means something only
      // when shortKey_ is set, which Search tests through mayHold.
      key_ = (w.value & kSignBit) ? -int(w.value & kMaxShortMagnitude) : int(w.value);
    }
  }

  uint32_t count() const { return count_; }
  // A short array cannot hold a key that is no short integer.
  bool mayHold() const { return cls_ != tok::kVarShortArray || shortKey_; }

  // kCmpEqual, kCmpGreater or kCmpLess: element i against x.
  int Compare(uint32_t i) {
    const uint8_t* e = I_.mem.linear(first_ + i * elemBytes_);
    if (cls_ == tok::kVarShortArray) return CompareInts(ShortAt(e), key_);
    return OrderingCode(I_, Element(e), x_);
  }
  // Element i against element j.
  int CompareElements(uint32_t i, uint32_t j) {
    const uint8_t* a = I_.mem.linear(first_ + i * elemBytes_);
    const uint8_t* b = I_.mem.linear(first_ + j * elemBytes_);
    if (cls_ == tok::kVarShortArray) return CompareInts(ShortAt(a), ShortAt(b));
    return OrderingCode(I_, Element(a), Element(b));
  }

 private:
  static ValueRef Element(const uint8_t* e) { return ValueRef(const_cast<uint8_t*>(e)); }
  static int ShortAt(const uint8_t* e) {
    uint16_t w = Memory::load16(e);
    return (w & kSignBit) ? -int(w & kMaxShortMagnitude) : int(w);
  }
  static int CompareInts(int a, int b) {
    return a == b ? kCmpEqual : a > b ? kCmpGreater : kCmpLess;
  }

  Interp& I_;
  uint8_t cls_;
  ValueRef x_;
  uint32_t elemBytes_;
  uint32_t first_;
  uint32_t count_ = 0;
  bool shortKey_ = false;
  int key_ = 0;
};

// The first index of x among the elements 0..last, or -1.
long Search(SortedElements& a, uint32_t last) {
  if (!a.mayHold()) return -1;
  // The two end elements decide the direction; equal ends count as ascending.
  bool descending = a.CompareElements(0, last) == kCmpGreater;
  long lo = 0, hi = long(last);
  while (lo <= hi) {
    long mid = (lo + hi) / 2;
    int c = a.Compare(uint32_t(mid));
    if (c == kCmpEqual) {
      while (mid > 0 && a.Compare(uint32_t(mid - 1)) == kCmpEqual) --mid;
      return mid;
    }
    // True when element mid comes before x in the array's own order. In 9 7 5 3 with x = 5, mid =
    // 1 finds 7, which is greater, so the search goes on from index 2.
    bool below = descending ? c == kCmpGreater : c == kCmpLess;
    if (below) lo = mid + 1;
    else hi = mid - 1;
  }
  return -1;
}

}  // namespace

void FindFunction(Interp& I) {
  EvalArgument(I);
  ExpectComma(I);
  // The array is named, not evaluated: a class byte, a length byte, then the word that leads to
  // its entry. The length does not include the first two bytes, hence the 2 added when stepping
  // over it.
  const uint8_t* ref = I.mem.ds(I.tp);
  if (!tok::isArrayClass(ref[0])) Raise(ErrorCode::IllegalParameter);
  uint8_t cls = ref[0];
  uint16_t block = Memory::load16(VariableEntry(I.mem, Memory::load16(ref + 2)) + kEntryValue);
  I.tp = uint16_t(I.tp + 2 + ref[1]);
  ExpectComma(I);
  WordResult n = LastWordArgument(I);
  if (!n.ok || n.value > kMaxLast) Raise(ErrorCode::IllegalParameter);
  if (block == 0) Raise(ErrorCode::UndefinedVariable);
  ValueRef x = SecondValue(I);
  SortedElements elements(I, cls, block, x);
  // Elements past the end of the array are not there to be searched.
  if (n.value >= elements.count()) Raise(ErrorCode::IllegalParameter);
  // The result goes into x's own slot, so the search has to be finished before it is stored.
  long index = Search(elements, n.value);
  if (index < 0) SetSmallInt(x, kAbsent, true);
  else SetSmallInt(x, uint16_t(index));
  I.calc.Pop();
}

}  // namespace kalmir
