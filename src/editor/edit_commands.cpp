#include "editor/edit_commands.h"

#include <algorithm>
#include <cstdio>

#include "editor/program_lines.h"
#include "exec/labels.h"
#include "host/error.h"
#include "text/line_store.h"
#include "text/tokens.h"
#include "value/eval.h"

namespace kalmir {

namespace {

bool AtStatementEnd(const Interp& I) {
  uint8_t b = PeekItem(I);
  return b == tok::kEol || b == tok::kColon || b == tok::kElse || b == tok::kEndif;
}

// The line argument: nothing (0), a line number, or a label standing for
// the line that begins with it.
uint16_t LineArgument(Interp& I) {
  if (AtStatementEnd(I)) return 0;
  uint16_t n;
  if (PeekItem(I) == tok::kLabel || PeekItem(I) == tok::kLabelBound) {
    uint16_t rec = FindLabelLine(I.mem, I.tp);
    if (rec == 0) Raise(ErrorCode::UndefinedLine);
    n = LineRecordView::Number(I.mem, rec);
    I.tp = uint16_t(I.tp + 4 + I.mem.byte(uint16_t(I.tp + 1)));
  } else {
    EvalExpression(I);
    WordResult w = ValueAsWord(TopValue(I));
    I.calc.Pop();
    if (!w.ok) Raise(ErrorCode::IllegalParameter);
    n = w.value;
  }
  if (!AtStatementEnd(I)) Raise(ErrorCode::SyntaxError);
  return n;
}

}  // namespace

// The lines around the target listed from the window's top: N lines before
// it (N = (B - T) / 2 - 2, at least 2), then on while whole lines fit; the
// cursor goes to column 8 of the target's row (or of the last line before
// it). The prompt follows without "OK ".
void EditCommand(Interp& I) {
  uint16_t n = LineArgument(I);
  if (I.hooks.leaveGraphics) I.hooks.leaveGraphics(I);
  if (I.text.Empty()) return;
  I.con.ClearScreen();
  int targetRow = I.con.top();
  UnbindJumps(I.mem, I.text);
  uint16_t target = n != 0 ? n : I.currentLine;
  I.currentLine = target;
  std::vector<uint16_t> records = ProgramRecords(I);
  size_t before = size_t(std::max(2, (I.con.bottom() - I.con.top()) / 2 - 2));
  size_t at = FirstAtLeast(I, records, target);
  for (size_t i = at - std::min(at, before); i < records.size(); ++i) {
    std::string text = ListingText(I, records[i]);
    int end = I.con.row() + RowsFor(I, text.size());
    if (end > I.con.bottom()) break;
    if (LineRecordView::Number(I.mem, records[i]) <= target) targetRow = I.con.row();
    ShowOnScreen(I, text, end < I.con.bottom());
    if (end == I.con.bottom()) break;
  }
  // A host that edits lines itself (the line back end) cannot put the
  // cursor into a listed line: typing starts below the listing there.
  if (I.con.editsLines()) {
    I.con.CondNewLine();
  } else {
    I.con.SetCursor(8, targetRow);
  }
  throw ToPrompt{false};
}

// Auto mode from line n, or from the last line + 10; typing starts at
// column 8.
void AutoCommand(Interp& I) {
  uint16_t n = LineArgument(I);
  if (I.hooks.leaveGraphics) I.hooks.leaveGraphics(I);
  if (n == 0) {
    std::vector<uint16_t> records = ProgramRecords(I);
    if (records.empty()) {
      n = 10;
    } else {
      uint16_t last = LineRecordView::Number(I.mem, records.back());
      n = last > 0xFFFF - 10 ? last : uint16_t(last + 10);
    }
  }
  I.autoMode.on = true;
  I.autoMode.last = uint16_t(n - 10);
  I.autoMode.column = 8;
  I.trace = TraceState{};
  throw ToPrompt{false};
}

void OfferAutoLine(Interp& I) {
  uint16_t m = uint16_t(I.autoMode.last + 10);
  FoundLine found = FindLine(I.mem, m);
  if (found.exact) {
    UnbindJumps(I.mem, I.text);
    ShowOnScreen(I, ListingText(I, found.pos), false);
    int first = I.con.screen().LineFirstRow(I.con.row());
    I.con.SetCursor(5 + LineRecordView::Indent(I.mem, found.pos), first);
    I.con.Sync();
    return;
  }
  char number[8];
  std::snprintf(number, sizeof number, "%5u", unsigned(m));
  std::string text = number;
  while (int(text.size()) < I.autoMode.column) text += ' ';
  ShowOnScreen(I, text, false);
}

void NoteStoredLine(Interp& I, uint16_t number, uint8_t indent) {
  I.autoMode.last = number;
  I.autoMode.column = uint8_t(std::min(5 + indent, 255));
  I.currentLine = number;
}

}  // namespace kalmir
