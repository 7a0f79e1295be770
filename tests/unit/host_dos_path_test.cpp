/*
 * Checks the handling of DOS names as text, mostly through tables of inputs and expected results.
 * It covers wildcard matching, splitting off a drive prefix, reducing a path to directories and a
 * last name, and comparing names without regard to ASCII case.
 */
#include <gtest/gtest.h>

#include "host/dos_files_path.h"

namespace kalmir {
namespace {

TEST(DosPattern, WildcardsByField) {
  // Name and extension are matched as separate fields, split at the last dot, so "a.b.KM" has the
  // extension KM. A "?" may match nothing at the end of a field, as in "A?.KM" with A.KM, but not
  // before another character, as in "A?C" with AC.
  struct { const char* pattern; const char* name; bool match; } cases[] = {
      {"*.*", "PROG.KM", true},     {"*.*", "README", true},    {"*.*", "..", true},
      {"*.KM", "prog.km", true},    {"*.KM", "prog.kmd", false}, {"*.km", "a.b.KM", true},
      {"*", "README", true},        {"*", "PROG.KM", false},    {"PROG.", "prog", true},
      {"PROG.", "PROG.KM", false},  {"PROG", "prog", true},     {"P?OG.KM", "PROG.KM", true},
      {"A?.KM", "A.KM", true},      {"?B.KM", "B.KM", false},   {"A?C", "AC", false},
      {"A*B.KM", "AXYZ.KM", true},  // DOS ignores what follows "*" in a field
      {"*.K*", "x.KMD", true},      {"DATA.KMD", "data.kmd", true}, {"DATA.KMD", "DATA.KM", false},
      {"*.*", ".hidden", true},     {"*", ".hidden", false},
  };
  for (auto& c : cases) {
    EXPECT_EQ(MatchesDosPattern(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
  }
}

TEST(DosPath, DrivePrefixAndRoot) {
  DosPath p = SplitDosPath("b:\\SUB\\X.KM");
  EXPECT_EQ(p.drive, 'B');
  EXPECT_TRUE(p.absolute);
  EXPECT_EQ(p.rest, "\\SUB\\X.KM");
  p = SplitDosPath("X.KM");
  EXPECT_EQ(p.drive, 0);
  EXPECT_FALSE(p.absolute);
  p = SplitDosPath("1:X");  // not a drive letter
  EXPECT_EQ(p.drive, 0);
  // The unrecognised prefix stays in the rest, where NormaliseDosPath then refuses it because of
  // its colon.
  EXPECT_EQ(p.rest, "1:X");
  EXPECT_TRUE(SplitDosPath("/x").absolute);
}

TEST(DosPath, NormalisationStaysInsideTheDrive) {
  struct { std::vector<std::string> start; const char* rest; std::vector<std::string> dirs;
           const char* leaf; } cases[] = {
      {{}, "A\\B\\C.KM", {"A", "B"}, "C.KM"},
      {{"X"}, "..\\..\\..\\F", {}, "F"},
      {{"X", "Y"}, "..", {"X"}, ""},
      {{"X"}, "./Y//Z/", {"X", "Y", "Z"}, ""},
      {{}, "..", {}, ""},
      {{"X"}, "A/../B.KM", {"X"}, "B.KM"},
      {{}, "*.KM", {}, "*.KM"},
  };
  for (auto& c : cases) {
    // The list goes in as the current directory and comes out as the result. For "A/../B.KM" from
    // X, A is added and removed again, leaving X and the name B.KM.
    std::vector<std::string> dirs = c.start;
    std::string leaf;
    ASSERT_TRUE(NormaliseDosPath(c.rest, dirs, leaf)) << c.rest;
    EXPECT_EQ(dirs, c.dirs) << c.rest;
    EXPECT_EQ(leaf, c.leaf) << c.rest;
  }
  std::vector<std::string> dirs;
  std::string leaf;
  EXPECT_FALSE(NormaliseDosPath("S*B\\X", dirs, leaf));  // a directory cannot be a pattern
  // A ":" after the drive prefix is an invalid drive, never part of a name.
  for (const char* rest : {"dd:x.txt", "@:x.txt", "1:x.txt", ":x", "SUB\\c:x", "c:d\\x"})
    EXPECT_FALSE(NormaliseDosPath(rest, dirs, leaf)) << rest;
}

TEST(DosPath, NamesEqualIgnoringAsciiCase) {
  EXPECT_TRUE(SameDosName("Prog.Km", "PROG.KM"));
  EXPECT_FALSE(SameDosName("PROG.KM", "PROG.KMD"));
  EXPECT_FALSE(SameDosName("\x81", "\x9A"));  // code page letters are not folded
  // The explicit length keeps the zero byte and CD inside the view, and the result must stop
  // before them.
  EXPECT_EQ(AsciizPrefix(std::string_view("AB\0CD", 5)), "AB");
}

}  // namespace
}  // namespace kalmir
