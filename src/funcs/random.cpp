#include "funcs/random.h"

#include "funcs/arguments.h"
#include "host/clock.h"
#include "host/error.h"

namespace kalmir {

void IrndFunction(Interp& I) {
  I.randomSeed = RandomStep(I.randomSeed);
  PushSmallInt(I, uint16_t(I.randomSeed & 0x7FFF));
}

// f = 2s, plus 1 when 2s >= 2^31, as the fraction f / 2^32 of a real with
// P fraction words: P - 2 zero words, then the low and the high word of f.
void RndFunction(Interp& I) {
  I.randomSeed = RandomStep(I.randomSeed);
  uint32_t s = I.randomSeed;
  uint32_t f = (s << 1) + (s >= 0x40000000u ? 1 : 0);
  ValueRef v = PushSlot(I);
  if (f == 0) return SetZero(v);
  uint16_t p = I.prec.point;
  for (uint16_t i = 1; i <= p - 2; ++i) v.setWord(i, 0);
  v.setWord(p - 1, uint16_t(f));
  v.setWord(p, uint16_t(f >> 16));
  v.setHeader(uint16_t(kTypeReal | (f >> 16 ? p : p - 1)));
}

void RandomizeCommand(Interp& I) {
  uint8_t t = PeekItem(I);
  uint32_t seed;
  if (t == tok::kEol || t == tok::kColon) {
    // Seconds of the DOS clock counted in two-hour periods, low 16 bits.
    DosDateTime now = I.clock ? I.clock->Now() : DosDateTime{};
    seed = uint16_t(((now.hours / 2) * 60 + now.minutes) * 60 + now.seconds);
    if (seed == 0) seed = 1;
  } else {
    EvalExpression(I);
    seed = RequireWord(ValueAsWord(TopValue(I)));
    I.calc.Pop();
  }
  I.randomSeed = RandomStep(seed);
}

}  // namespace kalmir
