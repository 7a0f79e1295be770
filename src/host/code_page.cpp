/*
 * Converts between the screen's code page bytes and Unicode, both ways. Output goes through
 * Utf8Writer, which looks up the character and hands it to AppendUtf8; typed bytes go through
 * TypedBytes, where Utf8Reader assembles a character and EncodeChar finds its bytes. Host names
 * arrive whole and take HostTextForScreen, which puts "?" where typing would drop a character.
 * Writer and reader hold an unfinished character between calls, so two streams must not share one
 * object. The Shift-JIS tables are shared by all and built on first use.
 */
#include "host/code_page.h"

#include <iconv.h>

#include <array>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace kalmir {

namespace {

// Code page 437: the glyphs of 0x00-0x1F, then 0x7F, then 0x80-0xFF.
constexpr uint16_t kCp437Low[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
constexpr uint16_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// The double-byte half of Shift-JIS, from the C library's converter once
// it is first needed: code -> character and character -> code.
struct ShiftJisTables {
  std::vector<uint32_t> chars;                     // index (lead, trail)
  // Holds double-byte codes only; EncodeChar works out ASCII and the half-width katakana without
  // it.
  std::unordered_map<uint32_t, uint16_t> codes;
};

size_t DoubleIndex(uint8_t lead, uint8_t trail) { return size_t(lead) * 256 + trail; }

const ShiftJisTables& ShiftJis() {
  static ShiftJisTables t;
  static std::once_flag once;
  // One thread fills the tables while others wait; after that they are only read, so no lock is
  // needed.
  std::call_once(once, [] {
    t.chars.assign(256 * 256, 0);
    iconv_t cd = iconv_open("UTF-32LE", "CP932");
    // Without a converter the tables stay empty: every double-byte code then counts as having no
    // character, and no character finds a double-byte code.
    if (cd == iconv_t(-1)) return;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
      if (!IsShiftJisLead(uint8_t(lead))) continue;
      for (int trail = 0x40; trail <= 0xFC; ++trail) {
        if (!IsShiftJisTrail(uint8_t(trail))) continue;
        char in[2] = {char(lead), char(trail)};
        uint8_t out[8];
        char* ip = in;
        char* op = reinterpret_cast<char*>(out);
        size_t il = 2, ol = sizeof out;
        // Puts the converter back in its initial state, so that a pair that failed cannot affect
        // the next one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // Exactly one UTF-32 unit must come out: 4 of the 8 bytes are left. Other pairs keep the 0
        // that means no character.
        if (iconv(cd, &ip, &il, &op, &ol) == size_t(-1) || ol != 4) continue;
        uint32_t ch = out[0] | out[1] << 8 | out[2] << 16 | uint32_t(out[3]) << 24;
        t.chars[DoubleIndex(uint8_t(lead), uint8_t(trail))] = ch;
        // emplace keeps the first entry, so a character with two codes is encoded as the lower
        // one.
        t.codes.emplace(ch, uint16_t(lead << 8 | trail));
      }
    }
    iconv_close(cd);
  });
  return t;
}

}  // namespace

std::optional<CodePage> ParseCodePage(std::string_view name) {
  if (name == "437" || name == "cp437") return CodePage::Cp437;
  if (name == "932" || name == "cp932" || name == "sjis" || name == "shift-jis")
    return CodePage::ShiftJis;
  if (name == "none" || name == "bytes") return CodePage::Bytes;
  return std::nullopt;
}

uint32_t Cp437Char(uint8_t b) {
  if (b < 0x20) return kCp437Low[b];
  if (b == 0x7F) return 0x2302;
  if (b >= 0x80) return kCp437High[b - 0x80];
  return b;
}

uint32_t ShiftJisDoubleChar(uint8_t lead, uint8_t trail) {
  if (!IsShiftJisLead(lead) || !IsShiftJisTrail(trail)) return 0;
  return ShiftJis().chars[DoubleIndex(lead, trail)];
}

uint32_t ShiftJisSingleChar(uint8_t b) {
  if (b >= 0x20 && b < 0x7F) return b;
  if (b >= 0xA1 && b <= 0xDF) return 0xFF61 + (b - 0xA1);
  return 0;
}

int EncodeChar(CodePage cp, uint32_t ch, uint8_t out[2]) {
  if (ch < 0x80) {
    out[0] = uint8_t(ch);
    return 1;
  }
  switch (cp) {
    case CodePage::Bytes:
      if (ch > 0xFF) return 0;
      out[0] = uint8_t(ch);
      return 1;
    case CodePage::Cp437:
      // Only the high half is searched: U+00E9 is entry 2 and gives 0x82, while U+263A, a glyph of
      // the control range, gives 0 rather than the control byte 1.
      for (int b = 0x80; b <= 0xFF; ++b) {
        if (kCp437High[b - 0x80] == ch) {
          out[0] = uint8_t(b);
          return 1;
        }
      }
      return 0;
    case CodePage::ShiftJis: {
      // The katakana lie in the same order in both sets, so an offset is enough: U+FF71 gives
      // 0xB1.
      if (ch >= 0xFF61 && ch <= 0xFF9F) {
        out[0] = uint8_t(0xA1 + (ch - 0xFF61));
        return 1;
      }
      const auto& codes = ShiftJis().codes;
      auto it = codes.find(ch);
      if (it == codes.end()) return 0;
      out[0] = uint8_t(it->second >> 8);
      out[1] = uint8_t(it->second);
      return 2;
    }
  }
  return 0;
}

// The first byte tells the length and each later one carries six bits: U+00E9 becomes C3 A9.
void AppendUtf8(std::string& out, uint32_t ch) {
  if (ch < 0x80) {
    out += char(ch);
  } else if (ch < 0x800) {
    out += char(0xC0 | ch >> 6);
    out += char(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += char(0xE0 | ch >> 12);
    out += char(0x80 | (ch >> 6 & 0x3F));
    out += char(0x80 | (ch & 0x3F));
  } else {
    out += char(0xF0 | ch >> 18);
    out += char(0x80 | (ch >> 12 & 0x3F));
    out += char(0x80 | (ch >> 6 & 0x3F));
    out += char(0x80 | (ch & 0x3F));
  }
}

void Utf8Writer::Put(uint8_t b, std::string& out) {
  switch (cp_) {
    case CodePage::Bytes:
      out += char(b);
      return;
    case CodePage::Cp437:
      // Line ends and the other control bytes of a stream stay what they are.
      if (b < 0x80) out += char(b);
      else AppendUtf8(out, Cp437Char(b));
      return;
    case CodePage::ShiftJis:
      // A pair without a character costs only its lead byte, written as "?"; b is then looked at
      // afresh. So 82 0A gives "?" and the line end survives. lead_ is cleared first, since b may
      // itself be a lead byte.
      if (lead_ >= 0) {
        uint32_t ch = ShiftJisDoubleChar(uint8_t(lead_), b);
        lead_ = -1;
        if (ch) {
          AppendUtf8(out, ch);
          return;
        }
        out += '?';
      }
      if (IsShiftJisLead(b)) {
        lead_ = b;
      } else if (b < 0x80) {
        out += char(b);
      } else {
        uint32_t ch = ShiftJisSingleChar(b);
        AppendUtf8(out, ch ? ch : '?');
      }
      return;
  }
}

void Utf8Writer::Finish(std::string& out) {
  // Clearing lead_ as well lets the writer be used again after this.
  if (lead_ >= 0) out += '?';
  lead_ = -1;
}

int TypedBytes::Feed(uint8_t b, uint8_t out[2]) {
  // ASCII takes the short way only when no sequence is open. Otherwise the reader must see the
  // byte to drop the broken sequence: C3 41 gives just "A".
  if (cp_ == CodePage::Bytes || (b < 0x80 && !utf8_.pending())) {
    out[0] = b;
    return 1;
  }
  uint32_t ch;
  if (!utf8_.Feed(b, ch)) return 0;
  return EncodeChar(cp_, ch, out);
}

// Sets ch only when it returns true. need_ counts the continuation bytes still to come, and ch_
// gathers six bits from each: C3 leaves 3, then A9 makes it 0xE9.
bool Utf8Reader::Feed(uint8_t b, uint32_t& ch) {
  if (need_ > 0) {
    if ((b & 0xC0) == 0x80) {
      ch_ = ch_ << 6 | (b & 0x3F);
      if (--need_ == 0) {
        ch = ch_;
        return true;
      }
      return false;
    }
    need_ = 0;   // a broken sequence: it is dropped and this byte starts afresh
  }
  if (b < 0x80) {
    ch = b;
    return true;
  }
  if ((b & 0xE0) == 0xC0) {
    ch_ = b & 0x1F;
    need_ = 1;
  } else if ((b & 0xF0) == 0xE0) {
    ch_ = b & 0x0F;
    need_ = 2;
  } else if ((b & 0xF8) == 0xF0) {
    ch_ = b & 0x07;
    need_ = 3;
  }
  // Reached after a first byte, and also for a stray continuation byte or F8-FF, which leave need_
  // at 0 and so vanish.
  return false;
}

namespace {

// The length of the UTF-8 sequence that begins with b; 0 for a byte that
// begins none.
int Utf8Length(uint8_t b) {
  if (b < 0x80) return 1;
  if ((b & 0xE0) == 0xC0) return 2;
  if ((b & 0xF0) == 0xE0) return 3;
  if ((b & 0xF8) == 0xF0) return 4;
  return 0;
}

}  // namespace

std::string HostTextForScreen(std::string_view text, CodePage cp) {
  if (cp == CodePage::Bytes) return std::string(text);
  std::string out;
  for (size_t i = 0; i < text.size();) {
    uint8_t b = uint8_t(text[i]);
    int n = Utf8Length(b);
    bool whole = n > 0 && i + size_t(n) <= text.size();
    // The shift leaves the data bits of the first byte: mask 1F for two bytes, 0F for three, 07
    // for four. With n 0 the value is not used, as whole is false.
    uint32_t ch = n == 1 ? b : b & (0x7Fu >> n);
    for (int k = 1; whole && k < n; ++k) {
      uint8_t c = uint8_t(text[i + size_t(k)]);
      whole = (c & 0xC0) == 0x80;
      ch = ch << 6 | (c & 0x3F);
    }
    uint8_t bytes[2];
    int m = whole ? EncodeChar(cp, ch, bytes) : 0;
    if (m == 0) out += '?';
    else out.append(reinterpret_cast<const char*>(bytes), size_t(m));
    i += whole ? size_t(n) : 1;
  }
  return out;
}

}  // namespace kalmir
