// The text form of every value type, as `print` writes it and as `str(`
// returns it: numbers with their sign and trailing characters, rationals,
// complex numbers, strings, packed lists and polynomials. The text
// goes to a TextSink a piece at a time, so a value of any size is written
// without a buffer for the whole of it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "arith/precision.h"
#include "value/using_format.h"
#include "value/value.h"

namespace kalmir {

class TextSink {
 public:
  virtual ~TextSink() = default;
  virtual void Write(const char* s, size_t n) = 0;
  void Put(char c) { Write(&c, 1); }
};

struct TextStyle {
  char lead = ' ';                   // sign character of a non-negative number; 0: none
  char trail = ' ';                  // written after a number; 0: none
  const UsingFormat* format = nullptr;  // `using(` in force: numbers are formatted, no trail
};

// Writes the text form of v (polynomials: poly_text.h).
void WriteValueText(ValueRef v, const Precision& prec, const TextStyle& style, TextSink& out);

}  // namespace kalmir
