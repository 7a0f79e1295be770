#include "funcs/text_functions.h"

#include <string>

#include "exec/control_flow.h"
#include "funcs/arguments.h"
#include "funcs/packed_functions.h"
#include "funcs/poly_functions.h"
#include "funcs/string_builder.h"
#include "text/lister.h"
#include "value/print_text.h"

namespace kalmir {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
// hex( shows at most this many bytes (two digits each).
constexpr size_t kMaxHexBytes = kMaxStringBytes / 2;

// Four digits, the most significant first.
void PutHexWord(StringBuilder& out, uint16_t w) {
  for (int shift = 12; shift >= 0; shift -= 4) out.PutByte(kHexDigits[(w >> shift) & 15]);
}

size_t RequireString(ValueRef v) {
  if (v.type() != kTypeString) Raise(ErrorCode::IllegalParameter);
  return StringByteCount(v);
}

// ---- str( -------------------------------------------------------------------------------

// A value's text as str( gives it: numbers as print writes them but without
// the trailing blank, strings as they are, packed lists as "(", the members
// by these rules joined by ",", ")"; polynomials keep both blanks of their
// text form.
void WriteStrText(ValueRef v, const Precision& prec, StringBuilder& out) {
  switch (v.type()) {
    case kTypePacked: {
      uint16_t count = v.word(1);
      MemberSpan members = PackedMembers(v, 1, count);
      out.PutByte('(');
      ValueRef m(members.begin);
      for (uint16_t k = 0; k < count; ++k, m = m.next()) {
        if (k > 0) out.PutByte(',');
        WriteStrText(m, prec, out);
      }
      out.PutByte(')');
      return;
    }
    case kTypePoly:
    case kTypeModPoly:
      return WriteValueText(v, prec, TextStyle{}, out);
    default: {
      TextStyle style;
      style.trail = 0;
      return WriteValueText(v, prec, style, out);
    }
  }
}

// ---- decode( -----------------------------------------------------------------------------

bool IsNumberItem(uint8_t b) {
  return b == tok::kNumZero || b == tok::kNumWord || b == tok::kNumLong;
}

// One item's own text by the lister's rule for it: the layout blanks the
// lister puts after a keyword are not part of it (a string literal and a
// comment keep all their bytes).
const uint8_t* ItemText(const Interp& I, const uint8_t* p, const uint8_t* prev,
                        ListOptions opt, std::string& text) {
  text.clear();
  const uint8_t* next = ListItem(I.mem, p, prev, text, opt);
  if (*p >= 0x80 && *p != tok::kRem)
    while (!text.empty() && text.back() == ' ') text.pop_back();
  return next;
}

// The token form of the text in s, as encode( gives it: a text whose token
// form would pass the longest string is "Overflow", as every string result.
void Encode(Interp& I, ValueRef s) {
  try {
    EncodeString(I, s);
  } catch (const BasicError& e) {
    if (e.code == ErrorCode::LineTooLong) Raise(ErrorCode::Overflow);
    throw;
  }
}

}  // namespace

void StrFunction(Interp& I) {
  EvalLastArgument(I);
  ValueRef v = TopValue(I);
  StringBuilder text;
  WriteStrText(v, I.prec, text);
  text.StoreIn(v);
}

void ValFunction(Interp& I) {
  EvalArgument(I);
  if (PeekItem(I) == tok::kComma) {  // val(P, x): a polynomial at a value
    ++I.tp;
    EvalLastArgument(I);
    PolyValueAt(I, SecondValue(I), TopValue(I));
    return DropArguments(I, 2);
  }
  Expect(I, tok::kCloseParen);
  ValueRef s = TopValue(I);
  RequireString(s);
  Encode(I, s);
  size_t n = StringByteCount(s);
  if (n <= 2) return SetZero(s);
  // A zero byte ends the expression; a line end after it stops any scan
  // that runs on (a string literal without its closing quote).
  s.data()[n] = 0;
  s.data()[n + 1] = tok::kEol;
  const uint16_t resume = I.tp;
  I.tp = uint16_t(I.calc.top + 3);  // the string's second byte
  try {
    EvalExpression(I);
  } catch (const BasicError&) {
    // An error in the text is reported where val( stands, unless it came
    // from a routine the text called.
    if (!InProgramText(I, I.tp)) I.tp = resume;
    throw;
  }
  I.tp = resume;
  TopValue(I).copyTo(SecondValue(I).bytes());
  I.calc.Pop();
}

void EncodeFunction(Interp& I) {
  EvalLastArgument(I);
  ValueRef s = TopValue(I);
  RequireString(s);
  Encode(I, s);
}

void DecodeFunction(Interp& I) {
  EvalLastArgument(I);
  ValueRef s = TopValue(I);
  size_t n = RequireString(s);
  if (n == 0 || s.data()[0] != 0) Raise(ErrorCode::IllegalParameter);
  s.data()[n] = tok::kEol;  // the items end with the string at the latest
  ListOptions opt;
  opt.school = I.prec.school;
  opt.boundNames = true;    // encode( bound the names
  StringBuilder out;
  std::string text;
  const uint8_t* end = s.data() + n;
  const uint8_t* prev = nullptr;
  for (const uint8_t* p = s.data() + 1; p < end && *p != tok::kEol;) {
    const uint8_t* next = ItemText(I, p, prev, opt, text);
    if (next <= p) break;
    out.Write(text.data(), text.size());
    // A decimal fraction is a number and a "." item: they stay together.
    bool fraction = IsNumberItem(*p) && next < end && *next == tok::kDot;
    if (!fraction) out.PutByte(' ');
    prev = p;
    p = next;
  }
  if (out.back() == ' ') out.DropLast();
  out.StoreIn(s);
}

void HexFunction(Interp& I) {
  EvalLastArgument(I);
  ValueRef v = TopValue(I);
  StringBuilder text;
  if (v.isZero()) {
    text.Write("00", 2);
  } else if (v.isPlain()) {
    if (2u * v.len() > kMaxHexBytes) Raise(ErrorCode::Overflow);
    for (size_t k = v.len(); k >= 1; --k) PutHexWord(text, v.word(k));
  } else if (v.type() == kTypeString) {
    size_t n = StringByteCount(v);
    if (n > kMaxHexBytes) Raise(ErrorCode::Overflow);
    for (size_t k = 0; k < n; ++k) {
      text.PutByte(kHexDigits[v.data()[k] >> 4]);
      text.PutByte(kHexDigits[v.data()[k] & 15]);
    }
  } else {
    Raise(ErrorCode::IllegalParameter);
  }
  text.StoreIn(v);
}

void AttribFunction(Interp& I) {
  EvalLastArgument(I);
  ValueRef v = TopValue(I);
  uint16_t h = v.header();
  StringBuilder text;
  if (h == 0) text.Write("00", 2);
  else PutHexWord(text, h);
  text.StoreIn(v);
}

}  // namespace kalmir
