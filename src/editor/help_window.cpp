/*
 * Shows a help entry in a framed window over the text screen, waits for a key and puts the covered
 * cells back. The keyword comes from the statement's argument or from the word at the cursor; an
 * empty one asks for the overview entry. Both ways end in the same lookup, which raises an error
 * before anything is drawn when no entry answers.
 */
#include "editor/help_window.h"

#include <algorithm>
#include <vector>

#include "editor/help_texts.h"
#include "ext/graphics_mode.h"
#include "files/name_argument.h"
#include "host/error.h"
#include "text/tokens.h"
#include "value/eval.h"

namespace kalmir {

namespace {

// Bounds both the walk left from the cursor and the cells read from the word's start.
constexpr int kWordCells = 16;
constexpr uint8_t kWindowAttribute = 0x70;   // black on light grey, as the key labels

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool AtStatementEnd(uint8_t b) {
  return b == tok::kEol || b == tok::kColon || b == tok::kElse || b == tok::kEndif;
}

// Views of the lines without their line ends; an empty text still gives one empty line.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (size_t pos = 0; pos <= text.size();) {
    size_t eol = text.find('\n', pos);
    if (eol == std::string_view::npos) eol = text.size();
    lines.push_back(text.substr(pos, eol - pos));
    pos = eol + 1;
  }
  return lines;
}

// The frame's characters: box drawing in code page 437, else ASCII.
struct Frame {
  uint8_t topLeft, top, topRight, side, bottomLeft, bottomRight;
};
Frame FrameFor(CodePage cp) {
  if (cp == CodePage::Cp437) return {0xDA, 0xC4, 0xBF, 0xB3, 0xC0, 0xD9};
  return {'+', '-', '+', '|', '+', '+'};
}

void ShowEntry(Interp& I, std::string_view keyword) {
  std::optional<std::string_view> text = FindHelp(keyword);
  if (!text) Raise(ErrorCode::CannotDo);
  ShowHelpWindow(I.con, *text);
}

}  // namespace

// Walks left to the word's start, then reads right from there, so the cursor may stand inside the
// word or just behind it. Cells beyond the row's end read as blanks. The result is empty when no
// word starts there.
std::string KeywordAtCursor(const Console& con) {
  const int row = con.row();
  const int width = con.width();
  auto at = [&](int x) { return x < width ? char(con.cell(x, row) & 0xFF) : ' '; };
  int start = std::min(con.column(), width - 1);
  for (int n = 0; n < kWordCells && start > 0; ++n) {
    char c = at(start - 1);
    if (IsLetter(c) || IsDigit(c)) {
      --start;
      continue;
    }
    // A leading "#" or "_" belongs to the word but ends the walk.
    if (c == '#' || c == '_') --start;
    break;
  }
  std::string cells;
  for (int x = start; x < start + kWordCells; ++x) cells += at(x) == 0 ? ' ' : at(x);
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  // Whatever follows the two letters is left out, so "fnarea" also gives "fn".
  if (lower(cells[0]) == 'f' && lower(cells[1]) == 'n') return "fn";
  if (!(IsLetter(cells[0]) || cells[0] == '#' || cells[0] == '_')) return {};
  std::string word(1, lower(cells[0]));
  size_t i = 1;
  for (; i < cells.size(); ++i) {
    char c = cells[i];
    if (IsLetter(c)) {
      word += lower(c);
      continue;
    }
    // One such character is taken and closes the word, as in "left$".
    if (c == '$' || c == '#' || IsDigit(c)) {
      word += c;
      ++i;
    }
    break;
  }
  // In "print #1" the word stops at 5, with the blank there and "#" at 6, which gives "print#".
  if (i + 1 < cells.size() && cells[i] == ' ' && cells[i + 1] == '#') word += '#';
  return word;
}

// The lines cut to at most `width` characters, each at its last blank that
// fits (a word longer than the width is cut where it must).
std::vector<std::string_view> Wrapped(const std::vector<std::string_view>& lines, int width) {
  std::vector<std::string_view> out;
  // At least 1, since a width of 0 would cut nothing off and the loop would not end.
  const size_t w = size_t(std::max(width, 1));
  for (std::string_view l : lines) {
    while (l.size() > w) {
      // The search includes index w, because a blank there still leaves w characters before it: at
      // width 5 "print a$" becomes "print" and "a$", the blank dropped. A blank at 0 would give an
      // empty line, so the cut is then made at w.
      size_t cut = l.find_last_of(' ', w);
      size_t next = cut;
      if (cut == std::string_view::npos || cut == 0) cut = next = w;
      else ++next;
      out.push_back(l.substr(0, cut));
      l.remove_prefix(next);
    }
    out.push_back(l);
  }
  return out;
}

void ShowHelpWindow(Console& con, std::string_view text) {
  const std::vector<std::string_view> entry = Lines(text);
  const int screenWidth = con.width();
  const int top = con.top(), rows = con.bottom() - con.top();
  int inner = 0;
  for (std::string_view l : entry) inner = std::max(inner, int(l.size()));
  // The frame and one blank on each side take 4 columns, so 80 columns leave at most 76 for text.
  inner = std::min(inner, screenWidth - 4);
  std::vector<std::string_view> lines = Wrapped(entry, inner);
  // Lines that don't fit between the top and bottom edges are left out of the window.
  if (int(lines.size()) > rows - 2) lines.resize(size_t(std::max(rows - 2, 0)));
  const int width = inner + 4, height = int(lines.size()) + 2;
  const int left = (screenWidth - width) / 2;
  const int y0 = top + std::max(0, (rows - height) / 2);

  // The cells under the window, put back afterwards.
  std::vector<uint16_t> under;
  for (int y = y0; y < y0 + height; ++y)
    for (int x = left; x < left + width; ++x) under.push_back(con.cell(x, y));

  const Frame f = FrameFor(con.codePage());
  auto put = [&](int x, int y, uint8_t c) {
    // The character is the cell's low byte and the attribute its high byte: "A" (0x41) is stored
    // as 0x7041.
    con.screen().SetCell(x, y, uint16_t(c | (kWindowAttribute << 8)));
  };
  for (int y = y0; y < y0 + height; ++y) {
    bool edge = y == y0 || y == y0 + height - 1;
    for (int x = left; x < left + width; ++x) put(x, y, edge ? f.top : ' ');
    put(left, y, y == y0 ? f.topLeft : edge ? f.bottomLeft : f.side);
    put(left + width - 1, y, y == y0 ? f.topRight : edge ? f.bottomRight : f.side);
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string_view l = lines[i].substr(0, size_t(inner));
    for (size_t k = 0; k < l.size(); ++k) put(left + 2 + int(k), y0 + 1 + int(i), uint8_t(l[k]));
  }
  // The whole entry goes out here, neither wrapped nor cut to the window's height.
  for (std::string_view l : entry) con.StreamText(l);

  // Read before hiding, so that a cursor already hidden stays hidden afterwards.
  const CursorShape cursor = con.cursorShape();
  con.HideCursor();
  con.ReadKey();
  size_t k = 0;
  // Same row by row order as when the cells were saved; `k` relies on it.
  for (int y = y0; y < y0 + height; ++y)
    for (int x = left; x < left + width; ++x) con.screen().SetCell(x, y, under[k++]);
  if (cursor != CursorShape::Hidden) con.ShowCursor();
}

// In a graphics mode help shows nothing: the window belongs to the text screen.
void HelpStatement(Interp& I) {
  // The argument is read before the graphics check, so it is consumed in a graphics mode too.
  std::string keyword;
  if (!AtStatementEnd(PeekItem(I))) keyword = NameArgument(I, ErrorCode::SyntaxError);
  if (GraphicsModeOn(I)) return;
  ShowEntry(I, keyword);
}

void HelpAtCursor(Interp& I) {
  if (GraphicsModeOn(I)) return;
  ShowEntry(I, KeywordAtCursor(I.con));
  I.con.ShowCursor();
  I.con.Sync();
}

}  // namespace kalmir
