#include "funcs/packed_functions.h"

#include <algorithm>
#include <cstring>

#include "funcs/arguments.h"
#include "value/strings.h"
#include "value/variables.h"

namespace kalmir {

namespace {

uint16_t MemberCount(ValueRef list) { return list.word(1); }

// The list's header for `words` data words (count word and members).
void SetPackedLength(ValueRef list, uint16_t count, size_t words) {
  list.setWord(1, count);
  list.setHeader(uint16_t(kTypePacked | words));
}

// ---- Fields of a string ------------------------------------------------------------

size_t SkipBlanks(const uint8_t* s, size_t len, size_t i) {
  while (i < len && s[i] == ' ') ++i;
  return i;
}

// The end of the field that starts at i: the first comma or blank outside
// parentheses, or the end of the string. A ")" without its "(" does not
// unbalance what follows.
size_t FieldEnd(const uint8_t* s, size_t len, size_t i) {
  int depth = 0;
  for (; i < len; ++i) {
    uint8_t c = s[i];
    if (c == '(') {
      ++depth;
    } else if (c == ')') {
      if (depth > 0) --depth;
    } else if (depth == 0 && (c == ',' || c == ' ')) {
      break;
    }
  }
  return i;
}

// The n-th field of the string in v, with the blanks before it; the empty
// string when the string ends before it.
void StringField(ValueRef v, uint16_t n) {
  const uint8_t* s = v.data();
  size_t len = StringByteCount(v);
  size_t pos = 0;
  for (uint16_t k = 1; k < n; ++k) {
    pos = FieldEnd(s, len, SkipBlanks(s, len, pos));
    if (pos >= len) return MakeEmptyString(v);
    ++pos;  // the separator
  }
  size_t end = FieldEnd(s, len, SkipBlanks(s, len, pos));
  std::memmove(v.data(), s + pos, end - pos);
  SetStringLength(v, end - pos);
}

// ---- The assignment ------------------------------------------------------------------

// Appends `words` words from src to the list being built in r, within the
// calculation limit.
void AppendWords(ValueRef r, size_t& words, const uint8_t* src, size_t n) {
  if (words + n > kMaxWords) Raise(ErrorCode::Overflow);
  std::memmove(r.data() + 2 * words, src, 2 * n);
  words += n;
}

// r := the list `old` (or 0, an empty list) with member n replaced by x,
// members below n that do not exist added as 0.
void ReplaceMember(ValueRef r, ValueRef old, uint16_t n, ValueRef x) {
  uint16_t count = old.isZero() ? 0 : MemberCount(old);
  size_t words = 1;  // the count word
  uint16_t before = std::min<uint16_t>(count, uint16_t(n - 1));
  if (before > 0) {
    MemberSpan head = PackedMembers(old, 1, before);
    AppendWords(r, words, head.begin, size_t(head.end - head.begin) / 2);
  }
  const uint8_t zero[2] = {0, 0};
  for (uint16_t k = before; k + 1 < n; ++k) AppendWords(r, words, zero, 1);
  AppendWords(r, words, x.bytes(), x.sizeWords());
  if (n < count) {
    MemberSpan tail = PackedMembers(old, n + 1u, uint32_t(count - n));
    AppendWords(r, words, tail.begin, size_t(tail.end - tail.begin) / 2);
  }
  SetPackedLength(r, std::max(count, n), words);
}

}  // namespace

MemberSpan PackedMembers(ValueRef list, uint32_t first, uint32_t count) {
  const size_t end = list.sizeWords();
  size_t pos = 2;  // header and count word
  auto step = [&] {
    if (pos >= end) Raise(ErrorCode::IllegalParameter);
    pos += ValueRef(list.bytes() + 2 * pos).sizeWords();
    if (pos > end) Raise(ErrorCode::IllegalParameter);
  };
  for (uint32_t k = 1; k < first; ++k) step();
  size_t begin = pos;
  for (uint32_t k = 0; k < count; ++k) step();
  return {list.bytes() + 2 * begin, list.bytes() + 2 * pos};
}

void SlicePacked(ValueRef v, uint32_t first, uint32_t count) {
  uint16_t c = MemberCount(v);
  if (first - 1 > c) Raise(ErrorCode::IllegalParameter);
  uint16_t k = uint16_t(std::min<uint32_t>(count, c - (first - 1)));
  MemberSpan span = PackedMembers(v, first, k);
  size_t bytes = size_t(span.end - span.begin);
  std::memmove(v.data() + 2, span.begin, bytes);
  SetPackedLength(v, k, 1 + bytes / 2);
}

void PackFunction(Interp& I) {
  ValueRef r = PushSlot(I);
  SetPackedLength(r, 0, 1);
  if (PeekItem(I) == tok::kCloseParen) {
    ++I.tp;
    return;
  }
  for (;;) {
    EvalArgument(I);
    ValueRef m = TopValue(I);
    r = SecondValue(I);
    size_t words = r.len();
    AppendWords(r, words, m.bytes(), m.sizeWords());
    SetPackedLength(r, uint16_t(MemberCount(r) + 1), words);
    I.calc.Pop();
    if (PeekItem(I) != tok::kComma) break;
    ++I.tp;
  }
  Expect(I, tok::kCloseParen);
}

void MemberFunction(Interp& I) {
  EvalArgument(I);
  ExpectComma(I);
  WordResult n = LastWordArgument(I);
  ValueRef v = SecondValue(I);
  if (!n.ok || n.value == 0) Raise(ErrorCode::IllegalParameter);
  if (v.type() == kTypePacked) {
    if (n.value > MemberCount(v)) Raise(ErrorCode::IllegalParameter);
    MemberSpan m = PackedMembers(v, n.value, 1);
    std::memmove(v.bytes(), m.begin, size_t(m.end - m.begin));
  } else if (v.type() == kTypeString) {
    StringField(v, n.value);
  } else {
    Raise(ErrorCode::IllegalParameter);
  }
  I.calc.Pop();
}

void MemberAssignment(Interp& I) {
  if (!tok::isVariable(PeekItem(I))) Raise(ErrorCode::SyntaxError);
  VarLocation loc;
  ResolveVariableInto(I, loc);
  if (loc.isShort()) Raise(ErrorCode::IllegalParameter);
  ExpectComma(I);
  WordResult n = LastWordArgument(I);
  I.calc.Pop();
  if (!n.ok || n.value == 0) Raise(ErrorCode::IllegalParameter);
  Expect(I, tok::kEq);
  EvalExpression(I);
  // The list is read after x is evaluated: x may have changed it.
  ValueRef old(I.mem.linear(loc.addr));
  if (!old.isZero() && old.type() != kTypePacked) Raise(ErrorCode::IllegalParameter);
  ValueRef r = PushSlot(I);
  ReplaceMember(r, old, n.value, SecondValue(I));
  StoreValue(I, loc, r);
  I.calc.Pop();
  I.calc.Pop();
}

}  // namespace kalmir
