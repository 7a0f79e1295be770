#include "editor/program_lines.h"

#include <algorithm>

#include "text/line_store.h"
#include "text/lister.h"

namespace kalmir {

namespace {

uint8_t CharAt(const Interp& I, int col, int row) { return uint8_t(I.con.cell(col, row)); }

bool IsBlank(uint8_t c) { return c == 0 || c == ' '; }

// The line number a row starts with: after blanks and empty cells, decimal
// digits whose value fits in 16 bits. `onlyNumber` when nothing but blanks
// follows it to the row's end.
struct RowNumber {
  bool found = false;
  uint16_t number = 0;
  bool onlyNumber = false;
};

RowNumber ReadRowNumber(const Interp& I, int row) {
  const int w = I.con.width();
  int c = 0;
  while (c < w && IsBlank(CharAt(I, c, row))) ++c;
  uint32_t value = 0;
  int digits = 0;
  for (; c < w; ++c) {
    uint8_t ch = CharAt(I, c, row);
    if (ch < '0' || ch > '9') break;
    value = value * 10 + (ch - '0');
    if (value > 0xFFFF) return {};
    ++digits;
  }
  if (digits == 0) return {};
  RowNumber r{true, uint16_t(value), true};
  for (; c < w; ++c)
    if (!IsBlank(CharAt(I, c, row))) r.onlyNumber = false;
  return r;
}

}  // namespace

std::vector<uint16_t> ProgramRecords(const Interp& I) {
  std::vector<uint16_t> records;
  uint16_t rec = mm::kTextStart;
  for (uint16_t next; (next = LineRecordView::Link(I.mem, rec)) > rec; rec = next)
    records.push_back(rec);
  return records;
}

size_t FirstAtLeast(const Interp& I, const std::vector<uint16_t>& records, uint16_t n) {
  auto it = std::lower_bound(records.begin(), records.end(), n, [&I](uint16_t rec, uint16_t v) {
    return LineRecordView::Number(I.mem, rec) < v;
  });
  return size_t(it - records.begin());
}

std::string ListingText(const Interp& I, uint16_t rec) {
  ListOptions opt;
  opt.school = I.prec.school;
  opt.boundNames = I.text.variablesBound;
  return ListRecord(I.mem, rec, opt);
}

int RowsFor(const Interp& I, size_t n) {
  return n == 0 ? 1 : int((n - 1) / size_t(I.con.width())) + 1;
}

void ShowOnScreen(Interp& I, const std::string& text, bool newLine) {
  for (char c : text) I.con.ScreenPut(uint8_t(c));
  if (newLine) {
    I.con.ScreenPut('\r');
    I.con.ScreenPut('\n');
  }
}

// The first row of the window with a non-blank cell, and from there down
// the first row that starts with a line number. A row holding a number and
// nothing else is passed over: the line number of the next row counts.
std::optional<ListedLine> TopListedLine(const Interp& I) {
  const int w = I.con.width();
  int first = -1;
  for (int r = I.con.top(); r < I.con.bottom() && first < 0; ++r)
    for (int c = 0; c < w; ++c)
      if (!IsBlank(CharAt(I, c, r))) {
        first = r;
        break;
      }
  if (first < 0) return std::nullopt;
  for (int r = first; r < I.con.bottom(); ++r) {
    RowNumber n = ReadRowNumber(I, r);
    if (n.found && !n.onlyNumber) return ListedLine{r, n.number};
  }
  return std::nullopt;
}

std::optional<ListedLine> BottomListedLine(const Interp& I) {
  const int w = I.con.width();
  int last = -1;
  for (int r = I.con.bottom() - 1; r >= I.con.top() && last < 0; --r)
    for (int c = w - 1; c >= 0; --c)
      if (CharAt(I, c, r) != 0) {
        last = r;
        break;
      }
  if (last < 0) return std::nullopt;
  for (int r = I.con.screen().LineFirstRow(last); r >= I.con.top(); --r) {
    RowNumber n = ReadRowNumber(I, r);
    if (n.found) return ListedLine{r, n.number};
  }
  return std::nullopt;
}

}  // namespace kalmir
