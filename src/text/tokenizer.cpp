#include "text/tokenizer.h"

#include <algorithm>
#include <cstring>

#include "host/error.h"
#include "text/chars.h"
#include "text/keywords.h"
#include "text/tokens.h"
#include "value/value.h"

namespace kalmir {

namespace {

using chars::IsBlank;
using chars::IsDigit;
using chars::IsLeadByte;
using chars::IsNameChar;

constexpr size_t kNameBytes = 16;
constexpr size_t kLabelBytes = 23;

// The source line. It ends at its first 0x0D or after n bytes, whichever
// comes first; reading past the end gives 0x0D, so no rule can run past it.
class Source {
 public:
  Source(const uint8_t* s, size_t n) : s_(s), n_(n) {
    if (const void* eol = std::memchr(s, chars::kEol, n))
      n_ = size_t(static_cast<const uint8_t*>(eol) - s);
  }
  uint8_t peek(size_t k = 0) const { return i_ + k < n_ ? s_[i_ + k] : chars::kEol; }
  void advance(size_t k = 1) { i_ = std::min(i_ + k, n_); }
  void SkipBlanks() {
    while (i_ < n_ && IsBlank(s_[i_])) ++i_;
  }
  const uint8_t* here() const { return s_ + i_; }
  const uint8_t* end() const { return s_ + n_; }

 private:
  const uint8_t* s_;
  size_t n_;
  size_t i_ = 0;
};

// The output record. Nothing is ever written past its capacity: the byte
// that would pass it raises "Line too long".
class Output {
 public:
  Output(uint8_t* buf, size_t cap) : buf_(buf), cap_(cap) {}
  uint8_t* Reserve(size_t n) {
    if (cap_ - len_ < n) Raise(ErrorCode::LineTooLong);
    uint8_t* p = buf_ + len_;
    len_ += n;
    return p;
  }
  void Put(uint8_t b) { *Reserve(1) = b; }
  void PutWord(uint16_t w) { Memory::store16(Reserve(2), w); }
  void PutSlot() { PutWord(0); }
  size_t size() const { return len_; }

 private:
  uint8_t* buf_;
  size_t cap_;
  size_t len_ = 0;
};

// An unsigned decimal literal being accumulated, radix 65536, low word first.
struct Decimal {
  uint16_t words[kMaxWords];
  size_t len = 0;

  // value = value * mul + add, mul <= 10000; more than 540 words is "Overflow".
  void MulAdd(uint32_t mul, uint32_t add) {
    uint32_t carry = add;
    for (size_t i = 0; i < len; ++i) {
      uint32_t t = uint32_t(words[i]) * mul + carry;
      words[i] = uint16_t(t);
      carry = t >> 16;
    }
    if (carry) {
      if (len == kMaxWords) Raise(ErrorCode::Overflow);
      words[len++] = uint16_t(carry);
    }
  }
};

class Tokenizer {
 public:
  Tokenizer(Source& in, Output& out) : in_(in), out_(out) {}

  // Line start: the line number (program lines), the indent byte and a label
  // definition. Returns the line number, 0 for a direct line.
  uint16_t LineHeader() {
    in_.SkipBlanks();
    if (!IsDigit(in_.peek())) return 0;
    uint16_t number = ReadLineNumber();
    out_.PutWord(number);
    uint8_t count = 0;   // one byte: wraps beyond 255 blanks
    while (in_.peek() != chars::kEol && IsBlank(in_.peek())) {
      count = uint8_t(count + (in_.peek() == '\t' ? 3 : 1));
      in_.advance();
    }
    out_.Put(std::max<uint8_t>(count, 3));
    if (in_.peek() == '*' && in_.peek(1) != '*') {
      in_.advance();
      ReadLabel();
    }
    return number;
  }

  // Items up to the end of the line, and the 0x0D.
  void Items() {
    for (;;) {
      in_.SkipBlanks();
      uint8_t c = in_.peek();
      if (c == chars::kEol) {
        out_.Put(tok::kEol);
        return;
      }
      if (c >= 0x80) {
        if (c == 0x83 && in_.peek(1) == 0xCE) {   // the double-byte Greek pi
          out_.Put(tok::kFuncPrefix);
          out_.Put(tok::fn::kPi);
          in_.advance(2);
        } else {
          ReadName();
        }
      } else if (c == '&') {
        out_.Put(tok::kAmpersand);
        in_.advance();
        in_.SkipBlanks();
        if (in_.peek() == '*') {
          in_.advance();
          ReadLabel();
        }
      } else if (c == '.') {
        Period();
      } else if (IsDigit(c)) {
        if (c == '0' && (in_.peek(1) | 0x20) == 'x') {
          in_.advance(2);
          out_.Put(tok::kHex);
          ReadHex();
        } else {
          ReadDecimal(false);
          FractionTail();
        }
      } else if (KeywordHit hit; LookupKeyword(in_.here(), in_.end(), hit)) {
        in_.advance(hit.length);
        EmitKeyword(hit);
      } else if (chars::IsAsciiLetter(c)) {
        ReadName();
      } else {
        in_.advance();
        if (c == tok::kQuote) {
          ReadString();
        } else if (c == '_') {   // the polynomial indeterminate, always "_X"
          out_.Put('_');
          out_.Put('X');
          if ((in_.peek() | 0x20) == 'x') in_.advance();
        } else {
          out_.Put(c);
        }
      }
    }
  }

 private:
  // Decimal digits accumulated in 16 bits: 1..65535, else "Illegal Line number".
  uint16_t ReadLineNumber() {
    uint32_t v = 0;
    while (IsDigit(in_.peek())) {
      v = v * 10 + (in_.peek() - '0');
      if (v > 0xFFFF) Raise(ErrorCode::IllegalLineNumber);
      in_.advance();
    }
    if (v == 0) Raise(ErrorCode::IllegalLineNumber);
    return uint16_t(v);
  }

  // "." starts the operator "..", a fraction with integer part 0, or stands
  // for `fn`.
  void Period() {
    if (in_.peek(1) == '.') {
      out_.Put(tok::kDotDot);
      in_.advance(2);
    } else if (IsDigit(in_.peek(1))) {
      out_.Put(tok::kNumZero);
      FractionTail();
    } else {
      out_.Put(tok::kFn);
      in_.advance();
      AfterFn();
    }
  }

  // Digits into a number item (0xF0, 0xF1 w, or 0xF2 and the integer Value).
  // A fraction part is read with a digit 1 in front, which keeps its leading
  // zeros.
  void ReadDecimal(bool fraction) {
    Decimal d;
    if (fraction) d.MulAdd(1, 1);
    while (IsDigit(in_.peek())) {
      uint32_t chunk = 0, mul = 1;
      for (int k = 0; k < 4 && IsDigit(in_.peek()); ++k) {
        chunk = chunk * 10 + (in_.peek() - '0');
        mul *= 10;
        in_.advance();
      }
      d.MulAdd(mul, chunk);
    }
    if (d.len == 0) {
      out_.Put(tok::kNumZero);
    } else if (d.len == 1) {
      out_.Put(tok::kNumWord);
      out_.PutWord(d.words[0]);
    } else {
      out_.Put(tok::kNumLong);
      out_.PutWord(uint16_t(d.len));
      uint8_t* p = out_.Reserve(2 * d.len);
      for (size_t i = 0; i < d.len; ++i) Memory::store16(p + 2 * i, d.words[i]);
    }
  }

  // After a number: each single "." (not "..") adds "." and a fraction part.
  void FractionTail() {
    while (in_.peek() == '.' && in_.peek(1) != '.') {
      out_.Put(tok::kDot);
      in_.advance();
      in_.SkipBlanks();
      ReadDecimal(true);
    }
  }

  // Hexadecimal digits after "0x": always 0xF2 and a Value, header 0 when
  // there are no digits other than zeros.
  void ReadHex() {
    while (in_.peek() == '0') in_.advance();
    const uint8_t* first = in_.here();
    while (HexDigit(in_.peek()) >= 0) in_.advance();
    size_t digits = size_t(in_.here() - first);
    size_t words = (digits + 3) / 4;
    if (words > kMaxWords) Raise(ErrorCode::Overflow);
    out_.Put(tok::kNumLong);
    out_.PutWord(uint16_t(words));
    uint8_t* p = out_.Reserve(2 * words);
    for (size_t w = 0; w < words; ++w) {
      uint16_t v = 0;
      for (size_t k = 0; k < 4; ++k) {
        size_t back = 4 * w + k + 1;   // digit position from the right, 1-based
        if (back > digits) break;
        v = uint16_t(v | (HexDigit(first[digits - back]) << (4 * k)));
      }
      Memory::store16(p + 2 * w, v);
    }
  }

  static int HexDigit(uint8_t c) {
    if (IsDigit(c)) return c - '0';
    uint8_t l = uint8_t(c | 0x20);
    return (l >= 'a' && l <= 'f') ? l - 'a' + 10 : -1;
  }

  // Name characters from the current one on, first letter in upper case. A
  // double-byte character is taken whole or not at all; characters beyond
  // `cap` bytes are read and dropped. Returns the bytes stored.
  size_t ReadNameChars(uint8_t* name, size_t cap) {
    size_t n = 0;
    bool full = false;
    bool first = true;
    do {
      uint8_t c = in_.peek();
      in_.advance();
      if (first) c = chars::ToUpper(c);
      first = false;
      uint8_t second = 0;
      // A lead byte takes the next byte with it, whatever it is, except the
      // end of the line.
      bool pair = IsLeadByte(c) && in_.peek() != chars::kEol;
      if (pair) {
        second = in_.peek();
        in_.advance();
      }
      size_t need = pair ? 2 : 1;
      if (full || n + need > cap) {
        full = true;
        continue;
      }
      name[n++] = c;
      if (pair) name[n++] = second;
    } while (IsNameChar(in_.peek()));
    return n;
  }

  // A variable reference: class byte by the suffix ("%", "#" or none) and an
  // opening parenthesis (with an empty pair "()" taken whole), then the name.
  void ReadName() {
    uint8_t name[kNameBytes];
    size_t n = ReadNameChars(name, kNameBytes);
    uint8_t cls = 2;
    if (in_.peek() == '%') {
      cls = 0;
      in_.advance();
    } else if (in_.peek() == '#') {
      cls = 4;
      in_.advance();
    }
    if (in_.peek() == '(') {
      ++cls;
      in_.advance();
      if (in_.peek() == ')') in_.advance();
    }
    out_.Put(uint8_t(tok::kVarShort + cls));
    out_.Put(uint8_t(std::max<size_t>(n, 2)));
    for (size_t i = 0; i < n; ++i) out_.Put(name[i]);
    if (n == 1) out_.Put(0x00);
  }

  // A label (definition or reference) after its asterisk or `fn`: "_" when
  // no name character follows; a colon right after the name is absorbed.
  void ReadLabel() {
    uint8_t name[kLabelBytes];
    size_t n = 1;
    name[0] = '_';
    if (IsNameChar(in_.peek())) n = ReadNameChars(name, kLabelBytes);
    if (in_.peek() == ':') in_.advance();
    out_.Put(tok::kLabel);
    out_.Put(uint8_t(n));
    for (size_t i = 0; i < n; ++i) out_.Put(name[i]);
    out_.PutSlot();
  }

  // A string literal after its opening quote: bytes as typed (0x00 as a
  // blank); a literal the line ends in is closed there.
  void ReadString() {
    out_.Put(tok::kQuote);
    for (;;) {
      uint8_t c = in_.peek();
      if (c == chars::kEol) break;
      in_.advance();
      if (c == tok::kQuote) break;
      out_.Put(c == 0 ? ' ' : c);
    }
    out_.Put(tok::kQuote);
  }

  // After goto, gosub, restore, then, else and the listing commands: a label
  // reference or a line number, if one follows.
  void Target() {
    in_.SkipBlanks();
    if (in_.peek() == '*') {
      in_.advance();
      ReadLabel();
    } else if (IsDigit(in_.peek())) {
      out_.Put(tok::kNumWord);
      out_.PutWord(ReadLineNumber());
    }
  }

  // After `fn` (or the period standing for it): the routine's label.
  void AfterFn() {
    in_.SkipBlanks();
    if (in_.peek() == '*') {
      in_.advance();
      ReadLabel();
    } else if (in_.peek() != '=') {
      ReadLabel();
    }
  }

  void EmitKeyword(const KeywordHit& hit) {
    if (hit.prefix) {
      out_.Put(hit.prefix);
      out_.Put(hit.token);
      if (hit.prefix != tok::kFuncPrefix) return;
      switch (hit.token) {
        case tok::cmd::kList: case tok::cmd::kLlist: case tok::cmd::kEdit:
        case tok::cmd::kXref: case tok::cmd::kLxref: case tok::cmd::kVchg:
          Target();
          break;
        case tok::fn::kAndList: case tok::fn::kOrList:
          out_.PutSlot();
          break;
        default: break;
      }
      return;
    }
    out_.Put(hit.token);
    switch (hit.token) {
      case tok::kGoto: case tok::kGosub: case tok::kRestore: case tok::kThen:
        Target();
        break;
      case tok::kElse:
        out_.PutSlot();
        Target();
        break;
      case tok::kIf: case tok::kWhile: case tok::kWend: case tok::kRepeat: case tok::kUntil:
      case tok::kJump: case tok::kLoop: case tok::kEndloop:
        out_.PutSlot();
        break;
      case tok::kElseif:
        out_.PutSlot();
        out_.Put(tok::kElseifIf);
        out_.PutSlot();
        break;
      case tok::kRem:
        out_.PutSlot();
        for (uint8_t c; (c = in_.peek()) != chars::kEol; in_.advance()) out_.Put(c == 0 ? ' ' : c);
        break;
      case tok::kFn:
        AfterFn();
        break;
      case tok::kHex:
        ReadHex();
        break;
      default: break;
    }
  }

  Source& in_;
  Output& out_;
};

}  // namespace

TokenizedLine TokenizeLine(Memory& mem, const uint8_t* text, size_t n, uint16_t dst,
                           uint16_t capacity) {
  Source in(text, n);
  size_t room = std::min<size_t>(capacity, 0x10000 - size_t(dst));
  Output out(mem.ds(dst), room);
  Tokenizer t(in, out);
  out.PutWord(0);   // the link, set when the line is stored
  TokenizedLine r;
  r.lineNumber = t.LineHeader();
  r.direct = r.lineNumber == 0;
  t.Items();
  r.length = uint16_t(out.size());
  return r;
}

size_t TokenizeItems(const uint8_t* text, size_t n, uint8_t* out, size_t capacity) {
  Source in(text, n);
  Output o(out, capacity);
  Tokenizer(in, o).Items();
  return o.size();
}

}  // namespace kalmir
