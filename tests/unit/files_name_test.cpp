/*
 * Checks the rules that turn typed bytes into a file name, a pure evaluation that needs no disk or
 * interpreter. Tables of inputs go through EvaluateFileName, which yields an outcome, a normalized
 * text and a dot count, or raises a BasicError. The later tests pass such a name on to the steps
 * that complete it: the default extension, the program-file check, the kill rule and Append. Those
 * steps build on the "." that evaluation leaves at the end of a name typed without one.
 */
#include <gtest/gtest.h>

#include <string>

#include "files/file_name.h"
#include "host/error.h"

namespace kalmir {
namespace {

// The span only borrows the string's bytes. Passing a temporary works because it lives until the
// end of the full expression, so use the span within the same call and don't store it.
std::span<const uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Runs a rule and returns the raised error code, or 0 when none was raised.
template <typename F>
int ErrorOf(F f) {
  try {
    f();
  } catch (const BasicError& e) {
    // Only BasicError is turned into a number; another exception type escapes and fails the test.
    return int(e.code);
  }
  return 0;
}

// The dots field counts the dots typed, not those in the text: "prog" gives "prog." with 0, and
// "prog.." loses its last dot yet counts 2. A leading dot gets "*" in front, and a blank or quote
// after the name ends it.
TEST(FileNameRules, Outcomes) {
  using O = NameOutcome;
  struct { std::string in; O outcome; std::string text; int dots; } cases[] = {
      {"", O::DirectoryOnly, "", 0},
      {"   ", O::DirectoryOnly, "", 0},
      {"prog", O::WithoutExtension, "prog.", 0},
      {" \t\x01prog", O::WithoutExtension, "prog.", 0},
      {"prog.km", O::WithExtension, "prog.km", 1},
      {".km", O::WithExtension, "*.km", 1},
      {"prog.", O::WithExtension, "prog", 1},
      {"prog..", O::WithExtension, "prog.", 2},
      {"a.b.c", O::WithExtension, "a.b.c", 2},
      {"A:", O::DirectoryOnly, "A:", 0},
      {"A:\\SUB\\", O::DirectoryOnly, "A:\\SUB\\", 0},
      {"sub/", O::DirectoryOnly, "sub/", 0},
      {"prog km", O::WithoutExtension, "prog.", 0},
      {"prog\"x.km", O::WithoutExtension, "prog.", 0},
      {"\"", O::DirectoryOnly, "", 0},
      {"A:\\SUB\\PROG", O::WithoutExtension, "A:\\SUB\\PROG.", 0},
      {std::string(31, 'x'), O::WithoutExtension, std::string(31, 'x') + ".", 0},
      {"." + std::string(30, 'x'), O::WithExtension, "*." + std::string(30, 'x'), 1},
      {std::string(16, 'D') + "\\", O::DirectoryOnly, std::string(16, 'D') + "\\", 0},
      // The 18-character limit is for directory-only names.
      {std::string(20, 'D') + "\\X.KM", O::WithExtension, std::string(20, 'D') + "\\X.KM", 1},
  };
  for (auto& c : cases) {
    FileName n = EvaluateFileName(Bytes(c.in));
    EXPECT_EQ(n.outcome, c.outcome) << c.in;
    EXPECT_EQ(n.view(), c.text) << c.in;
    EXPECT_EQ(n.dots, c.dots) << c.in;
    // The terminator lies outside the length. With 31 typed characters the text is 32 long, so
    // index 32 must still be inside the array.
    EXPECT_EQ(n.text[n.length], 0) << c.in;
  }
}

TEST(FileNameRules, TooLong) {
  constexpr int kTooLong = int(ErrorCode::TooLongFileName);
  struct { std::string in; int error; } cases[] = {
      {std::string(31, 'x'), 0},
      {std::string(32, 'x'), kTooLong},
      {std::string(32, ' '), kTooLong},  // checked before blanks are skipped
      {std::string(16, 'D') + "\\", 0},         // a directory part of 17
      {std::string(17, 'D') + "\\", kTooLong},  // ... and of 18
      {std::string(16, 'D') + ":", 0},
      {std::string(17, 'D') + ":", kTooLong},
  };
  for (auto& c : cases) {
    EXPECT_EQ(ErrorOf([&] { EvaluateFileName(Bytes(c.in)); }), c.error) << c.in;
  }
}

// The extension matches KM in either case and keeps the case typed.
TEST(FileNameRules, ProgramFiles) {
  struct { std::string in; std::string text; bool syntaxError; } cases[] = {
      {"prog", "prog.KM", false},
      {"PROG.Km", "PROG.Km", false},
      {"prog.kM", "prog.kM", false},
      {".km", "*.km", false},
      {"A:\\", "A:\\", false},              // directory-only: the command decides
      {"prog.txt", "", true},
      {"prog.", "", true},                 // no extension left after the trailing "."
      {"a.km.bak", "", true},              // the text after the first "."
      {"prog.kmd", "", true},
      {"..\\prog.km", "", true},           // "*..\prog.km": its extension is ".\prog.km"
  };
  for (auto& c : cases) {
    // Declared outside the lambda so the result outlives it; when the call raises, no assignment
    // happens, so the text is compared only on success.
    FileName n;
    int err = ErrorOf([&] { n = EvaluateProgramFileName(Bytes(c.in)); });
    if (c.syntaxError) {
      EXPECT_EQ(err, int(ErrorCode::SyntaxError)) << c.in;
    } else {
      EXPECT_EQ(err, 0) << c.in;
      EXPECT_EQ(n.view(), c.text) << c.in;
    }
  }
}

// The letters go straight after the trailing dot, so 31 characters grow to 31 + 1 + 3 = 35.
TEST(FileNameRules, DefaultExtensions) {
  struct { std::string in; std::string_view letters; std::string text; } cases[] = {
      {"data", kValueFileExtension, "data.KMD"},
      {"code", kMachineCodeExtension, "code.KMB"},
      {"notes.txt", kValueFileExtension, "notes.txt"},  // an explicit extension stays
      {std::string(31, 'x'), kValueFileExtension, std::string(31, 'x') + ".KMD"},
  };
  for (auto& c : cases) {
    FileName n = EvaluateFileName(Bytes(c.in));
    AppendDefaultExtension(n, c.letters);
    EXPECT_EQ(n.view(), c.text) << c.in;
  }
  // A final "+" selects KMD instead of KM and is dropped from the name.
  struct { std::string in; std::string text; } kill[] = {
      {"DATA+", "DATA.KMD"}, {"PROG", "PROG.KM"}, {"X.TXT", "X.TXT"}, {"A:\\D+", "A:\\D.KMD"},
  };
  for (auto& c : kill) {
    FileName n = EvaluateFileName(Bytes(c.in));
    AppendKillExtension(n);
    EXPECT_EQ(n.view(), c.text) << c.in;
  }
}

// The split falls after the last backslash or colon, so the two parts joined give the whole text.
TEST(FileNameRules, DirectoryAndBaseName) {
  FileName n = EvaluateFileName(Bytes("A:\\SUB\\PROG"));
  EXPECT_EQ(n.directory(), "A:\\SUB\\");
  EXPECT_EQ(n.baseName(), "PROG.");
  n = EvaluateFileName(Bytes("B:X.KM"));
  EXPECT_EQ(n.directory(), "B:");
  EXPECT_EQ(n.baseName(), "X.KM");
  n = EvaluateFileName(Bytes("sub\\"));
  EXPECT_EQ(n.directory(), "sub\\");
  EXPECT_EQ(n.baseName(), "");
  // A directory-only name has room for a name made from the date and time.
  n = EvaluateFileName(Bytes(std::string(16, 'D') + "\\"));
  // 17 characters of directory plus 11 appended make 28.
  EXPECT_TRUE(n.Append("31235959.KM"));
  EXPECT_EQ(n.view(), std::string(16, 'D') + "\\31235959.KM");
}

}  // namespace
}  // namespace kalmir
