/*
 * Runs the statements that delete lines, renumber, rename a variable, or list names and
 * references. A handler reads its arguments from the tokenized statement at I.tp, stepping over
 * them, and passes positions or line ranges to the text functions. Whether references are bound to
 * variable entries or hold names matters to that work, so handlers bind or unbind the program
 * around it. The listings return to their caller, while the three commands that change the text
 * end a successful run by throwing ToPrompt, since the statement being executed may itself have
 * moved or gone.
 */
#include "files/text_commands.h"

#include <algorithm>

#include "files/file_table.h"
#include "files/list_command.h"
#include "host/error.h"
#include "text/line_store.h"
#include "text/rename_variable.h"
#include "text/renumber.h"
#include "text/tokens.h"
#include "text/variable_entry.h"
#include "text/xref.h"
#include "value/eval.h"
#include "value/variables.h"

namespace kalmir {

namespace {

bool AtStatementEnd(uint8_t b) {
  return b == tok::kEol || b == tok::kColon || b == tok::kElse || b == tok::kEndif;
}

void RequireStatementEnd(const Interp& I) {
  if (!AtStatementEnd(PeekItem(I))) Raise(ErrorCode::SyntaxError);
}

// A line-number literal of `renum`; a number of more than one word names
// no line (above 65535).
uint32_t LineNumberLiteral(Interp& I) {
  uint8_t b = PeekItem(I);
  if (b == tok::kNumZero) {
    ++I.tp;
    return 0;
  }
  if (b == tok::kNumWord) {
    uint16_t n = I.mem.word(uint16_t(I.tp + 1));
    I.tp = uint16_t(I.tp + 3);
    return n;
  }
  if (b == tok::kNumLong) {
    // Steps over the token byte, the length word and two bytes per data word, so a length of 2
    // moves I.tp by 7. The mask keeps the header's other bits out of the count.
    I.tp = uint16_t(I.tp + 3 + 2 * (I.mem.word(uint16_t(I.tp + 1)) & kLenMask));
    return 0x10000;
  }
  Raise(ErrorCode::SyntaxError);
}

// The position of a variable reference item, stepped over.
uint16_t TakeVariable(Interp& I) {
  uint16_t item = I.tp;
  if (!tok::isVariable(PeekItem(I))) Raise(ErrorCode::SyntaxError);
  // The byte after the token counts what follows it: a count of 4 moves I.tp by 6.
  I.tp = uint16_t(I.tp + 2 + I.mem.byte(uint16_t(I.tp + 1)));
  return item;
}

// The listings compare variables by name, so the program's references are
// unbound while they run; a program that runs one goes on with its
// references bound again to the same entries.
class NamesForListing {
 public:
  // The flag is read in the initializer list, before the body unbinds anything, so it still tells
  // what Finish has to restore.
  explicit NamesForListing(Interp& I) : I_(I), rebind_(I.text.variablesBound) {
    UnbindVariables(I.mem, I.text);
    UnbindJumps(I.mem, I.text);
  }
  // No destructor does this, so a listing must call it after its last search by name.
  void Finish() {
    if (rebind_) BindProgram(I_);
  }

 private:
  Interp& I_;
  bool rebind_;
};

void Vlist(Interp& I, bool printer) {
  LineRange range = ParseLineRange(I);
  ListingOutput output(I, printer);
  NamesForListing names(I);
  for (const VariableName& v : CollectVariables(I.mem, range.first, range.last)) {
    I.con.PutString(PrintedVariable(v));
    I.con.PutString(", ");
  }
  I.con.NewLine();
  names.Finish();
}

void Vxref(Interp& I, bool printer) {
  ListingOutput output(I, printer);
  I.con.NewLine();
  std::vector<VariableName> list;
  if (tok::isVariable(PeekItem(I))) {
    // The one variable named, spelt as its entry holds it.
    const uint8_t* e = VariableEntry(I.mem, I.mem.word(uint16_t(TakeVariable(I) + 2)));
    // The name is copied into a string now, because the reference leads to its entry only while it
    // is bound, and NamesForListing below unbinds it.
    const char* name = reinterpret_cast<const char*>(e + kEntryName);
    size_t length = std::min(e[kEntryNameLength], kEntryNameBytes);
    list.push_back({e[kEntryClass], std::string(name, length)});
  }
  RequireStatementEnd(I);
  NamesForListing names(I);
  if (list.empty()) list = CollectVariables(I.mem, 0, 0xFFFF);
  for (const VariableName& v : list) {
    // A stop only leaves the loop, so Finish still runs.
    if (!ListingPause(I)) break;
    // The name is padded to the next multiple of 8: ending in column 5 it gets three spaces, in
    // column 8 none.
    I.con.PutString(PrintedVariable(v));
    while (I.con.column() % 8 != 0) I.con.Put(' ');
    for (uint16_t line : VariableOccurrences(I.mem, v)) I.con.PutString(ReferencingPlace(line));
    I.con.NewLine();
  }
  names.Finish();
}

void Xref(Interp& I, bool printer) {
  ListingOutput output(I, printer);
  I.con.NewLine();
  UnbindJumps(I.mem, I.text);
  LineRange range = ParseLineRange(I);
  const std::vector<LineReference> refs = LineReferences(I.mem);
  uint16_t rec = FindLine(I.mem, range.first).pos;
  // Next gives 0 at the record that closes the text, so the loop ends there without listing it.
  for (uint16_t next; (next = LineRecordView::Next(I.mem, rec)) != 0; rec = next) {
    const uint16_t number = LineRecordView::Number(I.mem, rec);
    if (number > range.last || !ListingPause(I)) break;
    auto [from, to] = std::equal_range(
        refs.begin(), refs.end(), LineReference{number, 0},
        [](const LineReference& a, const LineReference& b) { return a.target < b.target; });
    if (from != to) {
      I.con.PutString("  " + LineNumber5(number) + " :");
      for (auto r = from; r != to; ++r) I.con.PutString(ReferencingPlace(r->line));
      I.con.NewLine();
    }
    // 0 means the line defines no label. Otherwise the label item holds its length at +1 and its
    // characters from +2.
    if (uint16_t label = DefinedLabel(I.mem, rec, false)) {
      I.con.Put('*');
      I.con.PutString(std::string_view(reinterpret_cast<const char*>(I.mem.ds(uint16_t(label + 2))),
                                       I.mem.byte(uint16_t(label + 1))));
      I.con.NewLine();
      I.con.PutString(" (" + LineNumber5(number) + "):");
      for (uint16_t line : LabelReferencesTo(I.mem, label)) I.con.PutString(ReferencingPlace(line));
      I.con.NewLine();
    }
  }
}

}  // namespace

void DeleteCommand(Interp& I) {
  if (!RangeGiven(I)) Raise(ErrorCode::SyntaxError);
  LineRange range = ParseLineRange(I);
  if (!DeleteLineRange(I.mem, I.text, range.first, range.last)) Raise(ErrorCode::SyntaxError);
  // Reached only after a successful deletion; a refused range raises above, before any of this
  // state is reset.
  ResetRunState(I);
  CloseFileTable(I);
  I.trace = TraceState{};
  throw ToPrompt{true};
}

void RenumCommand(Interp& I) {
  // Either argument may be left out: "renum ,100" keeps first at 10 and sets from to 100, while
  // "renum 100" sets first and leaves from at 0.
  uint32_t first = 10, from = 0;
  if (!AtStatementEnd(PeekItem(I)) && PeekItem(I) != tok::kComma) first = LineNumberLiteral(I);
  if (PeekItem(I) == tok::kComma) {
    ++I.tp;
    from = LineNumberLiteral(I);
  }
  RequireStatementEnd(I);
  RenumberOutcome out = RenumberProgram(I.mem, I.text, first, from);
  if (out.status == RenumberStatus::UndefinedLine) {
    I.tp = out.at;   // the message names the line that holds the reference
    Raise(ErrorCode::UndefinedLine);
  }
  if (out.status == RenumberStatus::CannotDo) Raise(ErrorCode::CannotDo);
  throw ToPrompt{true};
}

void VchgCommand(Interp& I) {
  UnbindJumps(I.mem, I.text);
  ClearLinkCaches(I.mem, I.text);
  uint16_t from = mm::kTextStart;
  if (PeekItem(I) == tok::kNumWord) {
    from = FindLine(I.mem, I.mem.word(uint16_t(I.tp + 1))).pos;
    I.tp = uint16_t(I.tp + 3);
    Expect(I, tok::kComma);
  }
  uint16_t oldItem = TakeVariable(I);
  if (PeekItem(I) != tok::kComma && PeekItem(I) != tok::kTo) Raise(ErrorCode::SyntaxError);
  ++I.tp;
  uint16_t newItem = TakeVariable(I);
  RequireStatementEnd(I);
  if (tok::isArrayClass(I.mem.byte(oldItem)) != tok::isArrayClass(I.mem.byte(newItem)))
    Raise(ErrorCode::TypeMismatch);
  BindProgram(I);   // references identify their entries
  switch (RenameReferences(I.mem, I.text, from, oldItem, newItem)) {
    // This leaves before the cleanup below, so a rename that matches nothing does not clear the
    // variables or close the files here.
    case RenameStatus::NoReference: throw ToPrompt{true};
    case RenameStatus::TextAreaFull: Raise(ErrorCode::TextAreaFull);
    case RenameStatus::Done: break;
  }
  // Unbinding comes before ClearVariables, so the text no longer points at entries when they are
  // cleared.
  UnbindVariables(I.mem, I.text);
  UnbindJumps(I.mem, I.text);
  I.trace = TraceState{};
  ClearVariables(I);
  ResetRunState(I);
  CloseFileTable(I);
  throw ToPrompt{true};
}

void VlistCommand(Interp& I) { Vlist(I, false); }
void LvlistCommand(Interp& I) { Vlist(I, true); }
void VxrefCommand(Interp& I) { Vxref(I, false); }
void LvxrefCommand(Interp& I) { Vxref(I, true); }
void XrefCommand(Interp& I) { Xref(I, false); }
void LxrefCommand(Interp& I) { Xref(I, true); }

}  // namespace kalmir
