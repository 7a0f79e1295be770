#include "value/print_text.h"

#include "host/error.h"
#include "value/number_text.h"
#include "value/poly_text.h"
#include "value/strings.h"

namespace kalmir {

namespace {

[[gnu::noinline]] void WriteFormatted(const char* text, size_t n, const UsingFormat& f,
                                      TextSink& out) {
  char formatted[kUsingTextCapacity];
  out.Write(formatted, FormatUsing(text, n, f, formatted));
}

// A plain number with `sign` before it when it is not negative (0: none),
// formatted when a `using(` format is in force.
void WritePlain(ValueRef v, const Precision& prec, char sign, const TextStyle& style,
                TextSink& out) {
  char text[kNumberTextCapacity];
  size_t n = PlainNumberText(v, prec, sign, text);
  if (style.format) WriteFormatted(text, n, *style.format, out);
  else out.Write(text, n);
}

void WriteTrail(const TextStyle& style, TextSink& out) {
  if (!style.format && style.trail != 0) out.Put(style.trail);
}

// Numerator with its sign character, "//", and the denominator: its digits
// alone, or under `using(` formatted with a blank as its sign character.
void WriteRational(ValueRef v, const Precision& prec, const TextStyle& style, TextSink& out) {
  ValueRef num(v.data());
  ValueRef den = num.next();
  WritePlain(num, prec, style.lead, style, out);
  out.Write("//", 2);
  WritePlain(den, prec, style.format ? ' ' : 0, style, out);
  WriteTrail(style, out);
}

bool IsIntegerOne(ValueRef v) { return (v.header() & ~kSignBit) == 1 && v.word(1) == 1; }

// The real part, then the imaginary part with "+" or "-" as its sign
// character (its digit omitted when it is the integer 1 or -1), then "#i".
void WriteComplex(ValueRef v, const Precision& prec, const TextStyle& style, TextSink& out) {
  ValueRef re(v.data());
  ValueRef im = re.next();
  WritePlain(re, prec, style.lead, style, out);
  if (IsIntegerOne(im)) out.Put(im.negative() ? '-' : '+');
  else WritePlain(im, prec, '+', style, out);
  out.Write("#i", 2);
  WriteTrail(style, out);
}

void WritePacked(ValueRef v, const Precision& prec, const TextStyle& style, TextSink& out) {
  uint16_t count = v.word(1);
  ValueRef member(v.data() + 2);
  out.Put('(');
  for (uint16_t i = 0; i < count; ++i) {
    if (i > 0) out.Put(',');
    WriteValueText(member, prec, style, out);
    member = member.next();
  }
  out.Put(')');
}

}  // namespace

void WriteValueText(ValueRef v, const Precision& prec, const TextStyle& style, TextSink& out) {
  switch (v.type()) {
    case kTypeInteger:
    case kTypeReal:
      WritePlain(v, prec, style.lead, style, out);
      return WriteTrail(style, out);
    case kTypeRational:
      return WriteRational(v, prec, style, out);
    case kTypeComplex:
      return WriteComplex(v, prec, style, out);
    case kTypeString:
      return out.Write(reinterpret_cast<const char*>(v.data()), StringByteCount(v));
    case kTypePacked:
      return WritePacked(v, prec, style, out);
    case kTypePoly:
    case kTypeModPoly:
      return WritePolyText(v, prec, style, out);
    default:
      Raise(ErrorCode::IllegalParameter);
  }
}

}  // namespace kalmir
