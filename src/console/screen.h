// The text screen model: geometry, the scrolling window, the cursor, the
// attributes and the shadow buffer of cells in the memory image, with the
// routine that writes one character (printable or control code) to it.
//
// The shadow holds R x W 16-bit cells, row by row (low byte the character,
// high byte the attribute), at the top of conventional memory. Character 0
// marks an empty cell, one nothing was written to since it was cleared. A
// logical line is a run of rows in which every row but the last ends in a
// non-empty cell (the text ran past the right edge).
//
// The window is rows T..B-1; rows outside it (the function-key line R-1)
// do not scroll. Scrolling and clearing put blank cells (character 0, text
// attribute) into the shadow.
//
// When the host has a text stream the model also writes the text there, as
// it appears: printable characters as they are written, LF as a line end.
// Cursor movement, CR, scrolling and clearing act on the model only.
#pragma once

#include <cstdint>

#include "host/console_backend.h"
#include "host/memory.h"

namespace kalmir {

// Told of every change to the shadow's cells, so that a graphics screen can
// show the text as the video BIOS draws it in a graphics mode. Cells are
// numbered row * W + column; the observer reads their new contents from the
// shadow.
class ScreenObserver {
 public:
  virtual ~ScreenObserver() = default;
  // Cells first..last now hold what is to be shown.
  virtual void CellsWritten(int first, int last) = 0;
  // Whole rows from..from + count - 1 moved to start at row `to` (a scroll).
  virtual void RowsMoved(int to, int from, int count) = 0;
};

// The screen's state: plain data, saved with the interpreter's state image.
struct ScreenState {
  uint16_t columns = 80;        // W
  uint16_t rows = 25;           // R
  uint16_t top = 0;             // T, first row of the window
  uint16_t bottom = 24;         // B, the row after the window
  int16_t col = 0;              // K, 0..W (W only until the next sync)
  int16_t row = 0;              // L
  uint8_t textAttribute = 0x07;
  uint8_t fillAttribute = 0x07;
  bool keyLineOn = true;
  CursorShape cursor = CursorShape::Hidden;
  uint16_t shadowSegment = 0;   // paragraph of the shadow buffer
};

class Screen {
 public:
  static constexpr int kMinColumns = 16;
  static constexpr int kMaxColumns = 216;   // five rows of text must fit the input line
  static constexpr int kMinRows = 7;
  static constexpr int kMaxRows = 60;
  static constexpr uint16_t kKeyLineBlank = 0x0700;

  // A screen of `columns` x `rows` (clamped to the supported range), the
  // window over all rows but the last, the cursor at the window's top left.
  Screen(Memory& mem, int columns, int rows);

  ScreenState& state() { return s_; }
  const ScreenState& state() const { return s_; }
  int width() const { return s_.columns; }
  int height() const { return s_.rows; }
  int top() const { return s_.top; }
  int bottom() const { return s_.bottom; }
  int column() const { return s_.col; }
  int row() const { return s_.row; }
  void SetCursor(int col, int row);
  uint16_t blankCell() const { return uint16_t(s_.textAttribute) << 8; }

  // ---- Cells --------------------------------------------------------------------
  uint8_t* shadow() { return cells_; }
  const uint8_t* shadow() const { return cells_; }
  uint16_t cell(int col, int row) const { return Memory::load16(at(row * s_.columns + col)); }
  uint8_t charAt(int col, int row) const { return *at(row * s_.columns + col); }
  void SetCell(int col, int row, uint16_t v) {
    int i = row * s_.columns + col;
    Memory::store16(at(i), v);
    if (observer_) observer_->CellsWritten(i, i);
  }
  // The row's last cell holds a character: the logical line goes on below.
  bool RowContinues(int row) const { return charAt(s_.columns - 1, row) != 0; }
  bool RowEmpty(int row) const;
  void FillRow(int row, int fromCol, uint16_t v);

  // ---- Writing ------------------------------------------------------------------
  // One character: 0x20 and up are printable (0xFF included); 0x00-0x1C are
  // control codes; 0x1D-0x1F do nothing. The editor's codes (0x12, 0x16,
  // 0x17, 0x1A, 0x1C) are the console's; here they do nothing.
  void Put(uint8_t c) {
    if (c >= 0x20) PutPrintable(c);
    else Control(c);
  }
  void PutPrintable(uint8_t c) {
    if (s_.col >= s_.columns) Sync();
    SetCell(s_.col, s_.row, uint16_t(c | (s_.textAttribute << 8)));
    if (stream_ && streamOn()) {
      stream_->Put(c);
      streamLineOpen_ = true;
    }
    if (++s_.col == s_.columns) {
      s_.col = 0;
      NextRow();
    }
  }
  void Control(uint8_t c);

  // ---- Cursor and window operations ---------------------------------------------------
  // K = W wraps to column 0 of the next row (scrolling at the window's end).
  void Sync();
  void ScrollUp();
  void ScrollDown();
  void ClearFromRow(int row);        // rows `row`..B-1 become blank
  void ClearScreen();                // cursor to (0, T), the window blank
  void InsertRow(int row);           // rows row..B-2 move down, row becomes blank
  void CursorRight();
  void CursorLeft();
  void CursorDown();
  void Tab();
  void DeleteAtCursor();
  void Backspace();
  void EraseToEndOfLine();
  // Insert mode: a blank at the cursor and the rest of the logical line one
  // place to the right, growing the line by a row when needed.
  void OpenCell();

  // ---- Logical lines --------------------------------------------------------------
  // The first row of the logical line that holds `row` (not above T).
  int LineFirstRow(int row) const;
  // The last row of the logical line from `row` on (not below B-1).
  int LineLastRow(int row) const;

  // ---- Observer (graphics modes) -----------------------------------------------------
  void SetObserver(ScreenObserver* observer) { observer_ = observer; }

  // ---- Text stream ------------------------------------------------------------------
  void AttachStream(TextStream* stream) { stream_ = stream; }
  // While `typing`, characters come from the keyboard and reach the stream
  // only when `echo` is set.
  void SetTyping(bool typing, bool echo) {
    typing_ = typing;
    echo_ = echo;
  }
  bool streamLineOpen() const { return stream_ && streamLineOpen_; }
  // Ends the stream's current line if it holds characters.
  void EndStreamLine();
  // Ends the stream line for a line end the screen shows: the Enter of a
  // typed line (`shown`: the host has shown it already).
  void StreamEnter(bool shown, bool quiet);

 private:
  uint8_t* at(int index) { return shadow() + 2 * index; }
  const uint8_t* at(int index) const { return shadow() + 2 * index; }
  bool streamOn() const { return !typing_ || echo_; }
  void StreamNewLine() {
    stream_->Put('\n');
    streamLineOpen_ = false;
  }
  // L + 1; at the window's end L stays on B-1 and the window scrolls up.
  void NextRow() {
    if (++s_.row >= s_.bottom) {
      s_.row = int16_t(s_.bottom - 1);
      ScrollUp();
    }
  }
  void MoveRows(int to, int from, int count);
  void Written(int first, int last) {
    if (observer_) observer_->CellsWritten(first, last);
  }

  Memory& mem_;
  ScreenState s_;
  uint8_t* cells_;          // the shadow in the image (the image never moves)
  TextStream* stream_ = nullptr;
  ScreenObserver* observer_ = nullptr;
  bool typing_ = false;
  bool echo_ = true;
  bool streamLineOpen_ = false;
};

}  // namespace kalmir
