#include "host/line_edit.h"

namespace kalmir {

namespace {

void AppendNumber(std::string& out, size_t n) { out += std::to_string(n); }

void CursorBy(std::string& out, size_t n, char direction) {
  if (n == 0) return;
  out += "\x1b[";
  AppendNumber(out, n);
  out += direction;
}

}  // namespace

void LineEdit::Begin(int startColumn, int width) {
  width_ = width > 0 ? width : 80;
  start_ = startColumn >= 0 ? startColumn % width_ : 0;
  text_.clear();
  cursor_ = shown_ = 0;
  overwrite_ = false;
  leadTyped_ = false;
  recall_ = history_.size();
  newLine_.clear();
}

LineEdit::Outcome LineEdit::Key(int key, const LineInputContext& context, std::string& out) {
  // A Shift-JIS character is typed as two keys, its lead byte and then its
  // trail byte: the trail byte completes that character.
  const bool trail = leadTyped_;
  leadTyped_ = false;
  if (key > 0xFFFF) return Outcome::Editing;
  uint8_t c = KeyChar(key);
  if (c == 0) return KeyScan(key) ? Extended(KeyScan(key), context, out) : Outcome::Editing;
  if (c < 0x20) return Control(c, out);
  if (overwrite_ && !trail && cursor_ < text_.size()) {
    Erase(cursor_, CharEnd(cursor_));
  }
  Insert(c);
  leadTyped_ = cp_ == CodePage::ShiftJis && !trail && IsShiftJisLead(c);
  // The character the byte belongs to is written again whole.
  Refresh(CharStart(cursor_), out);
  MoveTo(cursor_, out);
  return Outcome::Editing;
}

LineEdit::Outcome LineEdit::Control(uint8_t code, std::string& out) {
  switch (code) {
    case 0x0D:
      Enter(out);
      return Outcome::Entered;
    case 0x03:
      // The line goes as if it had not been typed: the console saw none of it.
      MoveTo(0, out);
      out += "\x1b[J";
      return Outcome::Abandoned;
    case 0x08:
      if (cursor_ == 0) break;
      {
        size_t from = CharStart(cursor_);
        Erase(from, cursor_);
        cursor_ = from;
        Refresh(from, out);
      }
      break;
    case 0x07:
      if (cursor_ >= text_.size()) break;
      Erase(cursor_, CharEnd(cursor_));
      Refresh(cursor_, out);
      break;
    case 0x19:
      text_.resize(cursor_);
      Refresh(cursor_, out);
      break;
    case 0x13: cursor_ = CharStart(cursor_); break;
    case 0x04: cursor_ = CharEnd(cursor_); break;
    case 0x01: case 0x11: cursor_ = 0; break;
    case 0x06: cursor_ = text_.size(); break;
    case 0x05:
      if (recall_ == 0) break;
      if (recall_ == history_.size()) newLine_ = text_;
      Replace(history_[--recall_], out);
      break;
    case 0x18:
      if (recall_ >= history_.size()) break;
      ++recall_;
      Replace(recall_ == history_.size() ? newLine_ : history_[recall_], out);
      break;
    case 0x16:
      overwrite_ = !overwrite_;
      break;
    case 0x09: {
      size_t at = cursor_;
      size_t blanks = 8 - (size_t(start_) + cursor_) % 8;
      for (size_t i = 0; i < blanks; ++i) Insert(' ');
      Refresh(at, out);
      break;
    }
    default:
      break;   // the screen editor's navigation and the rest: nothing on a stream
  }
  MoveTo(cursor_, out);
  return Outcome::Editing;
}

LineEdit::Outcome LineEdit::Extended(uint8_t scan, const LineInputContext& context,
                                     std::string& out) {
  switch (scan) {
    case 0x4B: return Control(0x13, out);   // Left
    case 0x4D: return Control(0x04, out);   // Right
    case 0x47: return Control(0x01, out);   // Home
    case 0x4F: return Control(0x06, out);   // End
    case 0x48: return Control(0x05, out);   // Up
    case 0x50: return Control(0x18, out);   // Down
    case 0x52: return Control(0x16, out);   // Ins
    case 0x53: return Control(0x07, out);   // Del
    case 0x51: return Control(0x03, out);   // PgDn
    case 0x73:                              // Ctrl-Left: to the start of a word
      while (cursor_ > 0 && text_[cursor_ - 1] == ' ') --cursor_;
      while (cursor_ > 0 && text_[cursor_ - 1] != ' ') cursor_ = CharStart(cursor_);
      break;
    case 0x74:                              // Ctrl-Right: past the next word
      while (cursor_ < text_.size() && text_[cursor_] != ' ') cursor_ = CharEnd(cursor_);
      while (cursor_ < text_.size() && text_[cursor_] == ' ') ++cursor_;
      break;
    default:
      if (scan >= 0x3B && scan <= 0x44 && context.functionKey) {
        std::string_view s = context.functionKey(scan - 0x3B + 1);
        for (char ch : s) {
          Outcome o = Key(uint8_t(ch), context, out);
          if (o != Outcome::Editing) return o;
        }
      }
      return Outcome::Editing;
  }
  MoveTo(cursor_, out);
  return Outcome::Editing;
}

void LineEdit::Insert(uint8_t b) { text_.insert(text_.begin() + long(cursor_++), char(b)); }

void LineEdit::Erase(size_t from, size_t to) { text_.erase(from, to - from); }

void LineEdit::Replace(const std::string& text, std::string& out) {
  text_ = text;
  cursor_ = text_.size();
  Refresh(0, out);
}

void LineEdit::Enter(std::string& out) {
  MoveTo(text_.size(), out);
  // A line that ends at the right margin has the cursor on the next row already.
  if (text_.empty() || (size_t(start_) + text_.size()) % size_t(width_) != 0) out += "\r\n";
  if (!text_.empty() && (history_.empty() || history_.back() != text_)) {
    if (history_.size() == kHistoryLines) history_.erase(history_.begin());
    history_.push_back(text_);
  }
}

size_t LineEdit::CharStart(size_t pos) const {
  if (pos == 0) return 0;
  if (cp_ != CodePage::ShiftJis) return pos - 1;
  size_t i = 0, last = 0;
  while (i < pos) {
    last = i;
    i = CharEnd(i);
  }
  return last;
}

size_t LineEdit::CharEnd(size_t pos) const {
  if (pos >= text_.size()) return text_.size();
  if (cp_ == CodePage::ShiftJis && IsShiftJisLead(uint8_t(text_[pos])) && pos + 1 < text_.size())
    return pos + 2;
  return pos + 1;
}

void LineEdit::MoveTo(size_t pos, std::string& out) {
  size_t w = size_t(width_);
  size_t from = size_t(start_) + shown_, to = size_t(start_) + pos;
  size_t fromRow = from / w, toRow = to / w;
  if (toRow < fromRow) CursorBy(out, fromRow - toRow, 'A');
  if (toRow > fromRow) CursorBy(out, toRow - fromRow, 'B');
  if (from % w != to % w) {
    out += '\r';
    CursorBy(out, to % w, 'C');
  }
  shown_ = pos;
}

void LineEdit::Refresh(size_t from, std::string& out) {
  MoveTo(from, out);
  Utf8Writer writer(cp_);
  for (size_t i = from; i < text_.size(); ++i) writer.Put(uint8_t(text_[i]), out);
  writer.Finish(out);
  shown_ = text_.size();
  // At the right margin the terminal holds the cursor in the last column
  // until the next character; a blank and CR put it where the count says.
  if (!text_.empty() && (size_t(start_) + text_.size()) % size_t(width_) == 0) out += " \r";
  out += "\x1b[J";
}

}  // namespace kalmir
