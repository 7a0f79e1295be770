#include "value/print.h"

#include <string>

#include "arith/decimal.h"
#include "host/error.h"
#include "text/tokens.h"
#include "value/eval.h"
#include "value/strings.h"

namespace kalmir {

namespace {

void PrintInteger(Interp& I, ValueRef v) {
  I.con.Put(v.negative() ? '-' : ' ');
  std::string digits(DecimalCapacity(v.len()), '\0');
  digits.resize(IntegerToDecimal(v.data(), v.len(), digits.data()));
  I.con.PutString(digits);
  I.con.Put(' ');
}

bool EndsItemList(uint8_t b) {
  return b == tok::kEol || b == tok::kColon || b == tok::kElse || b == tok::kEndif;
}

void PrintItems(Interp& I) {
  bool newline = true;
  for (;;) {
    uint8_t b = PeekItem(I);
    if (EndsItemList(b)) break;
    if (b == tok::kComma) {
      ++I.tp;
      I.con.Put('\t');
      newline = false;
      continue;
    }
    if (b == tok::kSemicolon) {
      ++I.tp;
      newline = false;
      continue;
    }
    EvalExpression(I);
    PrintValue(I, TopValue(I));
    I.calc.Pop();
    newline = true;
  }
  if (newline) I.con.NewLine();
}

}  // namespace

void PrintValue(Interp& I, ValueRef v) {
  switch (v.type()) {
    case kTypeInteger:
      return PrintInteger(I, v);
    case kTypeString: {
      size_t n = StringByteCount(v);
      for (size_t i = 0; i < n; ++i) I.con.Put(v.data()[i]);
      return;
    }
    default:
      // not implemented yet: the text form of this type
      Raise(ErrorCode::IllegalParameter);
  }
}

void PrintStatement(Interp& I) {
  uint8_t saved = I.con.mask;
  I.con.mask = I.con.printMask;
  try {
    PrintItems(I);
  } catch (...) {
    I.con.mask = saved;
    throw;
  }
  I.con.mask = saved;
}

void LprintStatement(Interp& I) {
  uint8_t saved = I.con.mask;
  I.con.mask = I.con.lprintMask;
  try {
    PrintItems(I);
  } catch (...) {
    I.con.mask = saved;
    throw;
  }
  I.con.mask = saved;
}

}  // namespace kalmir
