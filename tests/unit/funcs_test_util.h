// Shared by the function tests: an interpreter over a scripted console,
// with the prime tables of the constants area filled by a sieve of the
// test's own (an independent oracle of the table layout), expressions
// evaluated from typed text, and typed lines run as at the prompt.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "arith_test_util.h"
#include "console_test_backend.h"
#include "core/dispatch_tables.h"
#include "core/input_cycle.h"
#include "core/run_state.h"
#include "host/error.h"
#include "text/keywords.h"
#include "text/line_store.h"
#include "text/tokenizer.h"
#include "value/eval.h"
#include "value/interp.h"
#include "value/strings.h"
#include "value/variables.h"

namespace kalmir::testing {

// The primes below n by the sieve of Eratosthenes.
inline std::vector<uint32_t> SievePrimes(uint32_t n) {
  std::vector<bool> composite(n, false);
  std::vector<uint32_t> primes;
  for (uint32_t i = 2; i < n; ++i) {
    if (composite[i]) continue;
    primes.push_back(i);
    for (uint64_t j = uint64_t(i) * i; j < n; j += i) composite[j] = true;
  }
  return primes;
}

// The two prime tables at their offsets of the constants area: entry 0 the
// word 1, the primes below 65536, an end mark, the primes from 65536 to 2^17
// stored as ((p - 65536) >> 1) + 0x8000, an end mark.
inline void FillPrimeTables(Memory& mem) {
  uint8_t* area = mem.para(mm::kConstantsSeg);
  std::vector<uint32_t> primes = SievePrimes(131072);
  size_t small = 0, large = 0;
  Memory::store16(area + 0x1E22, 1);
  for (uint32_t p : primes) {
    if (p < 65536) Memory::store16(area + 0x1E24 + 2 * small++, uint16_t(p));
    else Memory::store16(area + 0x5142 + 2 * large++, uint16_t(((p - 65536) >> 1) + 0x8000));
  }
  Memory::store16(area + 0x5140, 0);
  Memory::store16(area + 0x7DDC, 0);
}

class FuncsTest : public ConsoleTest {
 protected:
  FuncsTest() : I(mem, con) {
    InstallHooks(I);
    InstallKeywordTables(mem);
    FillPrimeTables(mem);
    I.quiet = true;
    I.breakArmed = &breakFlag;
    I.heap.top = mm::shadowSegment(uint16_t(con.height()), uint16_t(con.width()));
    I.heap.scalarBase = mm::kHeapSeg;
    SetDefaults(I.prec);
    ClearVariables(I);
    ResetRunState(I);
    ClearProgram(mem, I.text);
  }

  // Evaluates `expr` and returns the one value it leaves; the whole text must
  // have been consumed. The items are placed in the unused middle of the
  // text area, so that operands longer than a direct line fit.
  static constexpr uint16_t kEvalItems = 0x4000;
  static constexpr uint16_t kEvalCapacity = 0x6000;
  ValueRef Eval(std::string_view expr) { return EvalItems(Tokens(expr)); }

  // Evaluates `before`, a value given by its words (any type, as the
  // evaluator copies a long literal item whatever its header), and `after`:
  // how values the evaluator cannot build yet reach the functions.
  ValueRef EvalOn(std::string_view before, const std::vector<uint16_t>& value,
                  std::string_view after) {
    std::string items = Tokens(before);
    items.pop_back();  // the 0x0D
    items += char(0xF2);
    for (uint16_t w : value) items += char(w & 0xFF), items += char(w >> 8);
    return EvalItems(items + Tokens(after));
  }
  template <class F>
  int ErrorIn(F&& f) {
    try {
      f();
    } catch (const BasicError& e) {
      return int(e.code);
    }
    return 0;
  }
  int EvalError(std::string_view expr) { return ErrorIn([&] { Eval(expr); }); }
  int EvalOnError(std::string_view before, const std::vector<uint16_t>& value,
                  std::string_view after) {
    return ErrorIn([&] { EvalOn(before, value, after); });
  }

  // The items of `text`, ending with 0x0D.
  static std::string Tokens(std::string_view text) {
    std::string buf(kEvalCapacity, '\0');
    size_t n = TokenizeItems(reinterpret_cast<const uint8_t*>(text.data()), text.size(),
                             reinterpret_cast<uint8_t*>(buf.data()), buf.size());
    buf.resize(n);
    return buf;
  }
  ValueRef EvalItems(const std::string& items) {
    std::memcpy(mem.ds(kEvalItems), items.data(), items.size());
    mem.setWord(uint16_t(kEvalItems + items.size()), 0);
    I.calc.Reset();
    I.opTop = 0;
    I.tp = kEvalItems;
    EvalExpression(I);
    EXPECT_EQ(mem.byte(I.tp), 0x0D) << "not consumed to the end";
    EXPECT_EQ(I.calc.depth(), 1) << "the stack must hold exactly the result";
    return TopValue(I);
  }

  // The integer result as a GMP number ("" when it is not an integer).
  test::Z EvalZ(std::string_view expr) {
    ValueRef v = Eval(expr);
    EXPECT_EQ(v.type(), kTypeInteger) << expr;
    return test::ToZ(v);
  }
  long EvalLong(std::string_view expr) { return mpz_get_si(EvalZ(expr).z); }
  std::string EvalString(std::string_view expr) {
    ValueRef v = Eval(expr);
    EXPECT_EQ(v.type(), kTypeString) << expr;
    return std::string(reinterpret_cast<const char*>(v.data()), StringByteCount(v));
  }
  test::Z Res() { return test::ToZ(I.res()); }

  // Types the lines at the prompt (program lines are stored, direct lines
  // run) and returns what was printed.
  std::string Type(const std::vector<std::string>& lines) {
    size_t before = backend.out.text().size();
    for (const std::string& line : lines) {
      size_t n = std::min<size_t>(line.size(), mm::kInputLineCapacity - 1);
      std::memcpy(mem.ds(mm::kInputLineText), line.data(), n);
      mem.setByte(uint16_t(mm::kInputLineText + n), 0x0D);
      mem.setWord(mm::kInputLine, uint16_t(n + 1));
      ProcessTypedLine(I, uint16_t(n + 1));
    }
    return backend.out.text().substr(before);
  }

  volatile std::sig_atomic_t breakFlag = 0;
  Interp I;
};

inline int Err(ErrorCode c) { return int(c); }

// A number as it is typed (decimal, with a leading minus sign when negative).
inline std::string Lit(const test::Z& x) {
  char* s = mpz_get_str(nullptr, 10, x.z);
  std::string r(s);
  free(s);
  return r;
}
inline std::string Lit(long long x) { return std::to_string(x); }

}  // namespace kalmir::testing
