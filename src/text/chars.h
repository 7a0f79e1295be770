// Character classes of source text, as the tokenizer sees them. Shared with
// everything that must treat text the same way (names, hankaku(, xref).
#pragma once

#include <cstdint>

namespace kalmir::chars {

inline constexpr uint8_t kEol = 0x0D;

// Blanks between items: space, tab and the byte 0 (an empty screen cell).
constexpr bool IsBlank(uint8_t c) { return c == ' ' || c == '\t' || c == 0x00; }
constexpr bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }
constexpr bool IsAsciiLetter(uint8_t c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
// A "letter" in the wide sense: A-Z, a-z, or any byte from 0x80 up
// (half-width kana and double-byte characters).
constexpr bool IsLetter(uint8_t c) { return IsAsciiLetter(c) || c >= 0x80; }
// Shift-JIS lead byte: the next byte is the second half of the character.
constexpr bool IsLeadByte(uint8_t c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}
// Characters that may continue a variable or label name.
constexpr bool IsNameChar(uint8_t c) {
  return IsLetter(c) || IsDigit(c) || c == '_' || c == '$' || c == '?' || c == '&';
}
constexpr uint8_t ToUpper(uint8_t c) { return (c >= 'a' && c <= 'z') ? uint8_t(c - 0x20) : c; }
constexpr uint8_t ToLower(uint8_t c) { return (c >= 'A' && c <= 'Z') ? uint8_t(c + 0x20) : c; }

// Orders two names of n bytes as names compare: ASCII letters without
// regard to case, a double-byte character byte for byte, both bytes.
// Negative, zero or positive.
constexpr int CompareNames(const uint8_t* a, const uint8_t* b, unsigned n) {
  for (unsigned i = 0; i < n; ++i) {
    uint8_t x = a[i], y = b[i];
    if (IsLeadByte(x) && x == y && i + 1 < n) {
      ++i;
      x = a[i];
      y = b[i];
    } else {
      x = ToUpper(x);
      y = ToUpper(y);
    }
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

}  // namespace kalmir::chars
