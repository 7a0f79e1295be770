// Decoded statements: one for each item the statement loop dispatches (a
// statement token, ":", a line end), made on its first run and cached by
// its text address (value/code_cache.h). Assignments, `if`, `then`, `:`,
// `while`/`wend`, `next`, `inc`/`dec` of one scalar or element and line ends run from
// their decoded form; every other statement runs its handler, whose
// expressions are decoded in turn. A `for` (or `while`) loop whose body is
// made only of statements done in line runs as a decoded loop: `next` (or
// `wend`) runs the body's statements in turn, with the statement loop's
// checks between them (value/NOTES.md).
//
// A run leaves the TextPointer where the plain loop would have it after the
// item and returns the decoded statement there when it knows it (a link made
// on first use: the fall-through, `next`'s loop body, an `if`'s false
// branch), or null (the loop then looks the TextPointer up). A run returns
// null after every handler and every line start, and never looks at its
// own data after them: they may have changed the text and with it the code.
#pragma once

#include <cstdint>

#include "host/memory.h"
#include "value/eval_code.h"
#include "value/interp.h"

namespace kalmir {

struct StmtCode;
struct LoopCode;
struct ElementTarget;
struct PlaceShape;
using StmtRun = const StmtCode* (*)(Interp& I, const StmtCode& s);
using StmtLine = bool (*)(Interp& I, ImageView img, const StmtCode& s);

// What a decoded statement is, where its run needs to know.
enum class StmtKind : uint8_t {
  kRun,       // through `run`
  kSkip,      // `:` and a `then` without a jump target: on to `next`
  kLineEnd,   // a line end with a line after it: on to that line's first item
  kNext,      // `next`
  kAssign,    // an assignment (a small one in line, the others through `run`)
  kIf,        // `if` (a small condition in line, the others through `run`)
  kWhile,     // `while`: its test as `if`'s (the first execution by the handler)
  kWend,      // `wend`: the test of its `while`, from that statement's code
};

struct StmtCode {
  StmtRun run = nullptr;
  // The statement done in line in a decoded loop, for the statements that
  // have such a form: false, with nothing changed that `run` would not do
  // again alike, when it must go through `run` instead (a value beyond the
  // small tier, tracing). It leaves the TextPointer as `run` would.
  StmtLine line = nullptr;
  StmtKind kind = StmtKind::kRun;
  uint16_t pos = 0;           // the item
  uint16_t next = 0;          // where the plain loop goes on after it (when fixed)
  bool counted = false;       // a statement token: counts against the statement budget
  uint8_t token = 0;          // the item byte; for an assignment the operator of `op=` (0 for `=`)
  uint8_t cls = 0;            // assignment, `next`, `inc`: the variable's class
  bool invert = false;        // `if not`
  bool hasVariable = false;   // `next v`
  uint16_t entry = 0;         // the variable's VariableTable entry
  uint32_t value = 0;         // assignment, `next`: the linear address of that entry's value word
  uint16_t at = 0;            // `if`: its LinkSlot; assignment: the "=" or the operator
  const ExprCode* expr = nullptr;  // the condition or the assigned expression
  // An assignment's, `inc`'s or `dec`'s array element, its indices decoded
  // (statement_elements.h); null for a scalar, or an element read plain.
  const ElementTarget* element = nullptr;
  // An assignment or a condition whose value is `a` or `a op b` of places
  // (statement_elements.h), an element among them or as the target: done in
  // line while the values are small numbers.
  const PlaceShape* places = nullptr;
  // An assignment of small integers done in line: target = a fop b (fop 0:
  // target = a), the target a short or long scalar.
  bool small = false;
  uint8_t fop = 0;
  Operand fa, fb;
  // Its expression is code the small tier runs whole (small::IsProgram), and
  // for an assignment the target is a scalar: done in line while every
  // value is a small number.
  bool program = false;
  // Runs in a row in which it met a value beyond the small tier: from a few
  // on the statement goes to the general path at once, trying the small
  // tier again now and then.
  mutable uint8_t programMisses = 0;
  // It met a value past 2^63: the small tier in line runs it on the
  // executor's 128-bit numbers from then on.
  mutable bool wide = false;
  // Links made on first use (valid while the code is: same text generation).
  mutable const StmtCode* nextCode = nullptr;
  // `next`: the body; `if`, `while`: the false branch; `wend`: its `while`.
  mutable uint16_t linkPos = 0;
  mutable const StmtCode* linkCode = nullptr;
  // `next`, `wend`: the decoded loop of the body at loopBody, made on the
  // first pass back to it (null when the body cannot be one).
  mutable uint16_t loopBody = 0;
  mutable const LoopCode* loop = nullptr;
  // Passes until the loop is made again when it could not be made yet (an
  // `if` of the body whose false branch was not known); 0: it is as made.
  mutable uint8_t loopRetry = 0;
};

// The decoded statement at `pos` (decoded now if the cache has none). With
// `mayReclaim` the caller is a statement loop between two statements: when it
// is the outermost one, memory of dropped code is released.
const StmtCode* StatementAt(Interp& I, uint16_t pos, bool mayReclaim);

// The loop's dispatch of one item by the plain handlers (at I.tp): false
// when a direct line has ended.
bool DispatchItem(Interp& I);

// The statement loop from decoded code (statement_loop.h says when it ends).
void RunDecodedStatements(Interp& I, int routineDepth);

// The statement budget: one statement dispatched.
[[gnu::noinline]] void StatementBudgetSpent(Interp& I);
inline void CountStatement(Interp& I) {
  if (--I.statementBudget < 0) StatementBudgetSpent(I);
}

}  // namespace kalmir
