#include "value/literals.h"

#include <cstring>

#include "arith/integer.h"
#include "host/error.h"
#include "text/tokens.h"
#include "value/eval.h"

namespace kalmir {

namespace {

bool IsNumberItem(uint8_t b) {
  return b == tok::kNumZero || b == tok::kNumWord || b == tok::kNumLong;
}

// Reads the integer literal at the TextPointer into v.
void ReadIntegerLiteral(Interp& I, ValueRef v) {
  uint8_t b = PeekItem(I);
  if (b == tok::kNumZero) {
    v.setHeader(0);
    I.tp += 1;
  } else if (b == tok::kNumWord) {
    SetSmallInt(v, I.mem.word(uint16_t(I.tp + 1)));
    I.tp += 3;
  } else {
    ValueRef lit(I.mem.ds(uint16_t(I.tp + 1)));
    lit.copyTo(v.bytes());
    I.tp = uint16_t(I.tp + 1 + lit.sizeBytes());
  }
}

// v := v div 10 for a non-negative integer magnitude of any length.
void DivideByTen(ValueRef v) {
  uint32_t r = 0;
  uint16_t len = v.len();
  for (uint16_t i = len; i >= 1; --i) {
    uint32_t cur = (r << 16) | v.word(i);
    v.setWord(i, uint16_t(cur / 10));
    r = cur % 10;
  }
  while (len > 0 && v.word(len) == 0) --len;
  v.setHeader(uint16_t((v.header() & ~kLenMask) | len));
}

void MakeImaginary(ValueRef v) {
  if (v.isZero()) return;
  size_t size = v.sizeWords();
  if (1 + size > kMaxWords) Raise(ErrorCode::Overflow);
  std::memmove(v.data() + 2, v.bytes(), 2 * size);
  v.setWord(1, 0);
  v.setHeader(uint16_t(kTypeComplex | (1 + size)));
}

}  // namespace

void DecimalFraction(Interp& I, ValueRef intPart, ValueRef fraction) {
  uint16_t p = I.prec.point;
  ShiftUpWords(fraction, p);
  // Divide until the value lies below 2 * 65536^P: a literal led by the
  // digit 1 then holds 1.f in P + 1 words. A number that is not led by a 1
  // (only a program file or `poke` can make one) stops as soon as it falls
  // below that bound instead of dividing forever.
  auto atLeastTwo = [&] {
    return fraction.len() > p + 1 || (fraction.len() == p + 1 && fraction.word(p + 1) >= 2);
  };
  while (atLeastTwo()) DivideByTen(fraction);
  uint16_t len = p;
  while (len > 0 && fraction.word(len) == 0) --len;
  fraction.setHeader(len == 0 ? 0 : uint16_t(kRealBit | len));
  if (intPart.isZero()) {
    fraction.copyTo(intPart.bytes());
    return;
  }
  IntegerToReal(intPart, p);
  IntAdd(I.arith, intPart, fraction);
}

void PushNumberLiteral(Interp& I) {
  ValueRef v = PushSlot(I);
  ReadIntegerLiteral(I, v);
  if (PeekItem(I) == tok::kDot && IsNumberItem(I.mem.byte(uint16_t(I.tp + 1)))) {
    ++I.tp;
    ValueRef f = PushSlot(I);
    ReadIntegerLiteral(I, f);
    DecimalFraction(I, v, f);
    I.calc.Pop();
  }
  if (PeekItem(I) == tok::kImag) {
    ++I.tp;
    MakeImaginary(v);
  }
}

}  // namespace kalmir
