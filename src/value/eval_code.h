// The decoded form of an expression: postfix operations with their operands
// named in place, as the decoder (eval_decode.cpp) makes it from the items
// and the executor (eval_run.cpp) runs it. See value/NOTES.md.
//
// Entries: the plain evaluator keeps every operand and partial result in a
// calculation slot; the decoded form numbers those slots from the first one
// the expression takes (entry 0), so an operation names the same slot the
// plain evaluator would use, and the calculation-stack top is the same at
// every point. An operand that no other operation can disturb before it is
// used (a variable, a number of the text) is not loaded at all: the
// operation that uses it names it and reads it where it lives.
#pragma once

#include <cstdint>

#include "host/checked.h"
#include "value/reg_int.h"

namespace kalmir {

// Where an operand is.
enum class Src : uint8_t {
  kEntry,     // an earlier result: entry `slot`
  kSmall,     // a number item: the magnitude `imm`
  kLiteral,   // an integer literal of the text: the Value at data offset `imm`
  kShortVar,  // a short scalar: the ShortValue at linear address `imm` (its entry's value word)
  kLongVar,   // a long or extra-long scalar: its entry's value word at linear address `imm`
};

struct Operand {
  Src src = Src::kEntry;
  uint8_t slot = 0;
  uint32_t imm = 0;
};

enum class OpKind : uint8_t {
  kLoad,          // entry dst = operand a (a variable or literal the next call-out must not see change)
  kRes,           // entry dst = a copy of res, taken now
  kBinary,        // entry dst = a `token` b
  kSquare,        // entry dst = a * a (one value times itself, or a^2)
  kNegate,        // entry dst = -entry dst
  kOperand,       // a literal the plain operand parser reads (decimal, string, #i, ...): pushed into dst
  kCall,          // a function call at pos, run by the plain operand parser: pushed into dst
  kElementBegin,  // an array element: the array of the variable entry at linear address `imm`
  kIndex,         // index number `token` of the element begun last: operand a
  kElementEnd,    // entry dst = the element
  kGcd,           // entry dst = gcd(a, b) of integers; other values: the plain evaluator does
                  // the whole call again from resume record `resume`
  kPlain,         // from here on the plain evaluator: resume record `resume`
  kEnd,           // the expression ends; its value is entry 0 (or entry `dst` of a compound assignment)
};

struct ExprOp {
  OpKind kind = OpKind::kEnd;
  uint8_t token = 0;     // kBinary: the operator; kIndex: which index; kElementBegin: the class
  uint8_t dst = 0;       // the entry written
  uint8_t count = 0;     // kElementBegin: the indices the text gives
  uint16_t pos = 0;      // where the plain evaluator is when it does this
  uint16_t end = 0;      // kOperand, kCall: where the text goes on after it
  uint16_t resume = 0;   // kCall, kElementBegin, kGcd, kPlain: index of its resume record
  Operand a, b;
  DivCache* divisor = nullptr;  // `@` and `\`: the last divisor's reciprocal
};

// How the plain evaluator takes over at a point: the pending operators of
// this expression (above its sentinel), the entries below `depth` (each in
// its slot, or a leaf the executor writes there), and where the text is.
struct ResumePoint {
  uint16_t pos = 0;
  bool afterOperand = false;
  uint8_t depth = 0;       // entries in use
  uint8_t opCount = 0;     // pending operator bytes above the base sentinel
  uint8_t leafCount = 0;   // entries that are still leaves: (entry, operand) pairs
  uint16_t opsAt = 0;      // index of the first pending operator in `tokens`
  uint16_t leavesAt = 0;   // index of the first leaf in `leaves`
};

struct ExprCode {
  uint8_t sentinel = 0;    // 0: EvalExpression, 1: EvalParenthesised (ends after its ")")
  uint8_t firstEntry = 0;  // entries taken before the expression (a compound assignment's target)
  uint8_t maxDepth = 0;    // the most entries in use at once, transient slots included
  uint8_t maxOps = 0;      // the most operator-stack bytes, the sentinel included
  uint16_t start = 0;      // where it begins
  uint16_t end = 0;        // where the text goes on after it (kEnd)
  uint16_t opCount = 0;
  // How many runs in a row the small tier could not even begin (the first
  // operation met a long value): from a few on the general tier starts at
  // once, with a try of the small tier now and then.
  mutable uint8_t smallMisses = 0;
  const ExprOp* ops = nullptr;
  const ResumePoint* resumes = nullptr;
  const uint8_t* tokens = nullptr;   // pending operators of the resume points
  const Operand* leaves = nullptr;   // leaves of the resume points (slot = the entry)
#if KALMIR_CHECKED
  uint32_t sourceHash = 0; // of the items it was decoded from (checked builds)
#endif
};

}  // namespace kalmir
