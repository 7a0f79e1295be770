#include "text/lister.h"

#include <algorithm>

#include "arith/decimal.h"
#include "value/value.h"
#include "host/error.h"
#include "text/items.h"
#include "text/keywords.h"
#include "text/line_store.h"
#include "text/tokens.h"
#include "text/variable_entry.h"

namespace kalmir {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

class Lister {
 public:
  Lister(const Memory& mem, ListOptions opt, std::string& out)
      : mem_(mem), opt_(opt), out_(out), limit_(mem.linear(0) + mm::kImageSize) {}

  // The items from p up to the 0x0D; then one trailing blank goes.
  void Items(const uint8_t* p) {
    const uint8_t* prev = nullptr;
    while (p < limit_ && *p != tok::kEol) {
      const uint8_t* next = Item(p, prev);
      if (next <= p) break;
      prev = p;
      p = next;
    }
    DropBlank();
  }

  // One item; returns the position after it (p at a 0x0D or where the image ends).
  const uint8_t* Item(const uint8_t* p, const uint8_t* prev) {
    if (p >= limit_ || *p == tok::kEol) return p;
    const uint8_t b = *p;
    if (b == tok::kQuote) return String(p);
    if (b == tok::kDot) return Fraction(p);
    if (b < 0x80) {
      out_ += char(b);
      return p + 1;
    }
    if (limit_ - p < 4) return limit_;   // too close to the end of the image to be an item
    const uint8_t* next = NextItem(p);
    if (!next) Raise(ErrorCode::SyntaxError);
    if (next > limit_) return limit_;

    if (tok::isVariable(b)) {
      Variable(p, next);
    } else if (b == tok::kFuncPrefix) {
      Command(p[1], next);
    } else if (b == tok::kExtPrefix) {
      Extended(p[1], next);
    } else if (b == tok::kHex) {
      Hex(p);
    } else if (b == tok::kRem) {
      BlankBefore();
      out_ += '\'';
      out_.append(reinterpret_cast<const char*>(p + 3), size_t(next - (p + 3)));
    } else if (b <= tok::kPow) {
      Token(b, next);
    } else if (b == tok::kLabel || b == tok::kLabelBound) {
      Label(p, prev, next);
    } else {
      Number(p);
    }
    return next;
  }

 private:
  // A blank unless the text so far ends with a blank, ":", "," or "=".
  void BlankBefore() {
    if (out_.empty()) return;
    char last = out_.back();
    if (last != ' ' && last != ':' && last != ',' && last != '=') out_ += ' ';
  }
  void DropBlank() {
    if (!out_.empty() && out_.back() == ' ') out_.pop_back();
  }
  uint8_t At(const uint8_t* p, size_t k = 0) const {
    return size_t(limit_ - p) > k ? p[k] : tok::kEol;
  }

  const uint8_t* String(const uint8_t* p) {
    const uint8_t* q = p + 1;
    while (q < limit_ && *q != tok::kQuote && *q != tok::kEol) ++q;
    if (q < limit_ && *q == tok::kQuote) ++q;
    out_.append(reinterpret_cast<const char*>(p), size_t(q - p));
    return q;
  }

  // "." and the number after it: the number's first digit (the 1 kept in
  // front of the fraction digits) is shown as the ".".
  const uint8_t* Fraction(const uint8_t* p) {
    uint8_t n = At(p, 1);
    if (n != tok::kNumZero && n != tok::kNumWord && n != tok::kNumLong) {
      out_ += '.';
      return p + 1;
    }
    if (limit_ - (p + 1) < 4) return limit_;
    const uint8_t* next = NextItem(p + 1);
    if (next > limit_) return limit_;
    size_t start = out_.size();
    Number(p + 1);
    out_[start] = '.';
    return next;
  }

  void Number(const uint8_t* p) {
    char digits[DecimalCapacity(kLenMask)];
    size_t n = 0;
    if (p[0] == tok::kNumZero) {
      digits[n++] = '0';
    } else if (p[0] == tok::kNumWord) {
      n = IntegerToDecimal(p + 1, 1, digits);
    } else if (p[0] == tok::kNumLong) {
      n = IntegerToDecimal(p + 3, Memory::load16(p + 1) & kLenMask, digits);
    } else {   // 0xF4, a bound line reference: the target record's number
      uint16_t target = Memory::load16(p + 1);
      uint8_t word[2];
      Memory::store16(word, mem_.word(uint16_t(target - 3)));
      n = IntegerToDecimal(word, 1, digits);
    }
    out_.append(digits, n);
  }

  // "0x" and two lower-case digits per byte from the top, the top byte left
  // out when it is 0; a zero value is "0".
  void Hex(const uint8_t* p) {
    out_ += "0x";
    if (p[1] != tok::kNumLong) return;
    size_t words = Memory::load16(p + 2) & kLenMask;
    if (words == 0) {
      out_ += '0';
      return;
    }
    const uint8_t* data = p + 4;
    for (size_t i = 2 * words; i-- > 0;) {
      if (i == 2 * words - 1 && data[i] == 0) continue;
      out_ += kHexDigits[data[i] >> 4];
      out_ += kHexDigits[data[i] & 15];
    }
  }

  void Variable(const uint8_t* p, const uint8_t* next) {
    const uint8_t b = p[0];
    const uint8_t* name = p + 2;
    size_t len = p[1];
    if (opt_.boundNames) {
      uint16_t index = Memory::load16(p + 2);
      if (index < mm::kVariableEntries) {
        const uint8_t* entry = VariableEntry(mem_, index);
        name = entry + kEntryName;
        len = std::min<size_t>(entry[kEntryNameLength], kEntryNameBytes);
      }
    }
    if (len == 2 && name[1] == 0) len = 1;   // the padding of a one-byte name
    out_.append(reinterpret_cast<const char*>(name), len);
    if (b == tok::kVarShort || b == tok::kVarShortArray) out_ += '%';
    if (b == tok::kVarXLong || b == tok::kVarXLongArray) out_ += '#';
    uint8_t after = At(next);
    if (tok::isArrayClass(b)) {
      out_ += '(';
      if (after == tok::kEol || after == tok::kColon || after == tok::kComma ||
          after == tok::kCloseParen)
        out_ += ')';
    } else if (after == tok::kOpenParen) {
      out_ += ' ';   // keeps "a (1)" from turning into an array when typed again
    }
  }

  void Label(const uint8_t* p, const uint8_t* prev, const uint8_t* next) {
    if (!(prev && *prev == tok::kFn)) out_ += '*';
    out_.append(reinterpret_cast<const char*>(p + 2), p[1]);
    uint8_t after = At(next);
    if (after != tok::kEol && after != tok::kOpenParen && after != tok::kCloseParen &&
        after != tok::kComma)
      out_ += ':';
  }

  // Single-byte tokens 0x87..0xEF.
  void Token(uint8_t b, const uint8_t* next) {
    std::string_view sp = TokenSpelling(KeywordTableId::Statement, b);
    switch (b) {
      case tok::kColon: case tok::kSemicolon: case tok::kComma: case tok::kDotDot: case tok::kEq:
        DropBlank();
        out_ += sp;
        return;
      case tok::kMod:
        if (opt_.school) {
          BlankBefore();
          out_ += "mod ";
        } else {
          out_ += '@';
        }
        return;
      case tok::kImag: case tok::kRes: case tok::kFn:
        out_ += sp;
        return;
      default: break;
    }
    if (sp.empty()) return;   // no spelling: nothing the tokenizer makes
    if (b > tok::kEq) {       // operators
      out_ += sp;
      return;
    }
    BlankBefore();
    out_ += sp;
    switch (b) {
      case tok::kReturn: case tok::kEval: case 0xC4:
        return;
      case tok::kPrint: case tok::kLprint:
        if (!(At(next) == tok::kPlus && At(next, 1) == tok::kQuote)) out_ += ' ';
        return;
      case tok::kScreen: case tok::kLocate:
        out_ += At(next) == tok::kComma ? "  " : " ";
        return;
      default:
        out_ += ' ';
    }
  }

  // 0x80 and a token: commands get blanks, functions (and date, time) none.
  void Command(uint8_t t, const uint8_t* next) {
    std::string_view sp = TokenSpelling(KeywordTableId::Command, t);
    if (t >= tok::fn::kRound || t == tok::cmd::kDate || t == tok::cmd::kTime) {
      out_ += sp;
      return;
    }
    BlankBefore();
    out_ += sp;
    out_ += (t == tok::cmd::kConsole && At(next) == tok::kComma) ? "  " : " ";
  }

  // 0xB2 and a token: statements other than defseg get blanks.
  void Extended(uint8_t t, const uint8_t* next) {
    std::string_view sp = TokenSpelling(KeywordTableId::Extended, t);
    if (t >= 0xC0 || t == tok::ext::kDefseg) {
      out_ += sp;
      return;
    }
    BlankBefore();
    out_ += sp;
    bool wide = (t == tok::ext::kGlocate || t == tok::ext::kGcolor) && At(next) == tok::kComma;
    out_ += wide ? "  " : " ";
  }

  const Memory& mem_;
  ListOptions opt_;
  std::string& out_;
  const uint8_t* limit_;   // end of the image: no read goes past it
};

}  // namespace

void ListRecordInto(const Memory& mem, uint16_t rec, std::string& out, ListOptions opt) {
  out.clear();
  char number[8];
  uint8_t word[2];
  Memory::store16(word, mem.word(uint16_t(rec + 2)));
  size_t n = IntegerToDecimal(word, 1, number);
  out.append(5 - std::min<size_t>(n, 5), ' ');
  out.append(number, n);
  out.append(mem.byte(uint16_t(rec + 4)), ' ');
  const uint8_t* items = mem.ds(uint16_t(rec + kRecordHeaderBytes));
  if (*items == tok::kColon) out += ' ';   // the ":" takes one blank back
  Lister(mem, opt, out).Items(items);
}

std::string ListRecord(const Memory& mem, uint16_t rec, ListOptions opt) {
  std::string out;
  ListRecordInto(mem, rec, out, opt);
  return out;
}

std::string ListItems(const Memory& mem, const uint8_t* p, ListOptions opt) {
  std::string out;
  Lister(mem, opt, out).Items(p);
  return out;
}

const uint8_t* ListItem(const Memory& mem, const uint8_t* p, const uint8_t* prev, std::string& out,
                        ListOptions opt) {
  return Lister(mem, opt, out).Item(p, prev);
}

}  // namespace kalmir
