// The line back end's own line editor: the text a row of keys leaves, and
// what it writes to show it on a terminal of some width.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/console_backend.h"
#include "host/line_edit.h"

namespace kalmir {
namespace {

constexpr int kLeft = ExtendedKey(0x4B), kRight = ExtendedKey(0x4D), kHome = ExtendedKey(0x47),
              kEnd = ExtendedKey(0x4F), kUp = ExtendedKey(0x48), kDown = ExtendedKey(0x50),
              kDel = ExtendedKey(0x53), kIns = ExtendedKey(0x52), kF4 = ExtendedKey(0x3E),
              kCtrlLeft = ExtendedKey(0x73);

struct Editor {
  explicit Editor(CodePage cp = CodePage::Bytes) : edit(cp) { edit.Begin(3, 20); }
  LineEdit::Outcome Type(const std::vector<int>& keys) {
    LineEdit::Outcome o = LineEdit::Outcome::Editing;
    for (int k : keys) {
      o = edit.Key(k, context, shown);
      if (o != LineEdit::Outcome::Editing) break;
    }
    return o;
  }
  LineEdit::Outcome Text(const std::string& s) {
    std::vector<int> keys;
    for (char c : s) keys.push_back(uint8_t(c));
    return Type(keys);
  }

  LineEdit edit;
  LineInputContext context{
      [](int n) -> std::string_view { return n == 4 ? "list \x19" : "run\x19\r"; }};
  std::string shown;
};

TEST(LineEditTest, EditingKeys) {
  struct Case {
    std::vector<int> keys;
    const char* text;
  } cases[] = {
      {{'a', 'c', kLeft, 'b'}, "abc"},
      {{'a', 'b', 'c', kHome, kDel, kEnd, 'd'}, "bcd"},
      {{'a', 'b', 'c', 0x08, 0x08, 'x'}, "ax"},
      {{'a', 'b', 'c', kLeft, kLeft, 0x19}, "a"},                  // Ctrl-Y: to the end
      {{'a', 'b', kIns, kHome, 'x'}, "xb"},                        // overwriting
      {{'o', 'n', 'e', ' ', 't', 'w', 'o', kCtrlLeft, 'X'}, "one Xtwo"},
      {{'a', 0x13, 0x13, 0x04, 'b'}, "ab"},                        // Ctrl-S, Ctrl-D
      {{'a', 0x1B, 0x17, 0x1A, 0x12, 0x1C, ExtendedKey(0x85)}, "a"},  // nothing on a stream
  };
  for (const Case& c : cases) {
    Editor e;
    EXPECT_EQ(e.Type(c.keys), LineEdit::Outcome::Editing);
    EXPECT_EQ(e.edit.text(), c.text);
  }
}

TEST(LineEditTest, EnterAbandonAndFunctionKeys) {
  Editor e;
  EXPECT_EQ(e.Text("print 1\r"), LineEdit::Outcome::Entered);
  EXPECT_EQ(e.edit.text(), "print 1");
  e.edit.Begin(0, 20);
  EXPECT_EQ(e.Text(std::string("xyz\x03")), LineEdit::Outcome::Abandoned);
  e.edit.Begin(0, 20);
  EXPECT_EQ(e.Type({'a', 'b', kHome, kF4}), LineEdit::Outcome::Editing);
  EXPECT_EQ(e.edit.text(), "list ");                           // its 0x19 erased "ab"
  e.edit.Begin(0, 20);
  EXPECT_EQ(e.Type({ExtendedKey(0x3F)}), LineEdit::Outcome::Entered);   // F5: "run" and Enter
  EXPECT_EQ(e.edit.text(), "run");
}

TEST(LineEditTest, UpAndDownRecallEarlierLines) {
  Editor e;
  e.Text("one\r");
  e.edit.Begin(0, 20);
  e.Text("two\r");
  e.edit.Begin(0, 20);
  e.Text("new");
  e.Type({kUp});
  EXPECT_EQ(e.edit.text(), "two");
  e.Type({kUp, kUp});
  EXPECT_EQ(e.edit.text(), "one");
  e.Type({kDown, kDown});
  EXPECT_EQ(e.edit.text(), "new");                              // the line being typed comes back
}

// A line that starts in column 3 of a 20-column terminal: the cursor moves
// by rows and columns relative to where it is.
TEST(LineEditTest, CursorMovementOverWrappedRows) {
  Editor e;
  e.Text(std::string(20, 'x'));                                 // 17 on the first row, 3 below
  e.shown.clear();
  e.Type({kHome});                                             // (23 -> 3): one row up
  EXPECT_EQ(e.shown, "\x1b[1A");
  e.shown.clear();
  e.Type({kRight, kRight});                                    // two columns on
  EXPECT_EQ(e.shown, "\r\x1b[4C\r\x1b[5C");
  e.shown.clear();
  e.Type({kEnd});
  EXPECT_EQ(e.shown, "\x1b[1B\r\x1b[3C");
  // Typing to the right margin: a blank and CR put the cursor into the next row.
  e.edit.Begin(18, 20);
  e.shown.clear();
  e.Text("ab");
  EXPECT_EQ(e.shown, "a\x1b[Jb \r\x1b[J");
}

TEST(LineEditTest, ShiftJisCharactersMoveAndEraseWhole) {
  Editor e(CodePage::ShiftJis);
  e.Type({'a', 0x82, 0xA0, 'b', kLeft, kLeft, 0x08});
  EXPECT_EQ(e.edit.text(), "\x82\xA0" "b");
  e.Type({kDel});
  EXPECT_EQ(e.edit.text(), "b");
}

// The two bytes of a typed Shift-JIS character arrive as two keys: once the
// trail byte is in, the terminal must show the character (here U+3042 and
// U+3044), not each byte on its own.
TEST(LineEditTest, ShiftJisCharacterTypedIsShownWhole) {
  Editor e(CodePage::ShiftJis);
  e.Type({0x82, 0xA0});
  EXPECT_NE(e.shown.find("\xE3\x81\x82"), std::string::npos) << e.shown;
  e.Type({'b', kLeft, 0x82, 0xA2});                            // in front of the b
  EXPECT_EQ(e.edit.text(), "\x82\xA0\x82\xA2" "b");
  EXPECT_NE(e.shown.find("\xE3\x81\x84" "b"), std::string::npos) << e.shown;
  e.shown.clear();
  e.Type({kHome, kIns, 0x82, 0xA2});                           // over the first one
  EXPECT_EQ(e.edit.text(), "\x82\xA2\x82\xA2" "b");
  EXPECT_NE(e.shown.find("\xE3\x81\x84\xE3\x81\x84" "b"), std::string::npos) << e.shown;
}

}  // namespace
}  // namespace kalmir
