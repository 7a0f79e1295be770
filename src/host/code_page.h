// The code page of the screen's bytes. The interpreter works on bytes as
// the PC did; a terminal shows Unicode (UTF-8). Shown through code page 437
// every byte has a glyph (the box drawing, the Greek letters, and the
// symbols of the control range); through Shift-JIS (code page 932) a lead
// byte and its trail byte are one character two columns wide. Typed UTF-8
// becomes the matching bytes of the code page; a character the code page
// does not have is dropped.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kalmir {

enum class CodePage : uint8_t {
  Bytes,      // no conversion: bytes go out and come in as they are
  Cp437,
  ShiftJis,
};

// "437", "932" (also "sjis"), "none"; nothing for anything else.
std::optional<CodePage> ParseCodePage(std::string_view name);

// The Unicode character of a byte in code page 437, the control range shown
// by its glyphs (0 is a blank).
uint32_t Cp437Char(uint8_t b);

// Shift-JIS: lead bytes 0x81-0x9F and 0xE0-0xFC, trail bytes 0x40-0x7E and
// 0x80-0xFC.
inline bool IsShiftJisLead(uint8_t b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
inline bool IsShiftJisTrail(uint8_t b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }
// The character of a double-byte code, 0 when the code page has none.
uint32_t ShiftJisDoubleChar(uint8_t lead, uint8_t trail);
// A single byte: ASCII, the half-width katakana 0xA1-0xDF; 0 for the rest.
uint32_t ShiftJisSingleChar(uint8_t b);

// The bytes of a Unicode character in the code page (one or two); 0 when
// the code page has no such character.
int EncodeChar(CodePage cp, uint32_t ch, uint8_t out[2]);

void AppendUtf8(std::string& out, uint32_t ch);

// A host name (UTF-8) as the screen's bytes in the code page, so that it is
// shown as the host shows it: a character the code page lacks, or a byte
// that is no UTF-8, becomes "?". Without a code page the bytes stay.
std::string HostTextForScreen(std::string_view text, CodePage cp);

// Output text in the code page as UTF-8, byte by byte (a Shift-JIS lead
// byte waits for its trail byte).
class Utf8Writer {
 public:
  explicit Utf8Writer(CodePage cp) : cp_(cp) {}
  void Put(uint8_t b, std::string& out);
  // A lead byte left waiting is written on its own.
  void Finish(std::string& out);

 private:
  CodePage cp_;
  int lead_ = -1;
};

// Typed UTF-8, byte by byte: Feed returns true when `ch` holds a finished
// character. A malformed sequence is dropped.
class Utf8Reader {
 public:
  bool Feed(uint8_t b, uint32_t& ch);
  bool pending() const { return need_ > 0; }

 private:
  uint32_t ch_ = 0;
  int need_ = 0;
};

// Typed bytes in the code page's bytes: Feed gives 0, 1 or 2 of them (0
// while a UTF-8 character is unfinished, or for one the code page lacks).
// Without a code page every byte is itself.
class TypedBytes {
 public:
  explicit TypedBytes(CodePage cp) : cp_(cp) {}
  int Feed(uint8_t b, uint8_t out[2]);
  bool pending() const { return utf8_.pending(); }

 private:
  CodePage cp_;
  Utf8Reader utf8_;
};

}  // namespace kalmir
