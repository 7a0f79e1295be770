#include "exec/routines.h"

#include <cstring>

#include "exec/jumps.h"
#include "exec/labels.h"
#include "exec/save_stack.h"
#include "ext/ema_arrays.h"
#include "host/error.h"
#include "text/items.h"
#include "text/line_store.h"
#include "text/tokens.h"
#include "text/variable_entry.h"
#include "value/eval.h"
#include "value/variables.h"

namespace kalmir {

namespace {

// ---- Bound variable references in the text ---------------------------------------

uint16_t RefEntry(const Interp& I, uint16_t ref) { return I.mem.word(uint16_t(ref + 2)); }
uint16_t AfterRef(const Interp& I, uint16_t ref) {
  return uint16_t(ref + 2 + I.mem.byte(uint16_t(ref + 1)));
}
uint8_t* EntryWord(Interp& I, uint16_t entry) { return VariableEntry(I.mem, entry) + kEntryValue; }

bool IsSimpleClass(uint8_t cls) {
  return cls == tok::kVarShort || cls == tok::kVarLong || cls == tok::kVarXLong;
}
bool EndsArgument(uint8_t b) { return b == tok::kComma || b == tok::kCloseParen; }

// A parameter or local takes its value: a short one refuses reals
// ("Illegal parameter") and anything but a one-word integer below 32768
// ("Overflow"); an ordinary one holds at most W words ("Overflow").
void AssignBinding(Interp& I, const VarLocation& loc, ValueRef v) {
  uint8_t* dst = I.mem.linear(loc.addr);
  if (loc.cls == tok::kVarShort) {
    if (v.isReal()) Raise(ErrorCode::IllegalParameter);
    WordResult w = ValueAsSignedWord(v);
    if (!w.ok) Raise(ErrorCode::Overflow);
    Memory::store16(dst, w.value);
    return;
  }
  if (v.len() > loc.capacity) Raise(ErrorCode::Overflow);
  v.copyTo(dst);
}

// ---- Arguments on the calculation stack --------------------------------------------
// An argument is a plain value or a record in a calculation slot. A record
// begins with a header no value has (length 1023), then its kind, the
// variable class, the VariableTable entry and a word: the storage paragraph
// (by address, array) or the routine's text position.

constexpr uint16_t kRecordMark = 0xFFFF;
enum ArgKind : uint16_t { kPlainValue = 0, kByAddress = 1, kRoutine = 2, kArray = 3 };

struct ArgRecord {
  uint16_t kind = kPlainValue;
  uint8_t cls = 0;
  uint16_t entry = 0;
  uint16_t word = 0;
};

void PushRecord(Interp& I, ArgKind kind, uint8_t cls, uint16_t entry, uint16_t word) {
  ValueRef slot = PushSlot(I);
  slot.setHeader(kRecordMark);
  slot.setWord(1, kind);
  slot.setWord(2, cls);
  slot.setWord(3, entry);
  slot.setWord(4, word);
}

ArgRecord ReadRecord(ValueRef slot) {
  ArgRecord r;
  if (slot.header() != kRecordMark) return r;
  r.kind = slot.word(1);
  r.cls = uint8_t(slot.word(2));
  r.entry = slot.word(3);
  r.word = slot.word(4);
  return r;
}

// After "&": a variable by address, or a routine (a label, with or without fn).
void PushReference(Interp& I) {
  uint8_t b = PeekItem(I);
  if (b == tok::kVarShort) Raise(ErrorCode::ShortByAddress);
  if (tok::isVariable(b)) {
    uint16_t entry = RefEntry(I, I.tp), after = AfterRef(I, I.tp);
    if (tok::isArrayClass(b) && !EndsArgument(I.mem.byte(after))) Raise(ErrorCode::SyntaxError);
    uint16_t storage = Memory::load16(EntryWord(I, entry));
    if (storage == 0) Raise(ErrorCode::UndefinedVariable);
    I.tp = after;
    PushRecord(I, kByAddress, b, entry, storage);
    ++I.aliasCount[entry];
    return;
  }
  if (b == tok::kFn) b = I.mem.byte(++I.tp);
  if (b != tok::kLabel && b != tok::kLabelBound) Raise(ErrorCode::SyntaxError);
  PushRecord(I, kRoutine, 0, 0, ResolveCallTarget(I, true));
}

void PushArgument(Interp& I) {
  uint8_t b = PeekItem(I);
  if (b == tok::kAmpersand) {
    ++I.tp;
    return PushReference(I);
  }
  if (tok::isArrayClass(b) && EndsArgument(I.mem.byte(AfterRef(I, I.tp)))) {
    uint16_t entry = RefEntry(I, I.tp);
    uint16_t storage = Memory::load16(EntryWord(I, entry));
    if (storage == 0) Raise(ErrorCode::UndefinedVariable);
    I.tp = AfterRef(I, I.tp);
    return PushRecord(I, kArray, b, entry, storage);
  }
  EvalExpression(I);
}

// The arguments after the call's "(", up to and including its ")".
int PushArguments(Interp& I) {
  for (int n = 1;; ++n) {
    PushArgument(I);
    uint8_t b = PeekItem(I);
    ++I.tp;
    if (b == tok::kCloseParen) return n;
    if (b != tok::kComma) {
      --I.tp;
      Raise(ErrorCode::SyntaxError);
    }
  }
}

// ---- Parameters ------------------------------------------------------------------------
// Each binding pushes the save record that undoes it at return. The
// TextPointer walks the routine's parameter list, so errors found there are
// reported at the routine's line.

// A copy of an array block at the free end of the array area (the local heap).
uint16_t CopyArray(Interp& I, uint16_t source, uint8_t cls) {
  const uint8_t* block = I.mem.para(source);
  uint64_t elements = uint64_t(Memory::load16(block + 4) + 1) *
                      (Memory::load16(block + 8) + 1) * (Memory::load16(block + 12) + 1);
  uint64_t paragraphs = elements * ElementWords(I, cls) / 8 + 3;
  // A block read from a header that poke changed must still lie in the heap.
  if (I.heap.arrayEnd + paragraphs > I.heap.top || source + paragraphs > I.heap.top)
    Raise(ErrorCode::VariableAreaFull);
  uint16_t seg = I.heap.arrayEnd;
  std::memmove(I.mem.para(seg), block, mm::ParagraphBytes(uint32_t(paragraphs)));
  I.heap.arrayEnd = uint16_t(seg + paragraphs);
  return seg;
}

void BindByAddress(Interp& I, const ArgRecord& a) {
  uint8_t cls = PeekItem(I);
  uint16_t entry = RefEntry(I, I.tp);
  if (a.kind != kByAddress) Raise(ErrorCode::IllegalParameter);
  if (a.cls != cls) Raise(ErrorCode::TypeMismatch);
  I.tp = AfterRef(I, I.tp);
  uint8_t* word = EntryWord(I, entry);
  SaveByAddress(I, a.entry, Memory::load16(word), entry);
  Memory::store16(word, a.word);
}

// A routine parameter: the label's entry (appended when no line defines
// it) points at the routine passed.
void BindRoutine(Interp& I, const ArgRecord& a) {
  if (a.kind != kRoutine) Raise(ErrorCode::IllegalParameter);
  uint16_t item = I.tp;
  uint8_t n = I.mem.byte(uint16_t(item + 1));
  const uint8_t* name = I.mem.ds(uint16_t(item + 2));
  int e = FindLabel(I, name, n);
  if (e < 0) e = AddLabel(I, name, n);
  SaveEntryWord(I, LabelWordAddress(e), LabelTarget(I, e));
  SetLabelTarget(I, e, a.word);
  I.tp = uint16_t(item + 4 + n);
}

void BindArrayCopy(Interp& I, const ArgRecord& a) {
  uint8_t cls = PeekItem(I);
  uint16_t entry = RefEntry(I, I.tp);
  if (a.kind != kArray) Raise(ErrorCode::IllegalParameter);
  if (a.cls != cls) Raise(ErrorCode::TypeMismatch);
  I.tp = AfterRef(I, I.tp);
  uint16_t copy = CopyArray(I, a.word, cls);
  uint8_t* word = EntryWord(I, entry);
  SaveEntryWord(I, VariableWordAddress(entry), Memory::load16(word));
  Memory::store16(word, copy);
}

void BindValue(Interp& I, const ArgRecord& a, ValueRef arg) {
  uint8_t cls = PeekItem(I);
  uint16_t entry = RefEntry(I, I.tp);
  if (a.kind != kPlainValue) Raise(ErrorCode::IllegalParameter);
  I.tp = AfterRef(I, I.tp);
  SaveVariable(I, cls, entry);
  AssignBinding(I, ScalarLocation(I, cls, entry), arg);
}

void BindParameter(Interp& I, ValueRef arg) {
  ArgRecord a = ReadRecord(arg);
  uint8_t b = PeekItem(I);
  if (b == tok::kAmpersand) {
    b = I.mem.byte(++I.tp);
    if (tok::isVariable(b)) return BindByAddress(I, a);
    if (b == tok::kFn) b = I.mem.byte(++I.tp);
    if (b == tok::kLabel || b == tok::kLabelBound) return BindRoutine(I, a);
    Raise(ErrorCode::SyntaxError);
  }
  if (tok::isArrayClass(b)) return BindArrayCopy(I, a);
  if (IsSimpleClass(b)) return BindValue(I, a, arg);
  Raise(ErrorCode::SyntaxError);
}

// The parameters from the TextPointer (just after the routine's "(") take
// the n arguments below argMark in order; leaves the pointer after ")".
void BindParameters(Interp& I, uint16_t argMark, int n) {
  for (int i = 0;; ++i) {
    if (PeekItem(I) == tok::kCloseParen) {
      if (i != n) Raise(ErrorCode::IllegalParameter);
      ++I.tp;
      return;
    }
    if (i == n) Raise(ErrorCode::IllegalParameter);
    BindParameter(I, ValueRef(I.mem.ds(uint16_t(argMark - (i + 1) * mm::kSlotBytes))));
    uint8_t b = PeekItem(I);
    if (b == tok::kComma) {
      ++I.tp;
    } else if (b != tok::kCloseParen) {
      Raise(ErrorCode::SyntaxError);
    }
  }
}

// Matches the call's argument list (at the TextPointer) with the routine's
// parameter list (at `routine`). Records the return position after the
// call's arguments and returns where the routine's header begins.
uint16_t PassArguments(Interp& I, int frame, uint16_t routine) {
  RoutineFrame& f = I.routines[frame];
  bool declares = I.mem.byte(routine) == tok::kOpenParen;
  if (PeekItem(I) != tok::kOpenParen) {
    if (declares) Raise(ErrorCode::IllegalParameter);
    f.returnPos = I.tp;
    return routine;
  }
  if (I.mem.byte(uint16_t(I.tp + 1)) == tok::kCloseParen) {
    if (!declares || I.mem.byte(uint16_t(routine + 1)) != tok::kCloseParen)
      Raise(ErrorCode::IllegalParameter);
    f.returnPos = uint16_t(I.tp + 2);
    return uint16_t(routine + 2);
  }
  if (!declares) Raise(ErrorCode::IllegalParameter);
  ++I.tp;
  f.argMark = I.calc.top;
  int n = PushArguments(I);
  f.returnPos = I.tp;
  I.tp = uint16_t(routine + 1);
  BindParameters(I, f.argMark, n);
  I.calc.top = f.argMark;
  return I.tp;
}

// ---- The routine header ------------------------------------------------------------------

// `local` v [= x] {, v [= x]}: each variable's value is saved and replaced.
void LocalDeclarations(Interp& I) {
  for (;;) {
    uint8_t cls = PeekItem(I);
    if (!IsSimpleClass(cls)) Raise(ErrorCode::SyntaxError);
    uint16_t entry = RefEntry(I, I.tp);
    if (I.aliasCount[entry] != 0) Raise(ErrorCode::CannotBeLocal);
    I.tp = AfterRef(I, I.tp);
    SaveVariable(I, cls, entry);
    if (PeekItem(I) == tok::kEq) {
      ++I.tp;
      EvalExpression(I);
      AssignBinding(I, ScalarLocation(I, cls, entry), TopValue(I));
      I.calc.Pop();
    } else if (cls == tok::kVarShort) {
      Memory::store16(EntryWord(I, entry), 0);
    } else {
      Memory::store16(I.mem.para(Memory::load16(EntryWord(I, entry))), 0);
    }
    if (PeekItem(I) != tok::kComma) return;
    ++I.tp;
  }
}

// `dim` in a header: each array's entry is saved and cleared, and the array
// is made anew in the local heap; an `ema(` array is saved and defined anew
// in expanded memory.
void LocalArrays(Interp& I) {
  for (;;) {
    uint8_t cls = PeekItem(I);
    if (cls == tok::kFuncPrefix && I.mem.byte(uint16_t(I.tp + 1)) == tok::fn::kEma) {
      I.tp += 2;
      LocalEmaArray(I);
      if (PeekItem(I) != tok::kComma) return;
      ++I.tp;
      continue;
    }
    if (!tok::isArrayClass(cls)) Raise(ErrorCode::SyntaxError);
    uint16_t entry = RefEntry(I, I.tp);
    I.tp = AfterRef(I, I.tp);
    uint8_t* word = EntryWord(I, entry);
    SaveEntryWord(I, VariableWordAddress(entry), Memory::load16(word));
    Memory::store16(word, 0);
    uint16_t bounds[3];
    int d = ReadArrayBounds(I, bounds);
    DimensionArray(I, entry, d, bounds);
    if (PeekItem(I) != tok::kComma) return;
    ++I.tp;
  }
}

// The header: comments, separators, line ends, `local` and `dim`; leaves the
// TextPointer on the first item of the body. A header that runs off the end
// of the program is "Illegal parameter".
void RunHeader(Interp& I) {
  for (;;) {
    switch (PeekItem(I)) {
      case tok::kEol:
        if (I.mem.word(uint16_t(I.tp + 1)) == 0) Raise(ErrorCode::IllegalParameter);
        I.tp = uint16_t(I.tp + 1 + kRecordHeaderBytes);
        break;
      case tok::kColon:
        ++I.tp;
        break;
      case tok::kRem:
        I.tp = SkipItem(I.mem, I.tp);
        break;
      case tok::kLocal:
        ++I.tp;
        LocalDeclarations(I);
        break;
      case tok::kDim:
        ++I.tp;
        LocalArrays(I);
        break;
      default:
        return;
    }
  }
}

// ---- Calls and returns --------------------------------------------------------------------

int PushFrame(Interp& I, bool inExpression) {
  if (I.routineDepth >= kRoutineFrames) Raise(ErrorCode::LoopTooComplicated);
  // With no frame, no by-address binding is alive: counts left over by an
  // error (which empties the stacks without undoing them) are cleared here.
  if (I.routineDepth == 0) I.aliasCount.fill(0);
  RoutineFrame& f = I.routines[I.routineDepth++];
  f = RoutineFrame{};
  f.inExpression = inExpression;
  f.waitingAtStepPrompts = -1;  // a function call sets it when its evaluation waits
  f.resultMark = inExpression ? I.calc.below() : I.calc.top;
  f.localHeapMark = I.heap.arrayEnd;
  f.emaMark = I.ema.nextFree;
  SavePush(I, save::kMarker);
  return I.routineDepth - 1;
}

void EnterRoutine(Interp& I, int frame, uint16_t routine) {
  I.tp = PassArguments(I, frame, routine);
  RunHeader(I);
  I.routines[frame].saveMark = I.saveTop;
  I.hooks.lineStart(I);
}

RoutineFrame& ReturningFrame(Interp& I) {
  if (I.routineDepth == 0) Raise(ErrorCode::NoGosub);
  RoutineFrame& f = I.routines[I.routineDepth - 1];
  // A function whose caller's evaluation is gone (a Break or `end` inside
  // it, then a typed `= x` or `return`), or waits in a statement loop below
  // the step prompt this line was typed at: there is nowhere to return to.
  if (f.inExpression && f.waitingAtStepPrompts != I.stepPrompts) Raise(ErrorCode::CannotDo);
  if (I.saveTop != f.saveMark) Raise(ErrorCode::StackMismatch);
  return f;
}

void FinishReturn(Interp& I, RoutineFrame& f) {
  UndoBindings(I);
  if (I.calc.top != f.resultMark) Raise(ErrorCode::LackOfReturnValue);
  I.heap.arrayEnd = f.localHeapMark;
  I.ema.nextFree = f.emaMark;
  I.tp = f.returnPos;
  --I.routineDepth;
}

}  // namespace

bool InsideExpressionCall(const Interp& I) {
  for (int i = 0; i < I.routineDepth; ++i)
    if (I.routines[i].inExpression) return true;
  return false;
}

bool ExpressionCallRunning(const Interp& I) {
  for (int i = 0; i < I.routineDepth; ++i)
    if (I.routines[i].inExpression && I.routines[i].waitingAtStepPrompts >= 0) return true;
  return false;
}

void GosubStatement(Interp& I) {
  int frame = PushFrame(I, false);
  EnterRoutine(I, frame, ResolveCallTarget(I, false));
}

void UserFunctionCall(Interp& I) {
  ++I.tp;  // fn
  int frame = PushFrame(I, true);
  // From the routine's entry on (its header may already stop at a step
  // prompt) this evaluation waits for the value; however it is left (a
  // return, or an exception that abandons the evaluation), it waits no
  // more. A frame popped by the return is dead already, so marking it is
  // harmless.
  struct Waiting {
    Interp& I;
    int frame;
    ~Waiting() { I.routines[frame].waitingAtStepPrompts = -1; }
  } waiting{I, frame};
  I.routines[frame].waitingAtStepPrompts = I.stepPrompts;
  EnterRoutine(I, frame, ResolveCallTarget(I, true));
  I.hooks.runStatements(I, frame + 1);
  // The nested loop also ends when a direct line does; the function has
  // then given no value.
  if (I.routineDepth > frame) Raise(ErrorCode::LackOfReturnValue);
}

void ReturnStatement(Interp& I) {
  RoutineFrame& f = ReturningFrame(I);
  if (PeekItem(I) == tok::kOpenParen) {
    ++I.tp;
    EvalParenthesised(I);
  }
  FinishReturn(I, f);
}

void ReturnValueStatement(Interp& I) {
  RoutineFrame& f = ReturningFrame(I);
  EvalExpression(I);
  FinishReturn(I, f);
}

void LocalStatement(Interp& I) { Raise(ErrorCode::SyntaxError); }

// call a%([v] {, [v]}): the routine header that bload writes must match the
// long-variable length. Machine code cannot run here, so a call that gets
// that far is refused as a missing routine.
void CallStatement(Interp& I) {
  if (PeekItem(I) != tok::kVarShortArray) Raise(ErrorCode::SyntaxError);
  uint16_t storage = Memory::load16(EntryWord(I, RefEntry(I, I.tp)));
  I.tp = AfterRef(I, I.tp);
  if (storage == 0) Raise(ErrorCode::UndefinedVariable);
  if (Memory::load16(I.mem.para(storage) + 64) != 2 * (I.prec.word + 1))
    Raise(ErrorCode::UndefinedUserRoutine);
  for (;;) {
    uint8_t b = PeekItem(I);
    if (b == tok::kEol || b == tok::kColon) break;
    if (tok::isVariable(b)) {
      ResolveVariable(I);
      b = PeekItem(I);
      if (b == tok::kEol || b == tok::kColon) break;
    }
    ++I.tp;
    if (b == tok::kCloseParen) break;
    if (b != tok::kComma) {
      --I.tp;
      Raise(ErrorCode::SyntaxError);
    }
  }
  Raise(ErrorCode::UndefinedUserRoutine);
}

void DefStatement(Interp& I) {
  if (!InProgramText(I, I.tp)) Raise(ErrorCode::SyntaxError);
  for (uint8_t b; (b = PeekItem(I)) != tok::kColon && b != tok::kEol;) I.tp = SkipItem(I.mem, I.tp);
}

}  // namespace kalmir
