#include "funcs/string_functions.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "arith/poly.h"
#include "funcs/arguments.h"
#include "funcs/packed_functions.h"
#include "text/chars.h"
#include "value/strings.h"
#include "value/variables.h"

namespace kalmir {

namespace {

// The count that "*" stands for in mid(: more than any string holds.
constexpr uint32_t kRestOfString = 1088;

size_t RequireString(ValueRef v) {
  if (v.type() != kTypeString) Raise(ErrorCode::IllegalParameter);
  return StringByteCount(v);
}

void RequireStringOrPacked(ValueRef v) {
  if (v.type() != kTypeString && v.type() != kTypePacked) Raise(ErrorCode::IllegalParameter);
}

// The string in v becomes its `count` bytes from byte `start` (0-based, both
// within the string).
void KeepBytes(ValueRef v, size_t start, size_t count) {
  std::memmove(v.data(), v.data() + start, count);
  SetStringLength(v, count);
}

// The optional count after the first argument of left( and right(: ")" alone
// means 1; the closing ")" is required.
uint32_t OptionalCount(Interp& I) {
  if (PeekItem(I) == tok::kComma) {
    ++I.tp;
    uint32_t n = RequireWord(WordArgument(I));
    Expect(I, tok::kCloseParen);
    return n;
  }
  Expect(I, tok::kCloseParen);
  return 1;
}

// The position and count of mid( (as function and as assignment), after the
// first argument: ", i" and then ")" (count 1), ", n )" or ", * )".
struct MidRange {
  uint32_t first;
  uint32_t count;
};
MidRange ReadMidRange(Interp& I) {
  ExpectComma(I);
  MidRange r;
  r.first = RequireWord(WordArgument(I));
  if (r.first == 0) Raise(ErrorCode::IllegalParameter);
  r.count = 1;
  if (PeekItem(I) == tok::kComma) {
    ++I.tp;
    if (PeekItem(I) == tok::kMul) {
      ++I.tp;
      r.count = kRestOfString;
    } else {
      r.count = RequireWord(WordArgument(I));
    }
  }
  Expect(I, tok::kCloseParen);
  return r;
}

// The substring or sub-list of v from position `first` (1-based), at most
// `count` bytes or members.
void Slice(ValueRef v, uint32_t first, uint32_t count) {
  if (v.type() == kTypePacked) return SlicePacked(v, first, count);
  size_t len = StringByteCount(v);
  if (first > len) return MakeEmptyString(v);
  KeepBytes(v, first - 1, std::min<size_t>(count, len - (first - 1)));
}

// ---- instr( and instr2( -----------------------------------------------------------------

struct SearchArgs {
  ValueRef s, t;
  size_t start;   // 0-based position the search starts at
  int slots;      // argument slots read
};

// [i,] s, t: a first argument that is a non-negative integer is the start
// position (0 counts as 1); t may not be empty.
SearchArgs ReadSearchArgs(Interp& I) {
  SearchArgs a{};
  EvalArgument(I);
  ExpectComma(I);
  ValueRef first = TopValue(I);
  a.start = 0;
  a.slots = 2;
  if (first.isInteger() && !first.negative()) {
    // A start of more than one word lies beyond every string.
    if (first.len() > 1) a.start = kRestOfString;
    else if (!first.isZero()) a.start = first.word(1) - 1u;
    EvalArgument(I);
    ExpectComma(I);
    a.slots = 3;
  }
  EvalLastArgument(I);
  a.t = TopValue(I);
  a.s = SecondValue(I);
  if (RequireString(a.t) == 0) Raise(ErrorCode::IllegalParameter);
  RequireString(a.s);
  return a;
}

// The 1-based position of the first t[0..lt) in s[0..ls) at or after
// `start` (0: none); 1 <= lt <= ls - start. The candidates are the places
// of t's first byte, found by memchr.
size_t FindBytes(const uint8_t* s, size_t ls, size_t start, const uint8_t* t, size_t lt) {
  const uint8_t* p = s + start;
  const uint8_t* last = s + (ls - lt);  // the last place a match can start
  while (p <= last) {
    p = static_cast<const uint8_t*>(std::memchr(p, t[0], size_t(last - p) + 1));
    if (!p) return 0;
    if (std::memcmp(p + 1, t + 1, lt - 1) == 0) return size_t(p - s) + 1;
    ++p;
  }
  return 0;
}

// Writes the 1-based position (0: none) over the first argument's slot.
void FinishSearch(Interp& I, const SearchArgs& a, size_t position) {
  ValueRef result(I.mem.ds(I.calc.above(a.slots - 1)));
  SetSmallInt(result, uint16_t(position));
  DropArguments(I, a.slots);
}

// ---- Case and blanks -----------------------------------------------------------------------

// Adds `delta` to every byte in [lo, hi], stepping over both bytes of each
// double-byte character.
void MapAsciiRange(ValueRef v, uint8_t lo, uint8_t hi, int delta) {
  uint8_t* s = v.data();
  size_t len = StringByteCount(v);
  for (size_t i = 0; i < len; ++i) {
    if (chars::IsLeadByte(s[i])) {
      ++i;
    } else if (s[i] >= lo && s[i] <= hi) {
      s[i] = uint8_t(s[i] + delta);
    }
  }
}

ValueRef StringArgument(Interp& I) {
  EvalLastArgument(I);
  ValueRef v = TopValue(I);
  RequireString(v);
  return v;
}

}  // namespace

void LeftPartFunction(Interp& I) {
  EvalArgument(I);
  ValueRef v = TopValue(I);
  RequireStringOrPacked(v);
  Slice(v, 1, OptionalCount(I));
}

void RightPartFunction(Interp& I) {
  EvalArgument(I);
  ValueRef v = TopValue(I);
  RequireStringOrPacked(v);
  uint32_t n = OptionalCount(I);
  uint32_t size = v.type() == kTypePacked ? v.word(1) : uint32_t(StringByteCount(v));
  Slice(v, size - std::min(n, size) + 1, n);
}

void MidPartFunction(Interp& I) {
  EvalArgument(I);
  ValueRef v = TopValue(I);
  RequireStringOrPacked(v);
  MidRange r = ReadMidRange(I);
  Slice(v, r.first, r.count);
}

void MidAssignment(Interp& I) {
  if (!tok::isVariable(PeekItem(I))) Raise(ErrorCode::SyntaxError);
  VarLocation loc;
  ResolveVariableInto(I, loc);
  if (loc.isShort()) Raise(ErrorCode::IllegalParameter);
  MidRange r = ReadMidRange(I);
  Expect(I, tok::kEq);
  EvalExpression(I);
  ValueRef s = TopValue(I);
  ValueRef v(I.mem.linear(loc.addr));
  size_t len = RequireString(v), given = RequireString(s);
  if (r.first <= len) {
    size_t n = std::min<size_t>({r.count, given, len - (r.first - 1)});
    std::memmove(v.data() + (r.first - 1), s.data(), n);
  }
  I.calc.Pop();
}

void LenFunction(Interp& I) {
  ArgumentView arg = ViewLastArgument(I);
  ValueRef v = arg.value;
  uint16_t n;
  switch (v.type()) {
    case kTypeInteger:
      n = v.isZero() ? 0 : uint16_t(16 * (v.len() - 1) + std::bit_width(v.word(v.len())));
      break;
    case kTypeString:
      n = uint16_t(StringByteCount(v));
      break;
    case kTypePacked:
      n = v.word(1);
      break;
    case kTypePoly:
    case kTypeModPoly:
      n = PolyCoefficientCount(v);
      break;
    default:
      Raise(ErrorCode::IllegalParameter);
  }
  SetSmallInt(arg.slot, n);
}

void InstrFunction(Interp& I) {
  SearchArgs a = ReadSearchArgs(I);
  size_t ls = StringByteCount(a.s), lt = StringByteCount(a.t);
  size_t found = 0;
  if (a.start < ls && lt <= ls - a.start) found = FindBytes(a.s.data(), ls, a.start, a.t.data(), lt);
  FinishSearch(I, a, found);
}

void Instr2Function(Interp& I) {
  SearchArgs a = ReadSearchArgs(I);
  size_t ls = StringByteCount(a.s), lt = StringByteCount(a.t);
  bool in[256] = {};
  for (size_t k = 0; k < lt; ++k) in[a.t.data()[k]] = true;
  size_t found = 0;
  for (size_t k = a.start; k < ls; ++k) {
    if (in[a.s.data()[k]]) {
      found = k + 1;
      break;
    }
  }
  FinishSearch(I, a, found);
}

void ChrFunction(Interp& I) {
  EvalLastArgument(I);
  ValueRef v = TopValue(I);
  RequireInteger(v);
  if (v.isZero()) {
    const uint8_t zero = 0;
    return MakeString(v, &zero, 1);
  }
  // The magnitude's words are the bytes, low byte first; a zero high byte
  // of the top word is not part of the string.
  size_t n = 2 * size_t(v.len()) - ((v.word(v.len()) >> 8) == 0 ? 1 : 0);
  v.setHeader(StringHeader(n));
}

void AscFunction(Interp& I) {
  ValueRef v = StringArgument(I);
  v.setHeader(v.len());  // the words as the magnitude (the pad byte is 0)
  Normalize(v);
}

void SpcFunction(Interp& I) {
  WordResult w = LastWordArgument(I);
  if (!w.ok || w.value > kMaxStringBytes) Raise(ErrorCode::IllegalParameter);
  ValueRef v = TopValue(I);
  std::memset(v.data(), ' ', w.value);
  SetStringLength(v, w.value);
}

void UpperFunction(Interp& I) { MapAsciiRange(StringArgument(I), 'a', 'z', -0x20); }
void LowerFunction(Interp& I) { MapAsciiRange(StringArgument(I), 'A', 'Z', 0x20); }

void CutspcFunction(Interp& I) {
  ValueRef v = StringArgument(I);
  uint8_t* s = v.data();
  uint8_t* end = std::remove(s, s + StringByteCount(v), uint8_t(' '));
  SetStringLength(v, size_t(end - s));
}

void CutlspcFunction(Interp& I) {
  ValueRef v = StringArgument(I);
  size_t len = StringByteCount(v), k = 0;
  while (k < len && v.data()[k] == ' ') ++k;
  KeepBytes(v, k, len - k);
}

void TypeFunction(Interp& I) {
  EvalLastArgument(I);
  ValueRef v = TopValue(I);
  int t = TypeNumber(v);
  SetSmallInt(v, uint16_t(t == 0 ? 255 : t));
}

}  // namespace kalmir
