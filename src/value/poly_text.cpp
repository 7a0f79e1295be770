/*
 * Builds polynomial text in a fixed buffer, walking the coefficients from the highest degree down
 * and skipping zeros. Ordinary polynomials have each coefficient rendered by WriteValueText into a
 * scratch buffer, then copied without its sign; modular ones print plain residues. WritePolyText
 * passes text on only after PolyText has completed it.
 */
#include "value/poly_text.h"

#include <cstring>

#include "arith/poly_layout.h"
#include "host/error.h"

namespace kalmir {

namespace {

// A text of at most 1080 bytes; one byte more is "Overflow".
class BoundedText final : public TextSink {
 public:
  explicit BoundedText(char* buf) : buf_(buf) {}
  void Write(const char* s, size_t n) override {
    // Since n_ never exceeds the limit, this subtraction cannot wrap, whereas n_ + n might.
    if (n > kMaxStringBytes - n_) Raise(ErrorCode::Overflow);
    std::memcpy(buf_ + n_, s, n);
    n_ += n;
  }
  const char* data() const { return buf_; }
  size_t size() const { return n_; }

 private:
  char* buf_;
  size_t n_ = 0;
};

void WriteDecimal(unsigned d, TextSink& out) {
  char buf[10];
  // Digits fill the buffer from its end; the do-while makes 0 give "0".
  int n = 0;
  do {
    buf[9 - n++] = char('0' + d % 10);
    d /= 10;
  } while (d != 0);
  out.Write(buf + 10 - n, size_t(n));
}

// "X" and "^d" from degree 2 up.
void WriteVariable(size_t d, TextSink& out) {
  if (d == 0) return;
  out.Put('X');
  if (d < 2) return;
  out.Put('^');
  WriteDecimal(unsigned(d), out);
}

// A rational carries its sign in the numerator. A complex coefficient counts as non-negative, so
// its own signs stay inside the parentheses.
bool IsNegative(ValueRef c) {
  if (c.type() == kTypeRational) return ValueRef(c.data()).negative();
  return c.type() != kTypeComplex && c.negative();
}

// The sign is masked off, so -1 matches too: -1 at degree 2 gives "-X^2".
bool IsIntegerOne(ValueRef c) { return (c.header() & ~kSignBit) == 1 && c.word(1) == 1; }

void NumberTerms(ValueRef v, const Precision& prec, TextSink& out) {
  poly::Coefficients coefficients(v);
  const TextStyle bare{0, 0, nullptr};
  bool first = true;
  for (size_t d = coefficients.size(); d-- > 0;) {
    ValueRef c = coefficients[d];
    if (c.isZero()) continue;
    bool negative = IsNegative(c);
    if (first) {
      if (negative) out.Put('-');
    } else {
      out.Write(negative ? " - " : " + ", 3);
    }
    first = false;
    if (!IsIntegerOne(c) || d == 0) {
      char buf[kMaxStringBytes];
      BoundedText number(buf);
      WriteValueText(c, prec, bare, number);
      // With no lead character in `bare`, a negative number starts with its "-": -3//2 at degree 1
      // becomes "-(3//2)*X".
      size_t skip = negative ? 1 : 0;  // the "-" the sign above stands for
      bool parenthesised = !c.isInteger() && d > 0;
      if (parenthesised) out.Put('(');
      out.Write(number.data() + skip, number.size() - skip);
      if (parenthesised) out.Put(')');
      if (d > 0) out.Put('*');
    }
    WriteVariable(d, out);
  }
  if (first) out.Put('0');
}

void ModularTerms(ValueRef v, TextSink& out) {
  // The first data word is no coefficient: length 4 gives n = 3, degrees 0 to 2 in words 2 to 4.
  size_t n = v.len() > 0 ? v.len() - 1 : 0;
  if (n > poly::kMaxCoefficients) Raise(ErrorCode::Overflow);
  bool first = true;
  for (size_t d = n; d-- > 0;) {
    uint16_t c = v.word(2 + d);
    if (c == 0) continue;
    if (!first) out.Write(" + ", 3);
    first = false;
    if (c != 1 || d == 0) {
      WriteDecimal(c, out);
      if (d > 0) out.Put('*');
    }
    WriteVariable(d, out);
  }
  if (first) out.Put('0');
}

}  // namespace

size_t PolyText(ValueRef v, const Precision& prec, const TextStyle& style, char* out) {
  BoundedText text(out);
  if (style.lead != 0) text.Put(style.lead);
  if (v.type() == kTypeModPoly) ModularTerms(v, text);
  else NumberTerms(v, prec, text);
  if (!style.format && style.trail != 0) text.Put(style.trail);
  return text.size();
}

void WritePolyText(ValueRef v, const Precision& prec, const TextStyle& style, TextSink& out) {
  char buf[kMaxStringBytes];
  out.Write(buf, PolyText(v, prec, style, buf));
}

}  // namespace kalmir
