// An interpreter over a scripted console for the tests of labels, routines
// and the save stack: program lines are stored as typed, and errors are
// caught as their codes.
#pragma once

#include <string_view>

#include "console_test_backend.h"
#include "core/dispatch_tables.h"
#include "text/line_store.h"
#include "text/tokenizer.h"
#include "value/interp.h"
#include "value/variables.h"

namespace kalmir::testing {

class InterpTest : public ConsoleTest {
 protected:
  InterpTest() : I(mem, con) {
    InstallHooks(I);
    I.breakArmed = &breakArmed;
    I.heap.top = mm::shadowSegment(uint16_t(con.height()), uint16_t(con.width()));
    SetDefaults(I.prec);
    ClearVariables(I);
    ClearProgram(mem, I.text);
  }

  // Stores a numbered line; returns its record position.
  uint16_t Line(std::string_view text) {
    TokenizedLine t = TokenizeLine(mem, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    StoreLine(mem, I.text, mm::kScratchRecord, t.length);
    return FindLine(mem, t.lineNumber).pos;
  }

  Interp I;
  volatile std::sig_atomic_t breakArmed = 0;
};

}  // namespace kalmir::testing
