// The four keyword tables: statement (72 entries), operator (21), command and
// function (148, stored after the FunctionPrefix) and extended (81, after the
// ExtendedPrefix), in their fixed order, synonyms included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "host/memory.h"

namespace kalmir {

enum class KeywordTableId : uint8_t { Statement, Operator, Command, Extended };

// One entry: the spelling in lower case (bytes below 0x80; a function's "("
// or a list's "{" is part of it) and its token byte.
struct Keyword {
  std::string_view spelling;
  uint8_t token;
};

// The entries of one table, in table order.
std::span<const Keyword> KeywordTable(KeywordTableId table);

// Bytes the four tables take in the data space (each: 0xFF, the entries as
// spelling + token byte, an empty entry with token 0xFF, a 0x00 byte).
size_t KeywordTablesBytes();

// Writes the four tables, in their byte layout, into the data space at
// mm::kKeywordTables (each preceded by 0xFF, ended by an empty entry with
// token 0xFF and a 0x00 byte).
void InstallKeywordTables(Memory& mem);

// The spelling the lister shows for a token: the first entry that carries it
// (single-byte tokens: statement table, then operator table; Operator alone
// searches the operator table only). `rem` is always "'". Empty when none.
std::string_view TokenSpelling(KeywordTableId table, uint8_t token);

// A keyword found in source text.
struct KeywordHit {
  uint8_t prefix = 0;   // 0 for a single-byte token, else 0x80 or 0xB2
  uint8_t token = 0;
  uint8_t length = 0;   // source bytes the keyword takes
};

// Looks the text at `p` up in one table (`end`: end of the line; bytes from
// there on read as 0x0D). Entries are tried in table order; the first one
// whose spelling matches (input letters A-Z compared as a-z) and that is
// acceptable wins: in the operator table at once; elsewhere when the spelling
// ends in "(" or "{", or the next input byte is none of a letter, a digit,
// "$", "{" (and `fn` at once, whatever follows).
bool MatchKeyword(KeywordTableId table, const uint8_t* p, const uint8_t* end, KeywordHit& hit);

// The tokenizer's keyword lookup: the first character picks the table to
// start with ("#i" and "?" and "'" directly; a letter or "**" the statement
// table; anything else the operator table), then the command/function table
// and the extended table are tried at the same position.
bool LookupKeyword(const uint8_t* p, const uint8_t* end, KeywordHit& hit);

}  // namespace kalmir
