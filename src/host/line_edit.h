// The small line editor of the line back end: one line of text edited on a
// terminal that shows the interpreter as a stream. It takes PC keys and
// answers with the bytes that show the change on the terminal (relative
// cursor movement of the VT100 kind, so the line may start anywhere in a
// row and wrap over several).
//
// Keys: characters are inserted (Ins or Ctrl-V switches to overwriting);
// Left/Right (Ctrl-S, Ctrl-D) move, Ctrl-Left/Ctrl-Right by words,
// Home/End (Ctrl-A or Ctrl-Q, Ctrl-F) to the ends; Backspace, Del (Ctrl-G)
// and Ctrl-Y (to the end) erase; Up/Down (Ctrl-E, Ctrl-X) recall earlier
// lines; F1-F10 type their strings (0x19 in one erases to the end, 0x0D
// enters the line); Enter enters it; Ctrl-C or PgDn abandons it. Other
// keys do nothing here: escape sequences never enter the line.
//
// The text is in the code page's bytes; a Shift-JIS character (two bytes,
// two columns) is moved over and erased whole. A byte takes one column.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/code_page.h"
#include "host/console_backend.h"

namespace kalmir {

class LineEdit {
 public:
  enum class Outcome { Editing, Entered, Abandoned };
  static constexpr size_t kHistoryLines = 100;

  explicit LineEdit(CodePage cp) : cp_(cp), writer_(cp) {}

  // A new, empty line; the terminal's cursor is in column `startColumn` of
  // a terminal `width` columns wide.
  void Begin(int startColumn, int width);
  // One key; appends what shows its effect to `out`.
  Outcome Key(int key, const LineInputContext& context, std::string& out);
  const std::string& text() const { return text_; }

 private:
  Outcome Control(uint8_t code, std::string& out);
  Outcome Extended(uint8_t scan, const LineInputContext& context, std::string& out);
  void Insert(uint8_t b);
  void Erase(size_t from, size_t to);
  void Replace(const std::string& text, std::string& out);
  void Enter(std::string& out);
  size_t CharStart(size_t pos) const;       // the character that holds byte `pos - 1`
  size_t CharEnd(size_t pos) const;         // after the character at `pos`
  // Terminal output: the cursor to byte position `pos`; the text from
  // `from` on written out again (and whatever followed it erased).
  void MoveTo(size_t pos, std::string& out);
  void Refresh(size_t from, std::string& out);

  CodePage cp_;
  Utf8Writer writer_;
  std::string text_;
  size_t cursor_ = 0;       // byte position of the cursor in text_
  size_t shown_ = 0;        // where the terminal's cursor is
  int start_ = 0;
  int width_ = 80;
  bool overwrite_ = false;
  bool leadTyped_ = false;   // the last key was a Shift-JIS lead byte
  std::vector<std::string> history_;
  size_t recall_ = 0;       // history_.size() while on the new line
  std::string newLine_;     // the new line while an earlier one is shown
};

}  // namespace kalmir
