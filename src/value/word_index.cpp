#include "value/word_index.h"

#include "value/eval_run.h"

namespace kalmir::word_index {

namespace {

// The value of entry 0 after a decoded run that ended in the executor.
WordResult HeldWord(ExprRunner& r) {
  const Held& h = r[0];
  switch (h.state) {
    case Held::kReg:
      if (h.num.n > 1) return {};
      return OfMagnitude(h.num.n ? h.num.w[0] : 0, h.num.neg);
    case Held::kRef:
      return OfValue(h.p);
    case Held::kSlot:
      break;
  }
  return OfValue(r.Slot(0).bytes());
}

// The expression from its decoded form, its value read as a word with the
// calculation stack as it was before; false when it must run plain.
bool RunDecodedWord(Interp& I, WordResult& w) {
  const ExprCode* c = ExpressionAt(I, 0);
  if (!c) return false;
  const uint16_t base = I.calc.top;
  ExprRunner r(I, base);
  switch (r.Run(*c)) {
    case ExprOutcome::kNoRoom:
      return false;
    case ExprOutcome::kPlainDone:
      w = ValueAsWord(TopValue(I));
      I.calc.Pop();
      return true;
    case ExprOutcome::kSmall: {
      SmallInt v = r.Small(0);
      unsigned __int128 m = small::Magnitude(v);
      w = m > 0xFFFF ? WordResult{} : OfMagnitude(uint64_t(m), v < 0);
      break;
    }
    case ExprOutcome::kDone:
      w = HeldWord(r);
      break;
  }
  I.calc.top = base;  // where the executor left it: the value is not pushed
  return true;
}

}  // namespace

WordResult EvalExpressionWord(Interp& I) {
  WordResult w;
  if (!I.plain && RunDecodedWord(I, w)) return w;
  EvalExpression(I);
  w = ValueAsWord(TopValue(I));
  I.calc.Pop();
  return w;
}

}  // namespace kalmir::word_index
