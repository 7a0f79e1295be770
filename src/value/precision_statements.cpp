#include "value/precision_statements.h"

#include <cstdio>

#include "host/error.h"
#include "value/value.h"

namespace kalmir {

void PrintWordLine(Interp& I) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "Words for long variables %u (Words for internal calculation %u)",
                unsigned(I.prec.word), unsigned(kMaxWords));
  I.con.CondNewLine();
  I.con.PutString(buf);
  I.con.NewLine();
}

void PrintPointLine(Interp& I) {
  char buf[96];
  if (I.prec.school)
    std::snprintf(buf, sizeof buf, "Fractionals for display %u", unsigned(I.prec.schoolDecimals));
  else
    std::snprintf(buf, sizeof buf, "Words for fractionals %u (Decimals for display %u)",
                  unsigned(I.prec.point), unsigned(I.prec.decimals));
  I.con.CondNewLine();
  I.con.PutString(buf);
  I.con.NewLine();
}

// not implemented yet: changing the precision
void WordStatement(Interp& I) { Raise(ErrorCode::SyntaxError); }
void PointStatement(Interp& I) { Raise(ErrorCode::SyntaxError); }

}  // namespace kalmir
