#include "host/key_decoder.h"

#include <algorithm>

#include "host/console_backend.h"
#include "host/terminal_info.h"

namespace kalmir {

namespace {

constexpr uint8_t kEsc = 0x1B;

// The keys that come as escape sequences, and their PC scan codes plain,
// with Shift, with Ctrl and with Alt.
enum class Base { Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del, F1 };

struct Scans {
  uint8_t plain, shift, ctrl, alt;
};

Scans ScansOf(Base b, int fn) {
  switch (b) {
    case Base::Up: return {0x48, 0x48, 0x8D, 0x98};
    case Base::Down: return {0x50, 0x50, 0x91, 0xA0};
    case Base::Left: return {0x4B, 0x4B, 0x73, 0x9B};
    case Base::Right: return {0x4D, 0x4D, 0x74, 0x9D};
    case Base::Home: return {0x47, 0x47, 0x77, 0x97};
    case Base::End: return {0x4F, 0x4F, 0x75, 0x9F};
    case Base::PgUp: return {0x49, 0x49, 0x84, 0x99};
    case Base::PgDn: return {0x51, 0x51, 0x76, 0xA1};
    case Base::Ins: return {0x52, 0x52, 0x92, 0xA2};
    case Base::Del: return {0x53, 0x53, 0x93, 0xA3};
    case Base::F1:
      if (fn <= 10) {
        uint8_t i = uint8_t(fn - 1);
        return {uint8_t(0x3B + i), uint8_t(0x54 + i), uint8_t(0x5E + i), uint8_t(0x68 + i)};
      }
      return fn == 11 ? Scans{0x85, 0x87, 0x89, 0x8B} : Scans{0x86, 0x88, 0x8A, 0x8C};
  }
  return {0, 0, 0, 0};
}

// xterm's modifier parameter: 1 + (Shift 1, Alt 2, Ctrl 4).
enum class Mod { None, Shift, Alt, Ctrl };

Mod ModOf(int param) {
  int bits = param > 1 ? param - 1 : 0;
  if (bits & 4) return Mod::Ctrl;
  if (bits & 2) return Mod::Alt;
  if (bits & 1) return Mod::Shift;
  return Mod::None;
}

int KeyOf(Base b, Mod m, int fn = 0) {
  // F12 alone is the print-screen key.
  if (b == Base::F1 && fn == 12 && m == Mod::None) return kPrintScreenKey;
  Scans s = ScansOf(b, fn);
  switch (m) {
    case Mod::None: return ExtendedKey(s.plain);
    case Mod::Shift: return ExtendedKey(s.shift);
    case Mod::Ctrl: return ExtendedKey(s.ctrl);
    case Mod::Alt: return ExtendedKey(s.alt);
  }
  return 0;
}

// The letter keys of ESC + letter (Alt + letter on a PC).
int AltKey(uint8_t c) {
  static constexpr char kRows[][11] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static constexpr uint8_t kFirst[] = {0x10, 0x1E, 0x2C};
  if (c >= 'A' && c <= 'Z') c = uint8_t(c + 32);
  for (int r = 0; r < 3; ++r)
    for (int i = 0; kRows[r][i]; ++i)
      if (kRows[r][i] == c) return ExtendedKey(uint8_t(kFirst[r] + i));
  if (c >= '1' && c <= '9') return ExtendedKey(uint8_t(0x78 + (c - '1')));
  if (c == '0') return ExtendedKey(0x81);
  if (c == '-') return ExtendedKey(0x82);
  if (c == '=') return ExtendedKey(0x83);
  return 0;
}

// The final byte of ESC [ ... or ESC O for the cursor keys and F1-F4.
bool LetterKey(uint8_t f, Base& b, int& fn) {
  switch (f) {
    case 'A': b = Base::Up; return true;
    case 'B': b = Base::Down; return true;
    case 'C': b = Base::Right; return true;
    case 'D': b = Base::Left; return true;
    case 'H': b = Base::Home; return true;
    case 'F': b = Base::End; return true;
    case 'P': case 'Q': case 'R': case 'S':
      b = Base::F1;
      fn = 1 + (f - 'P');
      return true;
    default: return false;
  }
}

// The number of ESC [ n ~.
bool TildeKey(int n, Base& b, int& fn) {
  switch (n) {
    case 1: case 7: b = Base::Home; return true;
    case 2: b = Base::Ins; return true;
    case 3: b = Base::Del; return true;
    case 4: case 8: b = Base::End; return true;
    case 5: b = Base::PgUp; return true;
    case 6: b = Base::PgDn; return true;
    default: break;
  }
  static constexpr int kFunctionNumbers[] = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};
  for (int i = 0; i < 12; ++i) {
    if (kFunctionNumbers[i] == n) {
      b = Base::F1;
      fn = i + 1;
      return true;
    }
  }
  return false;
}

// The terminfo names of keys and what they are on the PC.
struct TerminfoKey {
  const char* cap;
  Base base;
  Mod mod;
  int fn;
};

constexpr TerminfoKey kTerminfoKeys[] = {
    {"kcuu1", Base::Up, Mod::None, 0},     {"kcud1", Base::Down, Mod::None, 0},
    {"kcub1", Base::Left, Mod::None, 0},   {"kcuf1", Base::Right, Mod::None, 0},
    {"khome", Base::Home, Mod::None, 0},   {"kend", Base::End, Mod::None, 0},
    {"kpp", Base::PgUp, Mod::None, 0},     {"knp", Base::PgDn, Mod::None, 0},
    {"kich1", Base::Ins, Mod::None, 0},    {"kdch1", Base::Del, Mod::None, 0},
    {"kLFT5", Base::Left, Mod::Ctrl, 0},   {"kRIT5", Base::Right, Mod::Ctrl, 0},
    {"kHOM5", Base::Home, Mod::Ctrl, 0},   {"kEND5", Base::End, Mod::Ctrl, 0},
    {"kPRV5", Base::PgUp, Mod::Ctrl, 0},   {"kNXT5", Base::PgDn, Mod::Ctrl, 0},
    {"kUP5", Base::Up, Mod::Ctrl, 0},      {"kDN5", Base::Down, Mod::Ctrl, 0},
    {"kf1", Base::F1, Mod::None, 1},       {"kf2", Base::F1, Mod::None, 2},
    {"kf3", Base::F1, Mod::None, 3},       {"kf4", Base::F1, Mod::None, 4},
    {"kf5", Base::F1, Mod::None, 5},       {"kf6", Base::F1, Mod::None, 6},
    {"kf7", Base::F1, Mod::None, 7},       {"kf8", Base::F1, Mod::None, 8},
    {"kf9", Base::F1, Mod::None, 9},       {"kf10", Base::F1, Mod::None, 10},
    {"kf11", Base::F1, Mod::None, 11},     {"kf12", Base::F1, Mod::None, 12},
};

// Sequences of terminals whose keys the generic ESC [ / ESC O forms miss.
void AddBuiltinSequences(KeyDecoder& d) {
  for (int i = 0; i < 5; ++i)   // the Linux console's F1-F5
    d.AddSequence(std::string("\x1b[[") + char('A' + i), KeyOf(Base::F1, Mod::None, i + 1));
  // rxvt: Ctrl with the cursor keys, and ^ (Ctrl) / $ (Shift) after the number.
  d.AddSequence("\x1bOa", KeyOf(Base::Up, Mod::Ctrl));
  d.AddSequence("\x1bOb", KeyOf(Base::Down, Mod::Ctrl));
  d.AddSequence("\x1bOc", KeyOf(Base::Right, Mod::Ctrl));
  d.AddSequence("\x1bOd", KeyOf(Base::Left, Mod::Ctrl));
}

}  // namespace

void KeyDecoder::AddSequence(std::string seq, int key) {
  if (seq.size() < 2 || uint8_t(seq[0]) != kEsc) return;   // single bytes decode by themselves
  for (auto& entry : table_)
    if (entry.first == seq) return;   // the first description of a sequence stays
  table_.emplace_back(std::move(seq), key);
}

void KeyDecoder::AddTerminfoKeys() {
  for (const TerminfoKey& k : kTerminfoKeys) {
    std::string s = TerminfoString(k.cap);
    if (s.empty()) continue;
    AddSequence(s, KeyOf(k.base, k.mod, k.fn));
    // Keypad-transmit mode (ESC O x) is not switched on, so the terminal
    // sends the ESC [ x form of these keys; both are known.
    if (s.size() == 3 && s[1] == 'O')
      AddSequence(std::string("\x1b[") + s[2], KeyOf(k.base, k.mod, k.fn));
  }
}

KeyDecoder::KeyDecoder(CodePage cp) : typed_(cp) { AddBuiltinSequences(*this); }

void KeyDecoder::Feed(const uint8_t* p, size_t n, std::vector<int>& out) {
  for (size_t i = 0; i < n; ++i) {
    uint8_t b = p[i];
    if (pending_.empty() && b != kEsc) {
      PutByte(b, out);
      continue;
    }
    pending_ += char(b);
    DecodePending(out, false);
  }
}

void KeyDecoder::Timeout(std::vector<int>& out) { DecodePending(out, true); }

KeyDecoder::Match KeyDecoder::MatchTable(bool final, size_t& length, int& key) const {
  size_t best = 0;
  bool prefix = false;
  for (const auto& [seq, k] : table_) {
    if (seq.size() <= pending_.size()) {
      if (seq.size() > best && pending_.compare(0, seq.size(), seq) == 0) {
        best = seq.size();
        key = k;
      }
    } else if (seq.compare(0, pending_.size(), pending_) == 0) {
      prefix = true;
    }
  }
  if (prefix && !final) return Match::Prefix;
  if (best == 0) return Match::None;
  length = best;
  return Match::Key;
}

// ESC [ parameters final, ESC [ [ letter, ESC O [digit] letter.
KeyDecoder::Match KeyDecoder::ParseCsi(size_t& length, int& key) const {
  const std::string& s = pending_;
  Base base;
  int fn = 0;
  key = 0;
  if (s[1] == 'O') {
    size_t i = 2;
    int mod = 1;
    if (i < s.size() && s[i] >= '1' && s[i] <= '9') mod = s[i++] - '0';
    if (i >= s.size()) return Match::Partial;
    uint8_t f = uint8_t(s[i]);
    length = i + 1;
    if (LetterKey(f, base, fn)) key = KeyOf(base, ModOf(mod), fn);
    else if (f >= 'j' && f <= 'y') key = "*+,-./0123456789"[f - 'j'];   // keypad, application mode
    else if (f == 'M') key = 0x0D;
    return key ? Match::Key : Match::Unknown;
  }
  if (s[1] != '[') return Match::None;
  int params[4] = {0, 0, 0, 0};
  int count = 0;
  size_t i = 2;
  for (; i < s.size(); ++i) {
    uint8_t c = uint8_t(s[i]);
    if (c >= '0' && c <= '9') {
      if (count == 0) count = 1;
      if (count <= 4) params[count - 1] = std::min(params[count - 1] * 10 + (c - '0'), 9999);
    } else if (c == ';') {
      count = std::max(count, 1) + 1;
    } else if (c >= 0x3C && c <= 0x3F) {
      // private markers: such a sequence is no key
    } else if (c >= 0x20 && c <= 0x2F) {
      // intermediate bytes
    } else if (c >= 0x40 && c <= 0x7E) {
      break;
    } else {
      length = i;   // a byte that cannot be part of it: the sequence so far is dropped
      return Match::Unknown;
    }
  }
  if (i >= s.size()) return Match::Partial;
  uint8_t f = uint8_t(s[i]);
  length = i + 1;
  Mod mod = ModOf(count >= 2 ? params[1] : 1);
  if (f == 'Z') {
    key = ExtendedKey(0x0F);   // Shift-Tab
  } else if (LetterKey(f, base, fn)) {
    key = KeyOf(base, mod, fn);
  } else if (f == '~' || f == '^' || f == '$' || f == '@') {
    if (f == '^' || f == '@') mod = Mod::Ctrl;   // rxvt's forms
    if (f == '$') mod = Mod::Shift;
    if (TildeKey(params[0], base, fn)) key = KeyOf(base, mod, fn);
  }
  return key ? Match::Key : Match::Unknown;
}

void KeyDecoder::DecodePending(std::vector<int>& out, bool final) {
  while (!pending_.empty()) {
    if (uint8_t(pending_[0]) != kEsc) {
      // Bytes left after a dropped part of a sequence are typed bytes.
      uint8_t b = uint8_t(pending_[0]);
      pending_.erase(0, 1);
      PutByte(b, out);
      continue;
    }
    if (pending_.size() == 1) {
      if (!final) return;
      out.push_back(kEsc);
      pending_.clear();
      return;
    }
    size_t length = 0;
    int key = 0;
    Match m = MatchTable(final, length, key);
    if (m == Match::Prefix) return;
    if (m != Match::Key) m = ParseCsi(length, key);
    if (m == Match::Partial) {
      if (!final) return;
      pending_.clear();   // an unfinished sequence is dropped
      return;
    }
    if (m == Match::Key || m == Match::Unknown) {
      if (m == Match::Key) out.push_back(key);
      pending_.erase(0, length);
      continue;
    }
    // ESC and a byte that starts no sequence: Alt and that key, or the
    // Escape key followed by the byte.
    uint8_t c = uint8_t(pending_[1]);
    if (c == kEsc) {
      out.push_back(kEsc);
      pending_.erase(0, 1);
      continue;
    }
    pending_.erase(0, 2);
    if (int alt = AltKey(c)) {
      out.push_back(alt);
    } else {
      out.push_back(kEsc);
      PutByte(c, out);
    }
  }
}

void KeyDecoder::PutByte(uint8_t b, std::vector<int>& out) {
  uint8_t bytes[2];
  int n = typed_.Feed(b, bytes);
  for (int i = 0; i < n; ++i) {
    if (bytes[i] == 0x7F) out.push_back(0x08);                     // the Backspace key
    else if (bytes[i] == 0x00) out.push_back(ExtendedKey(0x03));   // Ctrl-@, as Ctrl-2 on a PC
    else out.push_back(bytes[i]);
  }
}

}  // namespace kalmir
