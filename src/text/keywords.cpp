/*
 * Finds keywords in source text and turns tokens back into spellings, from four constant tables
 * that pair a lower-case spelling with a token byte. An index by first character and a
 * token-to-spelling map are derived from them at compile time, so both follow any change of an
 * entry. A lookup starts in the table its first character picks, then tries the command and
 * extended tables, whose hits carry a prefix byte. The tables can also be copied into the data
 * space, but lookups read only the constants, so they need no installation and ignore later
 * changes to that memory.
 */
#include "text/keywords.h"

#include <array>
#include <cstring>

#include "host/memory_map.h"
#include "text/chars.h"
#include "text/tokens.h"

namespace kalmir {

namespace {

// The tables in their fixed order. The order matters: the first acceptable
// entry wins ("endif" and "end if" before "end", "else" before "elseif" is
// refused by the letter after it), and the first entry of a token is the
// spelling the lister shows.
constexpr Keyword kStatementTable[] = {
    {"goto", 0x87}, {"go to", 0x87}, {"gosub", 0x88}, {"go sub", 0x88}, {"for", 0x89},
    {"to", 0x8A}, {"step", 0x8B}, {"next", 0x8C}, {"if", 0x8D}, {"then", 0x8E}, {"else", 0x8F},
    {"while", 0x90}, {"wend", 0x91}, {"repeat", 0x92}, {"until", 0x93}, {"cancel", 0x94},
    {"return", 0x95}, {"stop", 0x96}, {"endif", 0x97}, {"end if", 0x97}, {"rem", 0x98},
    {"'", 0x98}, {"print", 0x99}, {"?", 0x99}, {"lprint", 0x9A}, {"l?", 0x9A}, {"read", 0x9B},
    {"data", 0x9C}, {"restore", 0x9D}, {"#i", 0x9E}, {"word", 0x9F}, {"inc", 0xA0}, {"dec", 0xA1},
    {"block", 0xA2}, {"res", 0xA3}, {"dim", 0xA4}, {"swap", 0xA5}, {"reduce", 0xA6},
    {"input", 0xA7}, {"clr", 0xA8}, {"point", 0xA9}, {"erase", 0xAA}, {"nop", 0xAB},
    {"locate", 0xAC}, {"llocate", 0xAD}, {"call", 0xAE}, {"elseif", 0xAF}, {"elsif", 0xAF},
    {"strinput", 0xB1}, {"fn", 0xB3}, {"neg", 0xB4}, {"not", 0xB5}, {"jump", 0xB6}, {"**", 0xB7},
    {"loop", 0xB8}, {"endloop", 0xB9}, {"end loop", 0xB9}, {"local", 0xBA}, {"0x", 0xBB},
    {"eval(", 0xBC}, {"end", 0xBF}, {"or", 0xBE}, {"and", 0xC5}, {"view", 0xC7}, {"color", 0xC8},
    {"window", 0xC9}, {"screen", 0xCA}, {"line", 0xCB}, {"pset", 0xCC}, {"circle", 0xCD},
    {"paint", 0xCE}, {"mod", 0xE7},
};
// Operators are accepted as soon as they match, so a longer one must stand before its own first
// character: with "<" ahead of "<=", the text "<=" would be split in two.
constexpr Keyword kOperatorTable[] = {
    {":", 0xC0}, {";", 0xC1}, {",", 0xC2}, {"..", 0xC3}, {">=", 0xD3}, {"=>", 0xD3}, {"<=", 0xD5},
    {"=<", 0xD5}, {"<>", 0xD6}, {"><", 0xD6}, {"=", 0xD1}, {">", 0xD2}, {"<", 0xD4}, {"+", 0xDD},
    {"-", 0xDE}, {"//", 0xE9}, {"*", 0xE5}, {"/", 0xE6}, {"@", 0xE7}, {"\\", 0xE8}, {"^", 0xEF},
};
// Token bytes here overlap those of the statement table (0x87 is both "goto" and "asave"); only
// the prefix tells them apart. "file1(" must stay before "file1", because a "(" after the word
// does not refuse the shorter entry. "date" may precede "date$", since the "$" does refuse it.
constexpr Keyword kCommandTable[] = {
    {"list", 0x80}, {"llist", 0x81}, {"run", 0x82}, {"delete", 0x83}, {"renum", 0x84},
    {"save", 0x85}, {"load", 0x86}, {"asave", 0x87}, {"dir", 0x88}, {"files", 0x88},
    {"vxref", 0x89}, {"lvxref", 0x8A}, {"vlist", 0x8B}, {"lvlist", 0x8C}, {"system", 0x8D},
    {"new", 0x8E}, {"vchg", 0x8F}, {"revive", 0x90}, {"append", 0x91}, {"open", 0x92},
    {"output", 0x93}, {"as", 0x94}, {"close", 0x95}, {"set", 0x96}, {"edit", 0x97}, {"kill", 0x98},
    {"date", 0x99}, {"date$", 0x99}, {"time", 0x9A}, {"time$", 0x9A}, {"width", 0x9B},
    {"bload", 0x9C}, {"tron", 0x9D}, {"troff", 0x9E}, {"cont", 0x9F}, {"copy", 0xA0},
    {"freeze", 0xA1}, {"xref", 0xA2}, {"lxref", 0xA3}, {"beep", 0xA4}, {"ldir", 0xA5},
    {"lfiles", 0xA5}, {"melt", 0xA6}, {"free", 0xA7}, {"randomize", 0xA8}, {"auto", 0xA9},
    {"useema", 0xAA}, {"emaword", 0xAB}, {"skip", 0xAC}, {"cls", 0xAD}, {"console", 0xAE},
    {"put", 0xAF}, {"round(", 0xB0}, {"arg(", 0xB1}, {"irnd", 0xB2}, {"conj(", 0xB3},
    {"re(", 0xB4}, {"im(", 0xB5}, {"sinh(", 0xB6}, {"cosh(", 0xB7}, {"combi(", 0xB8},
    {"comb(", 0xB8}, {"asc(", 0xB9}, {"right(", 0xBA}, {"right$(", 0xBA}, {"mid(", 0xBB},
    {"mid$(", 0xBB}, {"left(", 0xBC}, {"left$(", 0xBC}, {"pack(", 0xBD}, {"absmax(", 0xBE},
    {"absadd(", 0xBF}, {"abs(", 0xC0}, {"sgn(", 0xC1}, {"len(", 0xC2}, {"bit(", 0xC3},
    {"gcd(", 0xC4}, {"sqrt(", 0xC5}, {"sqr(", 0xC5}, {"isqrt(", 0xC6}, {"isqr(", 0xC6},
    {"fix(", 0xC7}, {"kro(", 0xC8}, {"sin(", 0xC9}, {"cos(", 0xCA}, {"exp(", 0xCB}, {"log(", 0xCC},
    {"#pi", 0xCD}, {"pai", 0xCD}, {"prm(", 0xCE}, {"moeb(", 0xCF}, {"mob(", 0xCF}, {"eul(", 0xD0},
    {"prmdiv(", 0xD1}, {"eof(", 0xD2}, {"chr(", 0xD3}, {"chr$(", 0xD3}, {"file1(", 0xD4},
    {"file1", 0xD5}, {"file2(", 0xD6}, {"file2", 0xD7}, {"file3(", 0xD8}, {"file3", 0xD9},
    {"modpow(", 0xDA}, {"modinv(", 0xDB}, {"int(", 0xDC}, {"alen(", 0xDD}, {"nxtprm(", 0xDE},
    {"max(", 0xDF}, {"min(", 0xE0}, {"sft(", 0xE1}, {"tab(", 0xE2}, {"spc(", 0xE3},
    {"spc$(", 0xE3}, {"find(", 0xE4}, {"odd(", 0xE5}, {"even(", 0xE6}, {"and{", 0xE7},
    {"and {", 0xE7}, {"or{", 0xE8}, {"or {", 0xE8}, {"!(", 0xE9}, {"factorial(", 0xE9},
    {"rnd", 0xEA}, {"atan(", 0xEB}, {"atn(", 0xEB}, {"using(", 0xEC}, {"tan(", 0xED}, {"#e", 0xEE},
    {"#eps", 0xEF}, {"#euler", 0xF0}, {"input$(", 0xF1}, {"besselj(", 0xF2}, {"besseli(", 0xF3},
    {"pi(", 0xF4}, {"ema(", 0xF5}, {"inkey", 0xF6}, {"inkey$", 0xF6}, {"cvr(", 0xF7},
    {"encode(", 0xF8}, {"decode(", 0xF9}, {"get", 0xFA}, {"poly(", 0xFB}, {"str(", 0xFC},
    {"str$(", 0xFC}, {"val(", 0xFD}, {"member(", 0xFE}, {"coeff(", 0xFF},
};
// LookupKeyword tries this table last, so an entry is reached only when the earlier ones refuse
// the text: "time1000" gets here because the digit after "time" rules out the command entry.
constexpr Keyword kExtendedTable[] = {
    {"key", 0x80}, {"out", 0x81}, {"defseg", 0x82}, {"poke", 0x83}, {"pokew", 0x84},
    {"gsave", 0x85}, {"gload", 0x86}, {"gprint", 0x87}, {"g?", 0x87}, {"glocate", 0x88},
    {"gsize", 0x89}, {"gcolor", 0x8A}, {"roll", 0x8B}, {"on", 0x8C}, {"error", 0x8D},
    {"pokes", 0x8E}, {"rename", 0x8F}, {"help", 0x90}, {"modulus", 0x91}, {"doscmd", 0x92},
    {"pause", 0x93}, {"school", 0x94}, {"create", 0x95}, {"def", 0x96}, {"dot(", 0xC0},
    {"instr(", 0xC1}, {"instr2(", 0xC2}, {"find2(", 0xC3}, {"num(", 0xC4}, {"den(", 0xC5},
    {"posx", 0xC6}, {"posy", 0xC7}, {"hex(", 0xC8}, {"hex$(", 0xC8}, {"upper(", 0xC9},
    {"lower(", 0xCA}, {"inp(", 0xCB}, {"type(", 0xCC}, {"attrib(", 0xCD}, {"varptr(", 0xCE},
    {"keyscan", 0xCF}, {"zenkaku(", 0xD0}, {"hankaku(", 0xD1}, {"cutspc(", 0xD2},
    {"cutlspc(", 0xD3}, {"mapx(", 0xD4}, {"mapy(", 0xD5}, {"peek(", 0xD6}, {"peekw(", 0xD7},
    {"gposx", 0xD8}, {"gposy", 0xD9}, {"exist(", 0xDA}, {"deg(", 0xDB}, {"diff(", 0xDC},
    {"monic(", 0xDD}, {"lcoeff(", 0xDE}, {"ccoeff(", 0xDF}, {"modmul(", 0xE0}, {"version", 0xE1},
    {"peeks(", 0xE2}, {"lcm(", 0xE3}, {"getenv(", 0xE4}, {"modsqrt(", 0xE5}, {"#up", 0xE6},
    {"#down", 0xE7}, {"bitor(", 0xE8}, {"bitand(", 0xE9}, {"bitxor(", 0xEA}, {"bitset(", 0xEB},
    {"bitreset(", 0xEC}, {"bitreverse(", 0xED}, {"bitcount(", 0xEE}, {"#left", 0xEF},
    {"#right", 0xF0}, {"floor(", 0xF1}, {"ceil(", 0xF2}, {"asin(", 0xF3}, {"acos(", 0xF4},
    {"time1000", 0xF5}, {"#sys(", 0xF6}, {"polyconv(", 0xFC},
};

// The counts are pinned so that an entry added or lost by accident stops the build. A table must
// also stay within 256 entries, as TableIndex keeps entry numbers in one byte.
static_assert(std::size(kStatementTable) == 72);
static_assert(std::size(kOperatorTable) == 21);
static_assert(std::size(kCommandTable) == 148);
static_assert(std::size(kExtendedTable) == 81);

// Entries grouped by their first byte, table order kept inside a group, so a
// lookup tries only the entries that can match.
template <size_t N>
struct TableIndex {
  // Group c is order[start[c]] up to, but not including, order[start[c + 1]]. The 129th element
  // gives the last possible first byte, 0x7F, an end to read.
  std::array<uint16_t, 129> start{};   // first bytes are below 0x80
  std::array<uint8_t, N> order{};
};

// A counting sort by first byte. In the operator table nine entries begin with a byte below "<",
// so start['<'] is 9 and start['='] is 12; order[9..11] holds 6, 8, 12, the entries "<=", "<>" and
// "<".
template <size_t N>
constexpr TableIndex<N> BuildIndex(const Keyword (&table)[N]) {
  TableIndex<N> ix;
  std::array<uint16_t, 129> count{};
  // Each count goes one slot above its byte, so that the running sum below turns slot c into the
  // number of entries before group c.
  for (const Keyword& k : table) ++count[uint8_t(k.spelling[0]) + 1];
  for (size_t c = 1; c < 129; ++c) count[c] += count[c - 1];
  // The starts must be copied before the next loop, which uses count as write cursors and moves
  // them on.
  ix.start = count;
  // Going through the table forwards keeps table order inside a group, on which the first-match
  // rule rests.
  for (size_t i = 0; i < N; ++i) ix.order[count[uint8_t(table[i].spelling[0])]++] = uint8_t(i);
  return ix;
}

constexpr auto kStatementIndex = BuildIndex(kStatementTable);
constexpr auto kOperatorIndex = BuildIndex(kOperatorTable);
constexpr auto kCommandIndex = BuildIndex(kCommandTable);
constexpr auto kExtendedIndex = BuildIndex(kExtendedTable);

// The first spelling of every token, per table.
using SpellingMap = std::array<std::string_view, 256>;

template <size_t N>
constexpr SpellingMap BuildSpellings(const Keyword (&table)[N]) {
  SpellingMap m{};
  // Filled from the last entry to the first, so the earliest spelling of a token is the one that
  // stays: "go to" is written for 0x87, then replaced by "goto". Tokens without an entry keep an
  // empty view.
  for (size_t i = N; i-- > 0;) m[table[i].token] = table[i].spelling;
  return m;
}

constexpr SpellingMap BuildSingleByteSpellings() {
  SpellingMap m = BuildSpellings(kOperatorTable);
  SpellingMap s = BuildSpellings(kStatementTable);
  // Statement spellings override operator ones. The tables share just 0xE7, which becomes "mod"
  // here and stays "@" in the operator map.
  for (size_t t = 0; t < 256; ++t)
    if (!s[t].empty()) m[t] = s[t];
  // Has to follow the merge, which puts "rem" here as the first entry of that token.
  m[tok::kRem] = "'";
  return m;
}

constexpr SpellingMap kSingleByteSpellings = BuildSingleByteSpellings();
constexpr SpellingMap kOperatorSpellings = BuildSpellings(kOperatorTable);
constexpr SpellingMap kCommandSpellings = BuildSpellings(kCommandTable);
constexpr SpellingMap kExtendedSpellings = BuildSpellings(kExtendedTable);

// Must count exactly what WriteTable writes, since the check against the file handles below relies
// on it. An entry takes its spelling and one token byte, so "goto" takes 5.
template <size_t N>
constexpr size_t TableBytes(const Keyword (&table)[N]) {
  size_t n = 3;   // leading 0xFF, the empty end entry's 0xFF, the 0x00
  for (const Keyword& k : table) n += k.spelling.size() + 1;
  return n;
}

constexpr size_t kAllTablesBytes = TableBytes(kStatementTable) + TableBytes(kOperatorTable) +
                                   TableBytes(kCommandTable) + TableBytes(kExtendedTable);

// The tables as listed take 1,842 bytes, 0x00B4 to 0x07E5, two bytes more
// than the region 0x00B4-0x07E3 nominally given to them; the bytes up to the
// file handles at 0x0806 are otherwise unused, so the tables are placed whole.
static_assert(mm::kKeywordTables + kAllTablesBytes <= mm::kFileHandles);

// Returns the address after the closing 0x00, where the next table starts. No length is stored:
// spelling bytes are below 0x80 and tokens are not, so the token ends its spelling. A 0xFF alone
// does not mark the end, as "coeff(" has that token; the end entry is a 0xFF with no spelling
// before it.
template <size_t N>
uint16_t WriteTable(Memory& mem, uint16_t at, const Keyword (&table)[N]) {
  mem.setByte(at++, 0xFF);
  for (const Keyword& k : table) {
    for (char c : k.spelling) mem.setByte(at++, uint8_t(c));
    mem.setByte(at++, k.token);
  }
  mem.setByte(at++, 0xFF);
  mem.setByte(at++, 0x00);
  return at;
}

// Input byte at p + i, 0x0D from the end of the line on.
inline uint8_t At(const uint8_t* p, const uint8_t* end, size_t i) {
  // Needs p at or before end; a negative difference would turn into a huge size and let the read
  // through.
  return size_t(end - p) > i ? p[i] : chars::kEol;
}

// wordRule: the acceptance rule of the word tables; fnRule: `fn` is taken
// as soon as its two letters match (statement table only).
template <size_t N>
bool Match(const Keyword (&table)[N], const TableIndex<N>& ix, bool wordRule, bool fnRule,
           const uint8_t* p, const uint8_t* end, KeywordHit& hit) {
  uint8_t first = chars::ToLower(At(p, end, 0));
  // No spelling starts with such a byte, and it would index past the end of ix.start.
  if (first >= 0x80) return false;
  size_t avail = size_t(end - p);
  for (size_t j = ix.start[first]; j < ix.start[first + 1]; ++j) {
    const Keyword& k = table[ix.order[j]];
    size_t len = k.spelling.size();
    // The comparison below reads p directly, not through At, so an entry longer than the rest of
    // the line must be dropped first.
    if (len > avail) continue;
    // The first character is already known to match, as the whole group shares it.
    size_t i = 1;
    while (i < len && chars::ToLower(p[i]) == uint8_t(k.spelling[i])) ++i;
    if (i < len) continue;
    // With fnRule, "fna" gives `fn` with length 2 and leaves "a" to the caller; under the word
    // rule the letter would refuse it.
    if (wordRule && !(fnRule && k.token == tok::kFn)) {
      char last = k.spelling[len - 1];
      uint8_t next = At(p, end, len);
      // "$" and "{" refuse the plain word so that a longer entry can be found, if need be in a
      // later table: "input$(" passes over the statement "input", and "or{" passes over "or".
      // IsLetter also covers bytes from 0x80 up, so a kana character directly after a word refuses
      // it as well.
      bool joined = chars::IsLetter(next) || chars::IsDigit(next) || next == '$' || next == '{';
      if (last != '(' && last != '{' && joined) continue;
    }
    // Token and length are set only on success; after a failure they keep their old values.
    hit.token = k.token;
    hit.length = uint8_t(len);
    return true;
  }
  return false;
}

}  // namespace

std::span<const Keyword> KeywordTable(KeywordTableId table) {
  switch (table) {
    case KeywordTableId::Statement: return kStatementTable;
    case KeywordTableId::Operator: return kOperatorTable;
    case KeywordTableId::Command: return kCommandTable;
    case KeywordTableId::Extended: return kExtendedTable;
  }
  // Reached only with a value outside the enumeration; the caller then gets an empty span.
  return {};
}

size_t KeywordTablesBytes() { return kAllTablesBytes; }

// The tables lie back to back in this order, each starting where WriteTable left off, so a longer
// spelling in one moves all the tables after it.
void InstallKeywordTables(Memory& mem) {
  uint16_t at = mm::kKeywordTables;
  at = WriteTable(mem, at, kStatementTable);
  at = WriteTable(mem, at, kOperatorTable);
  at = WriteTable(mem, at, kCommandTable);
  WriteTable(mem, at, kExtendedTable);
}

// For the two prefixed tables, `token` is the byte after the prefix. Statement also answers for
// operators, so 0xC0 gives ":" there. The views point at string literals and stay valid for the
// whole run.
std::string_view TokenSpelling(KeywordTableId table, uint8_t token) {
  switch (table) {
    case KeywordTableId::Statement: return kSingleByteSpellings[token];
    case KeywordTableId::Operator: return kOperatorSpellings[token];
    case KeywordTableId::Command: return kCommandSpellings[token];
    case KeywordTableId::Extended: return kExtendedSpellings[token];
  }
  return {};
}

bool MatchKeyword(KeywordTableId table, const uint8_t* p, const uint8_t* end, KeywordHit& hit) {
  // The prefix is set before the search and stays set when it fails, so `hit` means something only
  // after a true result.
  hit.prefix = 0;
  switch (table) {
    case KeywordTableId::Statement:
      return Match(kStatementTable, kStatementIndex, true, true, p, end, hit);
    case KeywordTableId::Operator:
      return Match(kOperatorTable, kOperatorIndex, false, false, p, end, hit);
    case KeywordTableId::Command:
      hit.prefix = tok::kFuncPrefix;
      return Match(kCommandTable, kCommandIndex, true, false, p, end, hit);
    case KeywordTableId::Extended:
      hit.prefix = tok::kExtPrefix;
      return Match(kExtendedTable, kExtendedIndex, true, false, p, end, hit);
  }
  return false;
}

bool LookupKeyword(const uint8_t* p, const uint8_t* end, KeywordHit& hit) {
  uint8_t c = At(p, end, 0);
  // Setting bit 0x20 accepts "I" as well as "i". What follows is not looked at, and the test comes
  // first because "#" would otherwise start in the operator table and never reach the statement
  // entry.
  if (c == '#' && (At(p, end, 1) | 0x20) == 'i') {
    hit = {0, tok::kImag, 2};
    return true;
  }
  // Decided here because the word rule would refuse the "?" entry in "?a", where a letter follows
  // directly.
  if (c == '?') { hit = {0, tok::kPrint, 1}; return true; }
  if (c == '\'') { hit = {0, tok::kRem, 1}; return true; }
  // "**" has to begin in the statement table, as the operator table would accept its first "*"
  // alone.
  bool statementFirst = chars::IsAsciiLetter(c) || (c == '*' && At(p, end, 1) == '*');
  KeywordTableId first = statementFirst ? KeywordTableId::Statement : KeywordTableId::Operator;
  // Stops at the first table that accepts, and each call sets the prefix anew, so it belongs to
  // the table that matched. "input$(" fails as a statement and comes back from the command table
  // with prefix 0x80, token 0xF1 and length 7.
  return MatchKeyword(first, p, end, hit) || MatchKeyword(KeywordTableId::Command, p, end, hit) ||
         MatchKeyword(KeywordTableId::Extended, p, end, hit);
}

}  // namespace kalmir
