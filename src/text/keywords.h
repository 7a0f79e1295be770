// The four keyword tables: statement (72 entries), operator (21), command and
// function (148, stored after the FunctionPrefix) and extended (81, after the
// ExtendedPrefix), in their fixed order, synonyms included.
#pragma once

#include <cstdint>
#include <string_view>

#include "host/memory.h"

namespace kalmir {

enum class KeywordTableId : uint8_t { Statement, Operator, Command, Extended };

// Writes the four tables, in their byte layout, into the data space at
// mm::kKeywordTables (each preceded by 0xFF, ended by an empty entry with
// token 0xFF and a 0x00 byte).
void InstallKeywordTables(Memory& mem);

// The spelling the lister shows for a token: the first entry that carries it
// (single-byte tokens: statement table, then operator table). Empty when none.
std::string_view TokenSpelling(KeywordTableId table, uint8_t token);

}  // namespace kalmir
