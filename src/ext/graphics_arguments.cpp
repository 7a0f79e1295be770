/*
 * Evaluates the arguments of graphics statements one at a time. Numbers and tile strings go
 * through the expression evaluator and are popped once decoded, whereas a quoted word is read
 * straight from the program text.
 */
#include "ext/graphics_arguments.h"

#include "ext/graphics_coords.h"
#include "host/error.h"
#include "value/strings.h"

namespace kalmir {

bool EvalPenColour(Interp& I) { return EvalCoordinate(I) != 0; }

uint16_t EvalLineStyle(Interp& I) {
  EvalExpression(I);
  ValueRef v = TopValue(I);
  uint16_t h = v.header();
  // The sign bit is masked off before the test, so -5 gives style 5.
  if (h != 0 && ((h & ~kSignBit) != 1)) Raise(ErrorCode::IllegalParameter);
  uint16_t style = h == 0 ? 0 : v.word(1);
  I.calc.Pop();
  return style;
}

FillValue EvalFill(Interp& I) {
  EvalExpression(I);
  ValueRef v = TopValue(I);
  FillValue f;
  if (v.type() == kTypeString) {
    f.isTile = true;
    // The bytes are copied out because the Pop below gives up the value's slot.
    f.tile.assign(v.data(), v.data() + StringByteCount(v));
  } else {
    f.colour = unsigned(CoordinateOf(v, I.prec.point)) & 0x0F;
  }
  I.calc.Pop();
  return f;
}

std::vector<uint8_t> TakeQuotedWord(Interp& I) {
  if (PeekItem(I) != tok::kQuote) Raise(ErrorCode::SyntaxError);
  std::vector<uint8_t> word;
  uint16_t p = uint16_t(I.tp + 1);
  for (uint8_t c; (c = I.mem.byte(p)) != tok::kQuote; ++p) {
    if (c == tok::kEol) Raise(ErrorCode::SyntaxError);
    word.push_back(c >= 'a' && c <= 'z' ? uint8_t(c - 'a' + 'A') : c);
  }
  I.tp = uint16_t(p + 1);
  return word;
}

}  // namespace kalmir
