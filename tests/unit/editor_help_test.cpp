// Help: an entry for every keyword of the four tables, the word the help key
// takes from the screen, and the window drawn over the screen model and
// taken away again.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "console_test_backend.h"
#include "editor/help_texts.h"
#include "editor/help_window.h"
#include "text/keywords.h"

namespace kalmir::testing {
namespace {

// A spelling as `help` is asked for it: without its "(" or "{", and with
// the blank of two-word spellings ("go to", "end if") taken out.
std::string HelpKeyOf(std::string_view spelling) {
  std::string k;
  for (char c : spelling)
    if (c != ' ') k += c;
  while (!k.empty() && (k.back() == '(' || k.back() == '{')) k.pop_back();
  return k;
}

TEST(HelpTexts, EveryKeywordHasAnEntry) {
  const KeywordTableId tables[] = {KeywordTableId::Statement, KeywordTableId::Command,
                                   KeywordTableId::Extended};
  for (KeywordTableId t : tables) {
    for (const Keyword& k : KeywordTable(t)) {
      std::optional<std::string_view> text = FindHelp(HelpKeyOf(k.spelling));
      ASSERT_TRUE(text.has_value()) << "no help for " << k.spelling;
      EXPECT_GE(std::count(text->begin(), text->end(), '\n'), 2) << k.spelling;
      EXPECT_NE(text->find("Example:"), std::string_view::npos) << k.spelling;
    }
  }
}

TEST(HelpTexts, LookupIgnoresCaseBlanksAndTheParenthesis) {
  std::optional<std::string_view> gcd = FindHelp("gcd");
  ASSERT_TRUE(gcd);
  EXPECT_EQ(FindHelp(" GCD( "), gcd);
  EXPECT_EQ(FindHelp("print #"), FindHelp("print#"));
  EXPECT_NE(FindHelp("print#"), FindHelp("print"));
  EXPECT_TRUE(FindHelp(""));           // the overview
  EXPECT_FALSE(FindHelp("nosuchword"));
}

using HelpKeyTest = ConsoleTest;

TEST_F(HelpKeyTest, TheWordAtTheCursor) {
  struct {
    const char* row;
    int cursor;
    const char* keyword;
  } cases[] = {
      {"print gcd(12,18)", 9, "gcd"},       // just after the word
      {"print gcd(12,18)", 7, "gcd"},       // inside it
      {"print gcd(12,18)", 6, "gcd"},       // on its first letter
      {"a=chr$(65)", 4, "chr$"},            // one "$" after the letters
      {"x=#pi*2", 4, "#pi"},                // "#" belongs to the word
      {"y=_x^2", 3, "_x"},
      {"t=time1000", 8, "time1"},           // one digit ends it
      {"open f as file1(3)", 13, "file1"},
      {"fn sq(3)", 1, "fn"},
      {"FNsq(3)", 2, "fn"},
      {"PRINT #1,a", 3, "print#"},          // a blank and "#" join it
      {"  12345", 4, ""},                   // a number is no word
      {"a = b", 3, ""},                     // on a blank after "="
  };
  for (const auto& c : cases) {
    con.ClearScreen();
    con.PutString(c.row);
    con.SetCursor(c.cursor, 0);
    EXPECT_EQ(KeywordAtCursor(con), c.keyword) << c.row << " at " << c.cursor;
  }
}

TEST_F(HelpKeyTest, TheWindowCoversTheScreenUntilAKeyAndLeavesItAsItWas) {
  con.PutString("some text on the screen");
  std::vector<uint16_t> before;
  for (int y = 0; y < con.height(); ++y)
    for (int x = 0; x < con.width(); ++x) before.push_back(con.cell(x, y));
  backend.Key('x');
  ShowHelpWindow(con, "line one\nline two");
  // The entry went to the stream too, line by line.
  EXPECT_NE(backend.out.text().find("line one\nline two\n"), std::string::npos);
  std::vector<uint16_t> after;
  for (int y = 0; y < con.height(); ++y)
    for (int x = 0; x < con.width(); ++x) after.push_back(con.cell(x, y));
  EXPECT_EQ(before, after);
  EXPECT_TRUE(backend.keys.empty());   // the key that ended it was taken
}


// A back end that keeps the screen as it is when the window waits for its key.
class SnapshotBackend : public ScriptBackend {
 public:
  const Console* con = nullptr;
  std::vector<std::string> rows;
  int ReadKey() override {
    rows.clear();
    for (int y = 0; y < con->height(); ++y) {
      std::string r;
      for (int x = 0; x < con->width(); ++x) r += char(uint8_t(con->cell(x, y)));
      rows.push_back(r);
    }
    return 'x';
  }
};

TEST(HelpWindow, EveryEntryIsShownWholeOnAnEightyColumnScreen) {
  Memory mem;
  SnapshotBackend backend;
  std::string path = TempPath("help_window.prn");
  PrinterDevice printer(path);
  Console con(mem, backend, printer);
  backend.con = &con;
  for (std::string_view keyword : HelpKeywords()) {
    std::string_view text = *FindHelp(keyword);
    con.ClearScreen();
    ShowHelpWindow(con, text);
    // The words inside the frame, row after row, against the entry's words.
    std::vector<std::string> shown, words;
    for (const std::string& r : backend.rows) {
      size_t a = r.find_first_of("\xB3|"), b = r.find_last_of("\xB3|");
      if (a == std::string::npos || b <= a) continue;
      std::istringstream in(r.substr(a + 1, b - a - 1));
      for (std::string w; in >> w;) shown.push_back(w);
    }
    std::istringstream in{std::string(text)};
    for (std::string w; in >> w;) words.push_back(w);
    EXPECT_EQ(shown, words) << "help " << keyword;
  }
  ::unlink(path.c_str());
}

}  // namespace
}  // namespace kalmir::testing
