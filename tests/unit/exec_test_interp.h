// An interpreter over a scripted console for the statement tests: direct
// lines are tokenized, bound and run as the input cycle does.
#pragma once

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "console_test_backend.h"
#include "core/dispatch_tables.h"
#include "core/run_state.h"
#include "core/statement_loop.h"
#include "text/line_store.h"
#include "text/tokenizer.h"
#include "value/interp.h"
#include "value/variables.h"

namespace kalmir::testing {

class InterpTest : public ConsoleTest {
 protected:
  InterpTest() : I(mem, con) {
    I.breakArmed = &armed;
    InstallHooks(I);
    I.heap.top = mm::shadowSegment(25, 80);
    I.heap.scalarBase = mm::kHeapSeg;
    SetDefaults(I.prec);
    ClearProgram(mem, I.text);
    ClearVariables(I);
    ResetRunState(I);
  }

  // Stores a numbered program line.
  void Store(const std::string& line) {
    TokenizedLine t = TokenizeLine(mem, reinterpret_cast<const uint8_t*>(line.data()), line.size());
    StoreLine(mem, I.text, mm::kScratchRecord, t.length);
  }
  // Tokenizes a direct line and binds the variables; returns its first item.
  uint16_t Prepare(const std::string& line) {
    TokenizedLine t = TokenizeLine(mem, reinterpret_cast<const uint8_t*>(line.data()), line.size());
    CopyToDirectLine(mem, mm::kScratchRecord, t.length);
    I.text.Changed();
    PrepareProgram(I);
    BindItems(I, mem.ds(kDirectLineItems));
    return kDirectLineItems;
  }
  void Run(const std::string& line) {
    I.tp = Prepare(line);
    I.directLine = true;
    RunStatements(I);
  }

  Interp I;
  volatile std::sig_atomic_t armed = 0;
};

}  // namespace kalmir::testing
