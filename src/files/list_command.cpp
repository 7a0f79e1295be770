/*
 * Prints a range of program lines on the console, with the printer added on request. A command
 * first parses its range from the tokens at I.tp, then walks the line records by their links and
 * turns each into text. I.listEnd holds the last number to print and is tested afresh for each
 * line, so a pause can end the walk early.
 */
#include "files/list_command.h"

#include <string>

#include "exec/labels.h"
#include "host/clock.h"
#include "host/error.h"
#include "text/line_store.h"
#include "text/lister.h"
#include "text/tokens.h"
#include "value/eval.h"

namespace kalmir {

namespace {

bool AtStatementEnd(uint8_t b) {
  return b == tok::kEol || b == tok::kColon || b == tok::kElse || b == tok::kEndif;
}

bool IsLabelItem(uint8_t b) { return b == tok::kLabel || b == tok::kLabelBound; }

bool AtLabel(const Interp& I) {
  uint8_t b = PeekItem(I);
  return IsLabelItem(b) || (b == tok::kFn && IsLabelItem(I.mem.byte(uint16_t(I.tp + 1))));
}

// A label bound: the number of the line that begins with its definition.
uint16_t LabelBound(Interp& I) {
  if (PeekItem(I) == tok::kFn) ++I.tp;
  uint16_t rec = FindLabelLine(I.mem, I.tp);
  if (rec == 0) Raise(ErrorCode::UndefinedLine);
  // The item takes 4 bytes plus the count in its second byte: a count of 5 moves I.tp on by 9.
  I.tp = uint16_t(I.tp + 4 + I.mem.byte(uint16_t(I.tp + 1)));
  return LineRecordView::Number(I.mem, rec);
}

// The bound before "-": a line number or a label.
uint16_t FirstBound(Interp& I) {
  if (AtLabel(I)) return LabelBound(I);
  // Only a literal is taken here; evaluating an expression would swallow the "-" as a subtraction,
  // turning 10-20 into -10.
  if (PeekItem(I) != tok::kNumWord) Raise(ErrorCode::SyntaxError);
  uint16_t n = I.mem.word(uint16_t(I.tp + 1));
  I.tp = uint16_t(I.tp + 3);
  return n;
}

// The bound after "-": a label, or an expression whose value is a line
// number (an integer of at most one word).
uint16_t LastBound(Interp& I) {
  if (AtLabel(I)) return LabelBound(I);
  EvalExpression(I);
  WordResult w = ValueAsWord(TopValue(I));
  I.calc.Pop();
  if (!w.ok) Raise(ErrorCode::SyntaxError);
  return w.value;
}

void ListLines(Interp& I, LineRange range, bool printer) {
  ListingOutput output(I, printer);
  if (I.hooks.leaveGraphics) I.hooks.leaveGraphics(I);
  UnbindJumps(I.mem, I.text);
  I.listEnd = range.last;
  ListOptions opt;
  opt.school = I.prec.school;
  opt.boundNames = I.text.variablesBound;
  std::string line;
  uint16_t rec = FindLine(I.mem, range.first).pos;
  // A link that does not point higher ends the walk, so it cannot go round in circles.
  for (uint16_t next; (next = LineRecordView::Link(I.mem, rec)) > rec; rec = next) {
    // An end of 0 makes the next test stop at any line numbered above 0.
    if (!ListingPause(I)) I.listEnd = 0;
    if (LineRecordView::Number(I.mem, rec) > I.listEnd) break;
    I.con.CondNewLine();
    ListRecordInto(I.mem, rec, line, opt);
    I.con.PutString(line);
    I.con.NewLine();
  }
}

}  // namespace

ListingOutput::ListingOutput(Interp& I, bool printer) : I_(I) {
  if (printer) I.con.mask |= kDevPrinter;
}

// Runs also when a break throws out of the listing, so the printer bit does not stay set.
ListingOutput::~ListingOutput() { I_.con.mask &= uint8_t(~kDevPrinter); }

bool ListingPause(Interp& I) {
  if (I.listPauseNanos) SystemTimeSource().Sleep(I.listPauseNanos);
  if (I.con.PollListing() == PollResult::Break) throw ToPrompt{true};
  return !*I.breakArmed;   // the break handler ends the listing
}

bool RangeGiven(const Interp& I) { return !AtStatementEnd(PeekItem(I)); }

LineRange ParseLineRange(Interp& I) {
  LineRange r;
  if (AtStatementEnd(PeekItem(I))) return r;
  if (PeekItem(I) == tok::kMinus) {
    ++I.tp;
    r.last = LastBound(I);
  } else {
    // 10 alone gives 10 to 10, 10- runs to 65535, and 10-20 stops at 20.
    r.first = r.last = FirstBound(I);
    if (PeekItem(I) == tok::kMinus) {
      ++I.tp;
      r.last = AtStatementEnd(PeekItem(I)) ? 0xFFFF : LastBound(I);
    }
  }
  if (!AtStatementEnd(PeekItem(I))) Raise(ErrorCode::SyntaxError);
  return r;
}

void ListCommand(Interp& I) { ListLines(I, ParseLineRange(I), false); }

void LlistCommand(Interp& I) { ListLines(I, ParseLineRange(I), true); }

}  // namespace kalmir
