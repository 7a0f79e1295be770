/*
 * Keeps the variable table and the storage behind it, and carries out binding, loading,
 * assignment, dim and erase. Binding overwrites the start of each name in the tokenised text with
 * a table index, and loading, assignment, dim and erase rely on that index being there. An entry's
 * value word is a short variable's value itself, or the paragraph of a scalar or array block, with
 * 0 for an array not dimensioned. Scalar blocks grow up from scalarBase; array blocks lie packed
 * from arrayStart to arrayEnd, below top. Statements read at I.tp, move it past what they use, and
 * pass values through the calculation stack.
 */
#include "value/variables.h"

#include <cstring>

#include "host/error.h"
#include "text/items.h"
#include "text/line_store.h"
#include "text/tokens.h"
#include "text/variable_entry.h"
#include "value/array_block.h"
#include "value/eval.h"

namespace kalmir {

namespace {

constexpr uint16_t kExtraLongParagraphs = 68;          // 1,088 bytes
// Room left between scalars and arrays when the array area is placed, enough for eight extra-long
// blocks (544 paragraphs). BindItems adds new scalars there without disturbing arrays.
constexpr uint16_t kArrayReserveParagraphs = 8 * kExtraLongParagraphs;
// The array area starts at least 0x800 paragraphs (32 KB) above scalarBase unless the top of the
// heap is lower.
constexpr uint16_t kArrayMinOffsetParagraphs = 0x800;
constexpr uint32_t kArrayHeaderBytes = array_block::kHeaderBytes;

inline uint32_t Linear(uint16_t para) { return mm::ParagraphAddress(para); }

bool IsLeadByte(uint8_t c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
uint8_t FoldAscii(uint8_t c) { return (c >= 'a' && c <= 'z') ? uint8_t(c - 32) : c; }

// Names compare ignoring the case of ASCII letters; double-byte characters
// compare exactly, both bytes.
bool SameName(const uint8_t* a, const uint8_t* b, uint8_t n) {
  for (uint8_t i = 0; i < n; ++i) {
    // The second byte of a double-byte character can have the code of an ASCII letter, so folding
    // it would make different characters equal. A lead byte with no byte after it counts as a
    // mismatch.
    if (IsLeadByte(a[i])) {
      if (a[i] != b[i] || i + 1 >= n || a[i + 1] != b[i + 1]) return false;
      ++i;
    } else if (FoldAscii(a[i]) != FoldAscii(b[i])) {
      return false;
    }
  }
  return true;
}

bool IsScalarBlockClass(uint8_t cls) { return cls == tok::kVarLong || cls == tok::kVarXLong; }

// The size of a long block follows the current precision, so existing blocks fit only until that
// changes; RelayoutVariables then lays them out again.
uint16_t ScalarBlockParagraphs(const Interp& I, uint8_t cls) {
  return cls == tok::kVarXLong ? kExtraLongParagraphs : I.prec.longBlockParagraphs();
}

// Finds or makes the entry for a reference (class, length, name). Returns
// false when no entry is free or the new block would pass `limit`.
bool FindOrAddEntry(Interp& I, const uint8_t* ref, uint16_t limit, uint16_t& index) {
  // A reference is a class byte, a length byte n and n name bytes. Once bound, the first two name
  // bytes hold the entry index, while class and length stay, so the item keeps its size.
  uint8_t cls = ref[0], n = ref[1];
  const uint8_t* name = ref + 2;
  for (uint16_t i = 0; i < I.heap.used; ++i) {
    const uint8_t* e = VariableEntry(I.mem, i);
    // The class is part of the identity: the same name in two classes gives two variables.
    if (e[kEntryClass] == cls && e[kEntryNameLength] == n && SameName(e + kEntryName, name, n)) {
      index = i;
      return true;
    }
  }
  if (I.heap.used >= mm::kVariableEntries) return false;
  uint16_t storage = 0;
  if (IsScalarBlockClass(cls)) {
    uint16_t size = ScalarBlockParagraphs(I, cls);
    // Checked in 32 bits before scalarEnd moves, so a refused block leaves both the heap and the
    // table as they were.
    if (uint32_t(I.heap.scalarEnd) + size > limit) return false;
    storage = I.heap.scalarEnd;
    I.heap.scalarEnd = uint16_t(I.heap.scalarEnd + size);
    Memory::store16(I.mem.para(storage), 0);  // the value 0
  }
  index = I.heap.used++;
  uint8_t* e = VariableEntry(I.mem, index);
  std::memset(e, 0, mm::kVariableEntryBytes);
  e[kEntryClass] = cls;
  e[kEntryNameLength] = n;
  // A name longer than the entry holds comes only from a poked text; it is
  // cut to the entry, which may also be where the text was poked to lie.
  std::memmove(e + kEntryName, name, std::min<size_t>(n, kEntryNameBytes));
  // For short variables and arrays storage is still 0 here, which means the value 0 and "not
  // dimensioned" respectively.
  Memory::store16(e + kEntryValue, storage);
  return true;
}

// Calls f(ref) for every variable reference of one line's items.
template <typename F>
void ForEachReference(uint8_t* p, F&& f) {
  // f runs before the step to the next item, so it may rewrite the name bytes but must leave class
  // and length alone. Returning false ends this line only; a caller that wants to stop altogether
  // must also end the walk over the lines.
  while (*p != tok::kEol) {
    if (tok::isVariable(*p)) {
      if (!f(p)) return;
    }
    p = const_cast<uint8_t*>(SkipItem(p));
  }
}

template <typename F>
void ForEachProgramLine(Interp& I, F&& f) {
  // A record whose link is 0 ends the chain and is not itself visited.
  for (uint16_t rec = mm::kTextStart; LineRecordView::Link(I.mem, rec) != 0;
       rec = LineRecordView::Link(I.mem, rec)) {
    if (!f(I.mem.ds(LineRecordView::FirstItem(rec)))) return;
  }
}

// Writes the names back into the references bound in a failed pass, up to `stop`.
void RestoreNames(Interp& I, const uint8_t* stop) {
  // References before `stop` hold indices, while `stop` and those after it still hold names and
  // must not be read as indices. The table must still be intact here. The name comes back in the
  // spelling of the entry, so letter case can differ from what stood in the text.
  bool reached = false;
  ForEachProgramLine(I, [&](uint8_t* items) {
    ForEachReference(items, [&](uint8_t* ref) {
      if (ref == stop) { reached = true; return false; }
      const uint8_t* e = VariableEntry(I.mem, Memory::load16(ref + 2));
      std::memcpy(ref + 2, e + kEntryName, ref[1]);
      return true;
    });
    return !reached;
  });
}

void UndimensionAllArrays(Interp& I) {
  for (uint16_t i = 0; i < I.heap.used; ++i) {
    uint8_t* e = VariableEntry(I.mem, i);
    if (tok::isArrayClass(e[kEntryClass])) Memory::store16(e + kEntryValue, 0);
  }
  I.heap.arrayEnd = I.heap.arrayStart;
}

void PlaceArrayArea(Interp& I) {
  // With scalars ending 100 paragraphs above the base, 100 + 544 is below 2048, so the minimum
  // offset decides; at 1600 the reserve decides and the area starts at 2144.
  uint32_t start = std::max<uint32_t>(uint32_t(I.heap.scalarEnd) + kArrayReserveParagraphs,
                                      uint32_t(I.heap.scalarBase) + kArrayMinOffsetParagraphs);
  if (start > I.heap.top) start = I.heap.top;
  // An unchanged start keeps all dimensioned arrays. A new start drops them, because entries hold
  // absolute paragraphs that would no longer match the area.
  if (start != I.heap.arrayStart) {
    I.heap.arrayStart = uint16_t(start);
    UndimensionAllArrays(I);
  }
}

uint32_t ArrayElementCount(const uint8_t* block) {
  // Dimensions not in use have maximum 0 and so count as a factor of 1.
  uint32_t m1 = Memory::load16(block + 4), m2 = Memory::load16(block + 8),
           m3 = Memory::load16(block + 12);
  return (m1 + 1) * (m2 + 1) * (m3 + 1);
}

uint32_t ArrayBlockParagraphs(uint64_t elements, uint16_t elemWords) {
  // A paragraph is 8 words: 11 one-word elements give 11 / 8 + 3 = 4. DimensionArray uses the same
  // formula and the two must agree, since erase closes up exactly this many paragraphs.
  return uint32_t(elements * elemWords / 8 + 3);
}

bool InsideRoutine(const Interp& I) { return I.routineDepth > 0; }

}  // namespace

// The width includes the header word, except for short elements, which have none. For long arrays
// it depends on the current precision, so an array must not outlive a change of it.
uint16_t ElementWords(const Interp& I, uint8_t cls) {
  switch (cls) {
    case tok::kVarShortArray: return 1;
    case tok::kVarLongArray: return uint16_t(I.prec.word + 1);
    default: return kSlotWords;
  }
}

ArrayShape ArrayOf(Interp& I, uint16_t entry) {
  const uint8_t* e = VariableEntry(I.mem, entry);
  uint16_t storage = Memory::load16(e + kEntryValue);
  // The entry must belong to an array class; this is not checked, and only an array not yet
  // dimensioned is caught.
  if (storage == 0) Raise(ErrorCode::UndefinedVariable);
  const uint8_t* block = I.mem.para(storage);
  ArrayShape a;
  a.cls = e[kEntryClass];
  a.entry = entry;
  a.dims = Memory::load16(block + array_block::kDimensions);
  for (int k = 0; k < 3; ++k) {
    a.maxIndex[k] = Memory::load16(block + array_block::MaxIndexOffset(k));
    a.stride[k] = Memory::load16(block + array_block::StrideOffset(k));
  }
  uint16_t elemWords = ElementWords(I, a.cls);
  a.base = Linear(storage) + kArrayHeaderBytes;
  a.elementBytes = 2u * elemWords;
  a.capacity = a.cls == tok::kVarShortArray ? 0 : uint16_t(elemWords - 1);
  return a;
}

// ---- Binding -----------------------------------------------------------------------

void BindProgram(Interp& I) {
  // A second pass would take the indices already written for names, so the flag must be right
  // before anything is bound.
  if (I.text.variablesBound) return;
  const uint8_t* failedAt = nullptr;
  ForEachProgramLine(I, [&](uint8_t* items) {
    ForEachReference(items, [&](uint8_t* ref) {
      uint16_t index;
      // The limit is the top of the heap, not arrayStart, because the array area is placed only
      // after the pass, when the scalars are known.
      if (!FindOrAddEntry(I, ref, I.heap.top, index)) { failedAt = ref; return false; }
      Memory::store16(ref + 2, index);
      return true;
    });
    return failedAt == nullptr;
  });
  if (failedAt) {
    // Puts back the names bound so far, so that the text is again in one state and variablesBound
    // can stay false.
    RestoreNames(I, failedAt);
    Raise(ErrorCode::VariablesTooMany);
  }
  I.text.variablesBound = true;
  I.text.Changed();
  PlaceArrayArea(I);
}

void BindItems(Interp& I, uint8_t* items) {
  // Items of the direct line or of the program change what decoded code
  // read there; an eval( text or an input line is never decoded.
  if (items >= I.mem.ds(mm::kDirectLine) && items < I.mem.ds(I.text.end)) I.text.Changed();
  bool failed = false;
  ForEachReference(items, [&](uint8_t* ref) {
    uint16_t index;
    // Here arrays may already exist, so new scalar blocks must end at or below arrayStart.
    if (!FindOrAddEntry(I, ref, I.heap.arrayStart, index)) { failed = true; return false; }
    Memory::store16(ref + 2, index);
    return true;
  });
  if (failed) {
    UnbindVariables(I.mem, I.text);
    Raise(ErrorCode::VariableAreaFull);
  }
}

void ClearVariables(Interp& I) {
  // The text is not touched: references still bound would point at emptied entries, so they have
  // to be unbound or bound anew. Old scalar blocks are not wiped either; FindOrAddEntry zeroes a
  // block's header when it hands it out.
  std::memset(VariableEntry(I.mem, 0), 0, kVariableTableBytes);
  I.heap.used = 0;
  I.heap.scalarEnd = I.heap.scalarBase;
  I.heap.arrayStart = uint16_t(I.heap.scalarBase + kArrayMinOffsetParagraphs);
  I.heap.arrayEnd = I.heap.arrayStart;
  I.res().setHeader(0);
  I.polyModulus = 0;
  I.randomSeed = 78320620;  // the generator stepped once from 4660, as `randomize 4660`
  I.peekSegment = 0xFF00;
  ReleaseExpandedMemory(I);
}

void ReleaseExpandedMemory(Interp& I) {
  // The handle must be released before the next line overwrites the only copy used here.
  if (I.ema.handle != 0 && I.ems) I.ems->Deallocate(I.ema.handle);
  I.ema = EmaState{};
}

// Lays out scalar blocks anew in table order for the current precision. Long and extra-long
// variables become 0 and arrays lose their dimensions, while short variables keep their values,
// which live in the entries. Indices do not change, so bound text stays valid.
void RelayoutVariables(Interp& I) {
  I.heap.scalarEnd = I.heap.scalarBase;
  for (uint16_t i = 0; i < I.heap.used; ++i) {
    uint8_t* e = VariableEntry(I.mem, i);
    uint8_t cls = e[kEntryClass];
    if (IsScalarBlockClass(cls)) {
      uint16_t size = ScalarBlockParagraphs(I, cls);
      if (uint32_t(I.heap.scalarEnd) + size > I.heap.top) Raise(ErrorCode::VariableAreaFull);
      Memory::store16(e + kEntryValue, I.heap.scalarEnd);
      Memory::store16(I.mem.para(I.heap.scalarEnd), 0);
      I.heap.scalarEnd = uint16_t(I.heap.scalarEnd + size);
    }
  }
  I.heap.arrayStart = 0;  // forces the array area to be placed anew
  PlaceArrayArea(I);
  UndimensionAllArrays(I);
}

// Short variables and short arrays are passed over, since StoreShortValue accepts integers only.
// Arrays not dimensioned have no block to look at.
bool AnyRealStored(Interp& I) {
  auto isReal = [](const uint8_t* v) { return (Memory::load16(v) & kTypeMask) == kTypeReal; };
  for (uint16_t i = 0; i < I.heap.used; ++i) {
    const uint8_t* e = VariableEntry(I.mem, i);
    uint8_t cls = e[kEntryClass];
    uint16_t storage = Memory::load16(e + kEntryValue);
    if (IsScalarBlockClass(cls)) {
      if (isReal(I.mem.para(storage))) return true;
    } else if ((cls == tok::kVarLongArray || cls == tok::kVarXLongArray) && storage != 0) {
      const uint8_t* block = I.mem.para(storage);
      uint32_t bytes = 2u * ElementWords(I, cls);
      uint32_t count = ArrayElementCount(block);
      uint32_t first = Linear(storage) + kArrayHeaderBytes;
      for (uint32_t k = 0; k < count; ++k)
        if (isReal(I.mem.linear(first + k * bytes))) return true;
    }
  }
  return false;
}

// ---- Access ------------------------------------------------------------------------

namespace {

// One array index: a word no greater than the dimension's maximum.
uint16_t EvalIndex(Interp& I, uint16_t maxIndex) {
  WordResult w = EvalWordIndex(I);
  if (!w.ok || w.value > maxIndex) Raise(ErrorCode::IllegalArrayIndex);
  return w.value;
}

}  // namespace

void ResolveVariableInto(Interp& I, VarLocation& loc) {
  const uint8_t* ref = I.mem.ds(I.tp);
  uint8_t cls = ref[0];
  uint16_t entry = Memory::load16(ref + 2);
  // The pointer must pass the reference before the indices are evaluated, as EvalIndex reads from
  // it. No opening parenthesis is expected: the first index follows the reference directly.
  I.tp = uint16_t(I.tp + 2 + ref[1]);
  if (!tok::isArrayClass(cls)) return SetScalarLocation(I, cls, entry, loc);
  loc.cls = cls;
  loc.entry = entry;
  uint16_t storage = Memory::load16(VariableEntry(I.mem, loc.entry) + kEntryValue);
  if (storage == 0) Raise(ErrorCode::UndefinedVariable);
  const uint8_t* block = I.mem.para(storage);
  int d = Memory::load16(block);
  uint32_t element = 0;
  for (int k = 0; k < d; ++k) {
    uint16_t maxIndex = Memory::load16(block + array_block::MaxIndexOffset(k));
    uint16_t stride = Memory::load16(block + array_block::StrideOffset(k));
    // With maxima (2, 3) the strides are 4 and 1, so element (1, 2) is number 1 * 4 + 2 = 6.
    element += uint32_t(EvalIndex(I, maxIndex)) * stride;
    uint8_t next = PeekItem(I);
    if (k + 1 < d) {
      if (next == tok::kComma) { ++I.tp; continue; }
      // A parenthesis closed too early means too few indices and is an index error. One index too
      // many leaves a comma where the closing parenthesis is expected.
      Raise(next == tok::kCloseParen ? ErrorCode::IllegalArrayIndex : ErrorCode::SyntaxError);
    }
    Expect(I, tok::kCloseParen);
  }
  uint16_t elemWords = ElementWords(I, loc.cls);
  loc.addr = array_block::ElementAddress(storage, element, 2u * elemWords);
  // Capacity counts data words, so the header word is taken off.
  loc.capacity = loc.cls == tok::kVarShortArray ? 0 : uint16_t(elemWords - 1);
}

void LoadLocation(Interp& I, const VarLocation& loc) {
  ValueRef dst = PushSlot(I);
  const uint8_t* src = I.mem.linear(loc.addr);
  if (loc.isShort()) {
    uint16_t w = Memory::load16(src);
    // The stored word 0x8005 gives -5; 0x8000 gives a plain 0, because SetSmallInt ignores the
    // sign of a zero magnitude.
    SetSmallInt(dst, uint16_t(w & 0x7FFF), (w & 0x8000) != 0);
    return;
  }
  ValueRef(const_cast<uint8_t*>(src)).copyTo(dst.bytes());
}

// The direct path must agree with ResolveVariable followed by LoadLocation, so a change to the
// reference layout or the short form has to be made in both places.
void LoadVariable(Interp& I) {
  const uint8_t* ref = I.mem.ds(I.tp);
  // Fast path for the common scalar classes.
  if (ref[0] == tok::kVarLong || ref[0] == tok::kVarXLong || ref[0] == tok::kVarShort) {
    const uint8_t* e = VariableEntry(I.mem, Memory::load16(ref + 2));
    I.tp = uint16_t(I.tp + 2 + ref[1]);
    ValueRef dst = PushSlot(I);
    uint16_t w = Memory::load16(e + kEntryValue);
    if (ref[0] == tok::kVarShort) {
      SetSmallInt(dst, uint16_t(w & 0x7FFF), (w & 0x8000) != 0);
    } else {
      ValueRef(I.mem.para(w)).copyTo(dst.bytes());
    }
    return;
  }
  VarLocation loc = ResolveVariable(I);
  LoadLocation(I, loc);
}

void StoreValue(Interp& I, const VarLocation& loc, ValueRef v) {
  uint8_t* dst = I.mem.linear(loc.addr);
  if (loc.isShort()) {
    // The conversion raises its error before the write, so a refused value leaves the variable
    // unchanged.
    Memory::store16(dst, StoreShortValue(v));
    return;
  }
  // Without this test a longer value would run over the block or element that follows. Values are
  // not rounded to fit.
  if (v.len() > loc.capacity) Raise(ErrorCode::Overflow);
  v.copyTo(dst);
}

void AssignmentHandler(Interp& I) {
  // ResolveVariableInto needs the pointer on the class byte of the reference, so it is set back by
  // one.
  --I.tp;
  AssignStatement(I);
}

// Recognises an operator byte directly followed by "=" and consumes both. Otherwise it returns 0
// without stepping over either, and the caller reports the syntax error.
uint8_t CompoundOperator(Interp& I) {
  uint8_t t = PeekItem(I);
  if (I.mem.byte(uint16_t(I.tp + 1)) != tok::kEq ||
      !(t == tok::kOr || t == tok::kAnd || (t >= 0xD0 && t <= 0xEF)))
    return 0;
  I.tp += 2;
  return t;
}

void AssignStatement(Interp& I) {
  VarLocation loc;
  // The target is resolved before the right side and only once, so the indices of a compound
  // assignment are evaluated a single time. The address is held while the right side runs, so
  // nothing there may move array blocks.
  ResolveVariableInto(I, loc);
  AssignTo(I, loc);
}

void AssignTo(Interp& I, const VarLocation& loc) {
  uint8_t t = PeekItem(I);
  if (t == tok::kEq) {
    ++I.tp;
    EvalExpression(I);
  } else if ((t = CompoundOperator(I)) != 0) {
    // The old value is pushed first and becomes the left operand. The whole right side is
    // evaluated before the operator applies, so 2+3 enters as 5.
    LoadLocation(I, loc);
    EvalExpression(I);
    ApplyBinary(I, t);
  } else {
    Raise(ErrorCode::SyntaxError);
  }
  // The value is a view of the top slot, so it must be stored before the slot is popped.
  StoreValue(I, loc, TopValue(I));
  I.calc.Pop();
}

// ---- dim and erase ------------------------------------------------------------------

void DimensionArray(Interp& I, uint16_t entry, int d, const uint16_t* maxIndex) {
  uint8_t* e = VariableEntry(I.mem, entry);
  uint8_t cls = e[kEntryClass];
  // Missing dimensions get maximum 0, which lets the size and stride formulas treat every array as
  // three-dimensional.
  uint16_t m[3] = {0, 0, 0};
  for (int k = 0; k < d; ++k) m[k] = maxIndex[k];
  uint32_t inner = (uint32_t(m[1]) + 1) * (uint32_t(m[2]) + 1);
  // This product is the stride of the first index and is stored in one word. Maxima of 299 in the
  // second and third dimension give 300 * 300 = 90000 and are refused. Callers must keep each
  // bound below 0xFFFF, as ReadArrayBounds does, so that adding 1 stays within a word.
  if (inner > 0xFFFF) Raise(ErrorCode::IllegalArrayIndex);
  uint64_t elements = (uint64_t(m[0]) + 1) * inner;
  uint16_t elemWords = ElementWords(I, cls);
  uint64_t paragraphs = elements * elemWords / 8 + 3;
  // All tests come before the first write, so a refused dim changes neither the area nor the
  // entry.
  if (elements > 0xFFFFFFFFull || uint64_t(I.heap.arrayEnd) + paragraphs > I.heap.top)
    Raise(ErrorCode::VariableAreaFull);
  uint16_t seg = I.heap.arrayEnd;
  uint8_t* block = I.mem.para(seg);
  std::memset(block, 0, kArrayHeaderBytes);
  uint16_t strides[3] = {uint16_t(inner), uint16_t(m[2] + 1), 1};
  Memory::store16(block, uint16_t(d));
  for (int k = 0; k < 3; ++k) {
    Memory::store16(block + 4 + 4 * k, m[k]);
    Memory::store16(block + 6 + 4 * k, strides[k]);
  }
  uint8_t* elems = block + kArrayHeaderBytes;
  if (cls == tok::kVarShortArray) {
    std::memset(elems, 0, size_t(elements) * 2);
  } else {
    // A zero header alone makes an element 0, so its data words may keep old contents. Short
    // elements have no header and are cleared in full above.
    for (uint64_t i = 0; i < elements; ++i) Memory::store16(elems + i * 2 * elemWords, 0);
  }
  I.heap.arrayEnd = uint16_t(seg + paragraphs);
  Memory::store16(e + kEntryValue, seg);
}

int ReadArrayBounds(Interp& I, uint16_t* bounds) {
  int d = 0;
  for (;;) {
    WordResult w = EvalWordIndex(I);
    // A bound is the highest index, not a count. 0xFFFF is refused because the count, bound + 1,
    // would not fit a word.
    if (!w.ok || w.value == 0xFFFF) Raise(ErrorCode::IllegalArrayIndex);
    bounds[d++] = w.value;
    // After the third bound the loop ends even at a comma, which Expect then rejects, so `bounds`
    // never takes more than three entries.
    if (PeekItem(I) != tok::kComma || d == 3) break;
    ++I.tp;
  }
  Expect(I, tok::kCloseParen);
  return d;
}

void DimStatement(Interp& I) {
  if (InsideRoutine(I)) Raise(ErrorCode::CannotDo);
  for (;;) {
    const uint8_t* ref = I.mem.ds(I.tp);
    // Without the hook this form falls through to the class test below and is a syntax error.
    if (ref[0] == tok::kFuncPrefix && ref[1] == tok::fn::kEma && I.hooks.dimEma) {
      I.tp += 2;
      I.hooks.dimEma(I);
      if (PeekItem(I) != tok::kComma) break;
      ++I.tp;
      continue;
    }
    if (!tok::isArrayClass(ref[0])) Raise(ErrorCode::SyntaxError);
    uint16_t entry = Memory::load16(ref + 2);
    I.tp = uint16_t(I.tp + 2 + ref[1]);
    // An array has to be erased before it can be dimensioned again, otherwise its old block would
    // stay in the area with no entry pointing to it.
    if (Memory::load16(VariableEntry(I.mem, entry) + kEntryValue) != 0)
      Raise(ErrorCode::ArrayAlreadyDefined);
    uint16_t bounds[3];
    int d = ReadArrayBounds(I, bounds);
    DimensionArray(I, entry, d, bounds);
    if (PeekItem(I) != tok::kComma) break;
    ++I.tp;
  }
}

void EraseStatement(Interp& I) {
  if (InsideRoutine(I)) Raise(ErrorCode::CannotDo);
  for (;;) {
    const uint8_t* ref = I.mem.ds(I.tp);
    if (!tok::isArrayClass(ref[0])) Raise(ErrorCode::SyntaxError);
    uint16_t entry = Memory::load16(ref + 2);
    I.tp = uint16_t(I.tp + 2 + ref[1]);
    uint8_t* e = VariableEntry(I.mem, entry);
    uint16_t seg = Memory::load16(e + kEntryValue);
    if (seg == 0) Raise(ErrorCode::UndefinedVariable);
    // The size is not stored but worked out again, so it is right only while the element width is
    // the one used by dim; RelayoutVariables drops arrays for that reason.
    uint32_t size = ArrayBlockParagraphs(ArrayElementCount(I.mem.para(seg)),
                                         ElementWords(I, e[kEntryClass]));
    // A block that a poke moved out of the array area, or whose header it
    // changed, cannot be closed up: nothing is moved.
    if (seg < I.heap.arrayStart || uint32_t(seg) + size > I.heap.arrayEnd)
      Raise(ErrorCode::SystemError);
    Memory::store16(e + kEntryValue, 0);
    uint16_t after = uint16_t(seg + size);
    if (after < I.heap.arrayEnd) {
      // Closes the gap, which keeps the area packed so that dim can simply append at arrayEnd.
      // Addresses resolved earlier for later blocks are stale afterwards.
      std::memmove(I.mem.para(seg), I.mem.para(after), Linear(I.heap.arrayEnd) - Linear(after));
      for (uint16_t i = 0; i < I.heap.used; ++i) {
        uint8_t* o = VariableEntry(I.mem, i);
        uint16_t s = Memory::load16(o + kEntryValue);
        // Erasing 4 paragraphs at 0x2000 turns a neighbour's 0x2004 into 0x2000. The class test
        // matters because a short variable's value could look like a paragraph; arrays not
        // dimensioned hold 0 and fail s > seg.
        if (tok::isArrayClass(o[kEntryClass]) && s > seg)
          Memory::store16(o + kEntryValue, uint16_t(s - size));
      }
    }
    I.heap.arrayEnd = uint16_t(I.heap.arrayEnd - size);
    if (PeekItem(I) != tok::kComma) break;
    ++I.tp;
  }
}

}  // namespace kalmir
