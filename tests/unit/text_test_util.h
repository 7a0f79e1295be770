// Helpers shared by the program-text tests: byte strings written as hex,
// tokenizing a source line into a byte vector, and listing a record given
// as bytes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "host/memory.h"
#include "host/memory_map.h"
#include "text/lister.h"
#include "text/tokenizer.h"

namespace kalmir::testing {

using Bytes = std::vector<uint8_t>;

// "99 83 02 'A' 00": hex bytes, or quoted ASCII runs copied as they stand.
inline Bytes Hex(std::string_view s) {
  Bytes out;
  for (size_t i = 0; i < s.size();) {
    char c = s[i];
    if (c == ' ') { ++i; continue; }
    if (c == '\'') {
      size_t j = s.find('\'', i + 1);
      for (size_t k = i + 1; k < j; ++k) out.push_back(uint8_t(s[k]));
      i = j + 1;
      continue;
    }
    out.push_back(uint8_t(std::stoul(std::string(s.substr(i, 2)), nullptr, 16)));
    i += 2;
  }
  return out;
}

inline std::string Show(const Bytes& b) {
  std::string s;
  char buf[4];
  for (uint8_t x : b) {
    std::snprintf(buf, sizeof buf, "%02X ", x);
    s += buf;
  }
  return s;
}

inline const uint8_t* Text(std::string_view s) {
  return reinterpret_cast<const uint8_t*>(s.data());
}

// The whole record the tokenizer writes (link word included).
inline Bytes Tokenize(Memory& mem, std::string_view line, TokenizedLine* info = nullptr) {
  TokenizedLine t = TokenizeLine(mem, Text(line), line.size());
  if (info) *info = t;
  const uint8_t* p = mem.ds(mm::kScratchRecord);
  return Bytes(p, p + t.length);
}

// Items only, with their 0x0D.
inline Bytes TokenizeItemsOf(std::string_view text) {
  uint8_t buf[mm::kSlotBytes];
  size_t n = TokenizeItems(Text(text), text.size(), buf, sizeof buf);
  return Bytes(buf, buf + n);
}

// Lists a record given as bytes (link word included) by placing it in the
// scratch record.
inline std::string ListBytes(Memory& mem, const Bytes& record, ListOptions opt = {}) {
  std::copy(record.begin(), record.end(), mem.ds(mm::kScratchRecord));
  return ListRecord(mem, mm::kScratchRecord, opt);
}

}  // namespace kalmir::testing
