/*
 * Checks the keyword tables as bytes in Memory and as the entry lists KeywordTable returns, then
 * the two ways they are used. LookupKeyword goes from source text to a prefix, a token and a
 * length; TokenSpelling goes from a table and a token back to one spelling. The two are not exact
 * inverses, since several spellings share a token: "sqr(" is found as 0xC5 in the command table,
 * which is spelled back as "sqrt(". A change to a table therefore shows up in several tests here,
 * from the entry counts to the total size.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/memory.h"
#include "text/keywords.h"
#include "text/tokens.h"
#include "text_test_util.h"

namespace kalmir {
namespace {

using testing::Text;

// The image holds the four tables in their byte layout: 0xFF, entries of
// spelling + token, an empty entry with token 0xFF, 0x00. Reading them back
// from the bytes must give the tables in order.
TEST(KeywordTables, InstalledLayoutReadsBack) {
  Memory mem;
  InstallKeywordTables(mem);
  const KeywordTableId ids[] = {KeywordTableId::Statement, KeywordTableId::Operator,
                                KeywordTableId::Command, KeywordTableId::Extended};
  // Paired with ids by position. An entry added to a table changes its count here and the byte
  // total below.
  const size_t counts[] = {72, 21, 148, 81};
  uint16_t at = mm::kKeywordTables;
  for (int t = 0; t < 4; ++t) {
    ASSERT_EQ(mem.byte(at++), 0xFF) << "table " << t;
    auto table = KeywordTable(ids[t]);
    ASSERT_EQ(table.size(), counts[t]);
    for (const Keyword& k : table) {
      // Entries carry no length: bytes below 0x80 are the spelling, and the first byte from 0x80
      // up is the token that ends it.
      std::string spelling;
      while (mem.byte(at) < 0x80) spelling += char(mem.byte(at++));
      EXPECT_EQ(spelling, k.spelling);
      EXPECT_EQ(mem.byte(at++), k.token) << k.spelling;
    }
    // The end is known by the empty spelling, not by the 0xFF, which is also a real token: the
    // command table closes with "coeff(" 0xFF, then this 0xFF, then 0x00.
    EXPECT_EQ(mem.byte(at++), 0xFF) << "empty end entry of table " << t;
    EXPECT_EQ(mem.byte(at++), 0x00) << "end byte of table " << t;
  }
  EXPECT_EQ(at - mm::kKeywordTables, KeywordTablesBytes());
  // Each table costs 3 bytes besides its entries, 12 in all; the 322 entries add a token byte
  // each, which leaves 1,508 bytes of spellings.
  EXPECT_EQ(KeywordTablesBytes(), 1842u);
  // `at` is now one past the last byte, so the tables may touch the file handles but not run into
  // them.
  EXPECT_LE(at, mm::kFileHandles);
  // The first entries of the tables, at fixed offsets from the start.
  EXPECT_EQ(mem.byte(mm::kKeywordTables + 1), 'g');
  // Offset 0 is the leading 0xFF, "goto" fills 1 to 4, and its token follows at 5.
  EXPECT_EQ(mem.byte(mm::kKeywordTables + 5), 0x87);
}

TEST(KeywordTables, EntriesInOrder) {
  auto st = KeywordTable(KeywordTableId::Statement);
  EXPECT_EQ(st.front().spelling, "goto");
  EXPECT_EQ(st.back().spelling, "mod");
  EXPECT_EQ(st.back().token, 0xE7);
  auto op = KeywordTable(KeywordTableId::Operator);
  EXPECT_EQ(op.front().spelling, ":");
  EXPECT_EQ(op.back().spelling, "^");
  auto cm = KeywordTable(KeywordTableId::Command);
  EXPECT_EQ(cm.front().spelling, "list");
  EXPECT_EQ(cm.back().spelling, "coeff(");
  EXPECT_EQ(cm.back().token, 0xFF);
  auto ex = KeywordTable(KeywordTableId::Extended);
  EXPECT_EQ(ex.front().spelling, "key");
  EXPECT_EQ(ex.back().spelling, "polyconv(");
  EXPECT_EQ(ex.back().token, 0xFC);
  for (auto id : {KeywordTableId::Statement, KeywordTableId::Operator, KeywordTableId::Command,
                  KeywordTableId::Extended})
    for (const Keyword& k : KeywordTable(id)) {
      // An empty spelling would read as the end entry and hide whatever follows it in the table.
      EXPECT_FALSE(k.spelling.empty());
      // A smaller token would be taken for one more letter of the spelling when the bytes are read
      // back.
      EXPECT_GE(k.token, 0x80) << k.spelling;
      for (char c : k.spelling) EXPECT_EQ(c, std::tolower(c)) << k.spelling;
    }
}

// Keyword lookup as the tokenizer does it: the prefix and token found and
// the source bytes taken, or nothing (prefix -1).
TEST(KeywordLookup, AcceptanceRules) {
  // A letter, digit, "$" or "{" after "print" makes it another word, while "(" or a blank does
  // not. Not every keyword is that strict: "fnabc" still gives fn and "#Ix" gives #i. A refused
  // longer word does not fall back to a shorter keyword, so "result" is not res followed by "ult".
  struct Case {
    const char* text;
    // 0 goes with the statement and operator tables, 0x80 with the command table and 0xB2 with the
    // extended one. It keeps equal token bytes apart: 0xE7 alone is mod or "@", after 0x80 it is
    // and{.
    int prefix;   // -1: not found
    int token;
    // Counts source bytes, not those of the spelling: "endif" takes 5 and "end if" 6 for the same
    // token 0x97. Only a single blank is bridged, so "end  if" with two takes just the 3 bytes of
    // end.
    int length;
  } cases[] = {
      {"print", 0, 0x99, 5},       {"PRINT a", 0, 0x99, 5},    {"print(", 0, 0x99, 5},
      {"printx", -1, 0, 0},        {"print$", -1, 0, 0},       {"print9", -1, 0, 0},
      {"print{", -1, 0, 0},        {"?x", 0, 0x99, 1},         {"'x", 0, 0x98, 1},
      {"fnabc", 0, 0xB3, 2},       {"FN(", 0, 0xB3, 2},        {"for i", 0, 0x89, 3},
      {"endif", 0, 0x97, 5},       {"end if", 0, 0x97, 6},     {"end  if", 0, 0xBF, 3},
      {"end", 0, 0xBF, 3},         {"endloop", 0, 0xB9, 7},    {"end loop", 0, 0xB9, 8},
      {"go to 10", 0, 0x87, 5},    {"go  to", -1, 0, 0},       {"go sub", 0, 0x88, 6},
      {"go\tto", -1, 0, 0},        {"else", 0, 0x8F, 4},       {"elseif", 0, 0xAF, 6},
      {"elsif", 0, 0xAF, 5},       {"rem(", 0, 0x98, 3},       {"remark", -1, 0, 0},
      {"restore", 0, 0x9D, 7},     {"res", 0, 0xA3, 3},        {"result", -1, 0, 0},
      {"or{", 0x80, 0xE8, 3},      {"or {", 0, 0xBE, 2},       {"and{", 0x80, 0xE7, 4},
      {"and {", 0, 0xC5, 3},       {"mod", 0, 0xE7, 3},        {"modpow(", 0x80, 0xDA, 7},
      {"**", 0, 0xB7, 2},          {"** ", 0, 0xB7, 2},        {"***", 0, 0xB7, 2},
      {"**x", -1, 0, 0},           {"**3", -1, 0, 0},          {"*x", 0, 0xE5, 1},
      {"#i", 0, 0x9E, 2},          {"#Ix", 0, 0x9E, 2},        {"#pi", 0x80, 0xCD, 3},
      {"#PI", 0x80, 0xCD, 3},      {"#pix", -1, 0, 0},         {"#e", 0x80, 0xEE, 2},
      {"#eps", 0x80, 0xEF, 4},     {"#euler", 0x80, 0xF0, 6},  {"#up", 0xB2, 0xE6, 3},
      {"#sys(", 0xB2, 0xF6, 5},    {"#", -1, 0, 0},            {"=>", 0, 0xD3, 2},
      {">=", 0, 0xD3, 2},          {"><", 0, 0xD6, 2},         {"=<", 0, 0xD5, 2},
      {"=-", 0, 0xD1, 1},          {"//", 0, 0xE9, 2},         {"/", 0, 0xE6, 1},
      {"@", 0, 0xE7, 1},           {"\\", 0, 0xE8, 1},         {"..", 0, 0xC3, 2},
      {"gcd(", 0x80, 0xC4, 4},     {"GCD(", 0x80, 0xC4, 4},    {"gcd", -1, 0, 0},
      {"sqr(", 0x80, 0xC5, 4},     {"inkey$", 0x80, 0xF6, 6},  {"inkey", 0x80, 0xF6, 5},
      {"input$(", 0x80, 0xF1, 7},  {"input", 0, 0xA7, 5},      {"int(", 0x80, 0xDC, 4},
      {"file1(", 0x80, 0xD4, 6},   {"file1 ", 0x80, 0xD5, 5},  {"date$", 0x80, 0x99, 5},
      {"time1000", 0xB2, 0xF5, 8}, {"time", 0x80, 0x9A, 4},    {"l?", 0, 0x9A, 2},
      {"g?", 0xB2, 0x87, 2},       {"pokew", 0xB2, 0x84, 5},   {"poke", 0xB2, 0x83, 4},
      {"!(", 0x80, 0xE9, 2},       {"!", -1, 0, 0},            {"to10", -1, 0, 0},
      {"def", 0xB2, 0x96, 3},      {"getenv(", 0xB2, 0xE4, 7}, {"get", 0x80, 0xFA, 3},
      {"freeze", 0x80, 0xA1, 6},   {"free", 0x80, 0xA7, 4},    {"asc(", 0x80, 0xB9, 4},
      {"as", 0x80, 0x94, 2},       {"on error", 0xB2, 0x8C, 2}, {"comb(", 0x80, 0xB8, 5},
      {"0x", -1, 0, 0},            {"\"", -1, 0, 0},           {"_", -1, 0, 0},
  };
  for (const Case& c : cases) {
    std::string s = c.text;
    // Fresh for each row, so that a field left unset cannot pass with the value of an earlier row.
    KeywordHit hit;
    bool found = LookupKeyword(Text(s), Text(s) + s.size(), hit);
    if (c.prefix < 0) {
      EXPECT_FALSE(found) << c.text << " gave " << int(hit.token);
      // The zeros for token and length in such a row are only fillers and are not compared.
      continue;
    }
    ASSERT_TRUE(found) << c.text;
    EXPECT_EQ(hit.prefix, c.prefix) << c.text;
    EXPECT_EQ(hit.token, c.token) << c.text;
    EXPECT_EQ(hit.length, c.length) << c.text;
  }
}

// A keyword at the very end of the input (no byte after it) is followed by
// the line end, which never joins it.
TEST(KeywordLookup, EndOfInputActsAsLineEnd) {
  const char* s = "stop";
  KeywordHit hit;
  ASSERT_TRUE(LookupKeyword(Text(s), Text(s) + 4, hit));
  EXPECT_EQ(hit.token, 0x96);
  // A spelling longer than what is left never matches.
  EXPECT_FALSE(LookupKeyword(Text(s), Text(s) + 3, hit));
}

TEST(TokenSpelling, FirstEntryWins) {
  using K = KeywordTableId;
  // The table has to be named because tokens repeat between tables: 0xE7 is "mod", "@" or "and{".
  // Within one table the earliest entry decides, so 0x98 comes back as "'" although "rem" has that
  // token too.
  struct Case {
    K table;
    uint8_t token;
    // Empty where the table has no entry for the token, as with 0x87 among the operators.
    const char* spelling;
  } cases[] = {
      {K::Statement, 0x87, "goto"},    {K::Statement, 0x88, "gosub"},
      {K::Statement, 0x97, "endif"},   {K::Statement, 0x99, "print"},
      {K::Statement, 0x9A, "lprint"},  {K::Statement, 0xAF, "elseif"},
      {K::Statement, 0xB9, "endloop"}, {K::Statement, 0x98, "'"},
      {K::Statement, 0xC0, ":"},       {K::Statement, 0xD3, ">="},
      {K::Statement, 0xD5, "<="},      {K::Statement, 0xD6, "<>"},
      {K::Statement, 0xE7, "mod"},     {K::Operator, 0xE7, "@"},
      {K::Operator, 0x87, ""},         {K::Command, 0x88, "dir"},
      {K::Command, 0x99, "date"},      {K::Command, 0x9A, "time"},
      {K::Command, 0xA5, "ldir"},      {K::Command, 0xB8, "combi("},
      {K::Command, 0xBA, "right("},    {K::Command, 0xBB, "mid("},
      {K::Command, 0xBC, "left("},     {K::Command, 0xC5, "sqrt("},
      {K::Command, 0xC6, "isqrt("},    {K::Command, 0xCD, "#pi"},
      {K::Command, 0xCF, "moeb("},     {K::Command, 0xD3, "chr("},
      {K::Command, 0xE3, "spc("},      {K::Command, 0xE7, "and{"},
      {K::Command, 0xE8, "or{"},       {K::Command, 0xE9, "!("},
      {K::Command, 0xEB, "atan("},     {K::Command, 0xF6, "inkey"},
      {K::Command, 0xFC, "str("},      {K::Extended, 0x87, "gprint"},
      {K::Extended, 0xC8, "hex("},     {K::Extended, 0xF7, ""},
      {K::Statement, 0xC4, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TokenSpelling(c.table, c.token), c.spelling) << int(c.token);
}

}  // namespace
}  // namespace kalmir
