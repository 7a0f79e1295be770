#include "value/input.h"

#include <cstring>
#include <string_view>

#include "files/data_files.h"
#include "files/redirection.h"
#include "host/error.h"
#include "host/memory_map.h"
#include "text/tokenizer.h"
#include "text/tokens.h"
#include "value/eval.h"
#include "value/strings.h"
#include "value/variables.h"

namespace kalmir {

namespace {

constexpr std::string_view kInputError = "Input error. Redo from start.";
constexpr size_t kNoAnswer = size_t(-1);

// The prompt literal of the statement, as positions in the text.
struct Prompt {
  uint16_t start = 0;
  uint16_t length = 0;
};

// An optional string literal, which must be followed by ";", is written out.
Prompt WritePrompt(Interp& I) {
  Prompt p;
  if (PeekItem(I) != tok::kQuote) return p;
  uint16_t s = uint16_t(I.tp + 1), e = s;
  while (I.mem.byte(e) != tok::kQuote && I.mem.byte(e) != tok::kEol) ++e;
  p = {s, uint16_t(e - s)};
  I.tp = uint16_t(I.mem.byte(e) == tok::kQuote ? e + 1 : e);
  Expect(I, tok::kSemicolon);
  for (uint16_t i = 0; i < p.length; ++i) I.con.Put(I.mem.byte(uint16_t(s + i)));
  return p;
}

// Where the answer starts in the line read back from the screen: after the
// first "?". When the prompt itself holds a "?", after the prompt text and
// the "?" that followed it, so that the prompt's own "?" is not taken for it.
size_t AnswerStart(const uint8_t* line, size_t n, const uint8_t* prompt, size_t plen) {
  if (plen > 0 && std::memchr(prompt, '?', plen) != nullptr) {
    for (size_t k = 0; k + plen < n; ++k)
      if (std::memcmp(line + k, prompt, plen) == 0 && line[k + plen] == '?') return k + plen + 1;
  }
  const void* q = std::memchr(line, '?', n);
  if (q == nullptr) return kNoAnswer;
  return size_t(static_cast<const uint8_t*>(q) - line) + 1;
}

struct Answer {
  const uint8_t* text = nullptr;
  size_t length = 0;
  bool valid = false;      // the keyboard line held a "?"
};

// Writes the prompt (and, at the keyboard, "? ") and reads the answer line.
Answer ReadAnswer(Interp& I, uint16_t statementStart, uint8_t* fileLine) {
  Prompt prompt = WritePrompt(I);
  if (InputRedirected(I)) return {fileLine, ReadInputLine(I, fileLine), true};
  I.con.PutString("? ");
  uint16_t count = I.con.ReadLine();
  if (I.breakArmed) *I.breakArmed = 0;
  I.con.HideCursor();
  if (count == 0) I.hooks.breakAt(I, statementStart);   // abandoned with Ctrl-C
  const uint8_t* line = I.mem.ds(mm::kInputLineText);
  size_t n = count - 1u;
  size_t k = AnswerStart(line, n, I.mem.ds(prompt.start), prompt.length);
  if (k == kNoAnswer) return {};
  while (k < n && line[k] == ' ') ++k;
  return {line + k, n - k, true};
}

// A missing "," or text left over: at the keyboard the statement starts
// again from the prompt; from a file it is an error.
void InputError(Interp& I) {
  if (InputRedirected(I)) Raise(ErrorCode::IllegalParameter);
  I.con.CondNewLine();
  I.con.PutString(kInputError);
  I.con.NewLine();
}

VarLocation ResolveTarget(Interp& I) {
  if (!tok::isVariable(PeekItem(I))) Raise(ErrorCode::SyntaxError);
  return ResolveVariable(I);
}

// Evaluates one expression of the answer at `ap` (advanced past it). An
// error inside the answer is reported at the statement.
void EvalAnswer(Interp& I, uint16_t slot, uint16_t& ap) {
  uint16_t back = I.tp;
  I.tp = ap;
  try {
    EvalExpression(I);
  } catch (const BasicError&) {
    if (I.tp >= slot && I.tp < slot + mm::kSlotBytes) I.tp = back;
    throw;
  }
  ap = I.tp;
  I.tp = back;
}

// The answer, tokenized into a calculation slot, gives one expression per
// target. Returns false for an input error.
bool AssignAnswer(Interp& I, const Answer& answer) {
  uint16_t slot = I.calc.Push();
  uint8_t* items = I.mem.ds(slot);
  TokenizeItems(answer.text, answer.length, items, mm::kSlotBytes);
  BindItems(I, items);
  uint16_t ap = slot;
  bool ok = true;
  for (;;) {
    VarLocation loc = ResolveTarget(I);
    EvalAnswer(I, slot, ap);
    StoreValue(I, loc, TopValue(I));
    I.calc.Pop();
    if (PeekItem(I) != tok::kComma) break;
    ++I.tp;
    if (I.mem.byte(ap) != tok::kComma) {
      ok = false;
      break;
    }
    ++ap;
  }
  if (ok && I.mem.byte(ap) != tok::kEol) ok = false;
  I.calc.Pop();
  return ok;
}

void StoreString(Interp& I, const Answer& answer) {
  VarLocation loc = ResolveTarget(I);
  ValueRef v = PushSlot(I);
  MakeString(v, answer.text, answer.length);
  StoreValue(I, loc, v);
  I.calc.Pop();
}

void RunInput(Interp& I, bool wholeLine) {
  const uint16_t statementStart = uint16_t(I.tp - 1);
  const uint16_t promptPos = I.tp;
  uint8_t fileLine[kInputFileLineMax];
  for (;;) {
    I.tp = promptPos;
    Answer answer = ReadAnswer(I, statementStart, fileLine);
    if (answer.valid) {
      if (wholeLine) return StoreString(I, answer);
      if (AssignAnswer(I, answer)) return;
    }
    InputError(I);
  }
}

}  // namespace

void InputStatement(Interp& I) {
  uint8_t b = PeekItem(I);
  if (b == tok::kEq) return RedirectInput(I);
  if (b == tok::kHash) return InputFromDataFile(I);
  RunInput(I, false);
}

void StrinputStatement(Interp& I) { RunInput(I, true); }

}  // namespace kalmir
