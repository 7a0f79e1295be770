#include "console/screen.h"

#include <algorithm>
#include <cstring>

namespace kalmir {

Screen::Screen(Memory& mem, int columns, int rows) : mem_(mem) {
  s_.columns = uint16_t(std::clamp(columns, kMinColumns, kMaxColumns));
  s_.rows = uint16_t(std::clamp(rows, kMinRows, kMaxRows));
  s_.top = 0;
  s_.bottom = uint16_t(s_.rows - 1);
  s_.shadowSegment = mm::shadowSegment(s_.rows, s_.columns);
  cells_ = mem_.para(s_.shadowSegment);
  std::memset(shadow(), 0, size_t(s_.rows) * s_.columns * 2);
}

void Screen::SetCursor(int col, int row) {
  s_.col = int16_t(std::clamp(col, 0, int(s_.columns)));
  s_.row = int16_t(std::clamp(row, 0, s_.rows - 1));
}

bool Screen::RowEmpty(int row) const {
  for (int c = 0; c < s_.columns; ++c)
    if (charAt(c, row) != 0) return false;
  return true;
}

void Screen::FillRow(int row, int fromCol, uint16_t v) {
  uint8_t* p = at(row * s_.columns + fromCol);
  uint8_t* end = at((row + 1) * s_.columns);
  for (; p < end; p += 2) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
  }
  Written(row * s_.columns + fromCol, (row + 1) * s_.columns - 1);
}

void Screen::MoveRows(int to, int from, int count) {
  if (count <= 0) return;
  size_t rowBytes = size_t(s_.columns) * 2;
  std::memmove(shadow() + to * rowBytes, shadow() + from * rowBytes, count * rowBytes);
  if (observer_) observer_->RowsMoved(to, from, count);
}

// ---- Control codes -------------------------------------------------------------

void Screen::Control(uint8_t c) {
  switch (c) {
    case 0x01: case 0x0D: case 0x11:
      s_.col = 0;
      break;
    case 0x02:
      ClearFromRow(s_.row);
      Sync();
      break;
    case 0x04:
      CursorRight();
      break;
    case 0x05:
      if (s_.row > 0) --s_.row;
      break;
    case 0x06: {
      int k = s_.columns;
      while (k > 0 && charAt(k - 1, s_.row) == 0) --k;
      s_.col = int16_t(std::min(k, s_.columns - 1));
      break;
    }
    case 0x07:
      DeleteAtCursor();
      break;
    case 0x08:
      Backspace();
      break;
    case 0x09:
      Tab();
      break;
    case 0x0A:
      CursorDown();
      if (stream_ && streamOn()) StreamNewLine();
      break;
    case 0x18:
      CursorDown();
      break;
    case 0x0C:
      ClearScreen();
      break;
    case 0x0E: case 0x0F:
      InsertRow(s_.row);
      break;
    case 0x13:
      CursorLeft();
      break;
    case 0x19:
      EraseToEndOfLine();
      break;
    default:
      // 0x00, 0x03, 0x0B, 0x10, 0x14, 0x15, 0x1B and 0x1D-0x1F do nothing;
      // 0x12, 0x16, 0x17, 0x1A and 0x1C are handled by the console.
      break;
  }
}

void Screen::Sync() {
  if (s_.col >= s_.columns) {
    s_.col = 0;
    NextRow();
  }
}

void Screen::ScrollUp() {
  int t = s_.top, b = s_.bottom;
  if (b - t < 1) return;
  MoveRows(t, t + 1, b - t - 1);
  FillRow(b - 1, 0, blankCell());
}

void Screen::ScrollDown() {
  int t = s_.top, b = s_.bottom;
  if (b - t < 1) return;
  MoveRows(t + 1, t, b - t - 1);
  FillRow(t, 0, blankCell());
}

void Screen::ClearFromRow(int row) {
  for (int r = row; r < s_.bottom; ++r) FillRow(r, 0, blankCell());
}

void Screen::ClearScreen() {
  s_.col = 0;
  s_.row = int16_t(s_.top);
  ClearFromRow(s_.top);
  Sync();
}

void Screen::InsertRow(int row) {
  if (row >= s_.bottom) return;
  MoveRows(row + 1, row, s_.bottom - 1 - row);
  FillRow(row, 0, blankCell());
}

void Screen::CursorRight() {
  if (++s_.col >= s_.columns) {
    s_.col = 0;
    NextRow();
  }
}

void Screen::CursorLeft() {
  if (s_.col > 0) {
    --s_.col;
  } else if (s_.row > 0) {
    --s_.row;
    s_.col = int16_t(s_.columns - 1);
  }
}

void Screen::CursorDown() {
  if (s_.row + 1 >= s_.bottom) {
    s_.row = int16_t(s_.bottom - 1);
    ScrollUp();
  } else {
    ++s_.row;
  }
}

// The blanks a TAB passes over show as blanks in the text stream; a TAB that
// runs past the row's end leaves the row's last cell empty, so the screen's
// logical line ends there and so does the stream's line.
void Screen::Tab() {
  int from = s_.col;
  int to = (from + 8) & ~7;
  bool toStream = stream_ && streamOn();
  if (to >= s_.columns) {
    s_.col = 0;
    NextRow();
    if (toStream && streamLineOpen_) StreamNewLine();
    return;
  }
  s_.col = int16_t(to);
  if (toStream) {
    for (int k = from; k < to; ++k) stream_->Put(' ');
    streamLineOpen_ = true;
  }
}

// ---- Editing ---------------------------------------------------------------------

int Screen::LineFirstRow(int row) const {
  while (row > s_.top && RowContinues(row - 1)) --row;
  return row;
}

int Screen::LineLastRow(int row) const {
  while (row < s_.bottom - 1 && RowContinues(row)) ++row;
  return row;
}

void Screen::DeleteAtCursor() {
  int cur = s_.row * s_.columns + s_.col;
  int end = LineLastRow(s_.row) * s_.columns + s_.columns - 1;
  while (end > cur && *at(end) == 0) --end;
  if (end < cur) return;
  // Cells after the cursor move one place towards it; 0xFF filler cells are
  // left out on the way.
  int to = cur;
  for (int from = cur + 1; from <= end; ++from) {
    if (*at(from) == 0xFF) continue;
    std::memcpy(at(to++), at(from), 2);
  }
  for (; to <= end; ++to) Memory::store16(at(to), blankCell());
  Written(cur, end);
}

void Screen::Backspace() {
  if (s_.col == 0) {
    if (s_.row <= s_.top) return;
    --s_.row;
    s_.col = int16_t(s_.columns - 1);
    SetCell(s_.col, s_.row, uint16_t(' ' | (s_.textAttribute << 8)));
  } else {
    --s_.col;
  }
  DeleteAtCursor();
}

void Screen::EraseToEndOfLine() {
  int r = s_.row;
  int c = s_.col;
  for (;;) {
    bool more = RowContinues(r);
    FillRow(r, c, blankCell());
    if (!more || r + 1 >= s_.bottom) break;
    ++r;
    c = 0;
  }
}

void Screen::OpenCell() {
  int w = s_.columns;
  int cur = s_.row * w + s_.col;
  int last = LineLastRow(s_.row);
  int end = last * w + w - 1;
  uint16_t pushed = Memory::load16(at(end));
  if (end > cur) std::memmove(at(cur + 1), at(cur), size_t(end - cur) * 2);
  Written(cur, end);
  SetCell(s_.col, s_.row, uint16_t(' ' | (s_.textAttribute << 8)));
  // A last row that is now full joins whatever follows it, so the line takes
  // one more row: the empty row below, a row inserted below, or at the
  // window's end the row that scrolling frees.
  if ((pushed & 0xFF) == 0 && !RowContinues(last)) return;
  int next = last + 1;
  if (next < s_.bottom) {
    if (!RowEmpty(next)) InsertRow(next);
  } else {
    if (s_.row == s_.top) return;   // the cursor row would leave the window: drop the cell
    ScrollUp();
    --s_.row;
    next = s_.bottom - 1;
  }
  if (pushed & 0xFF) SetCell(0, next, pushed);
}

// ---- Text stream --------------------------------------------------------------------

void Screen::EndStreamLine() {
  if (stream_ && streamLineOpen_) StreamNewLine();
}

void Screen::StreamEnter(bool shown, bool quiet) {
  if (!stream_) return;
  if (!shown && (!quiet || streamLineOpen_)) stream_->Put('\n');
  streamLineOpen_ = false;
}

}  // namespace kalmir
