#include "funcs/width_functions.h"

#include "funcs/arguments.h"
#include "funcs/string_builder.h"
#include "text/chars.h"

namespace kalmir {

namespace {

constexpr uint8_t kSymbolLead = 0x81;    // full-width punctuation and signs
constexpr uint8_t kAlnumLead = 0x82;     // full-width digits and Latin letters
constexpr uint8_t kKatakanaLead = 0x83;
constexpr uint8_t kVoicedMark = 0xDE;
constexpr uint8_t kSemiVoicedMark = 0xDF;

// The one-byte characters that have a full-width form after lead 0x81, with
// its trail byte (the same pairs serve both directions).
struct SymbolPair {
  uint8_t trail, narrow;
};
constexpr SymbolPair kSymbols[] = {
    {0x40, 0x20}, {0x41, 0xA4}, {0x42, 0xA1}, {0x43, 0x2C}, {0x44, 0x2E}, {0x45, 0xA5},
    {0x46, 0x3A}, {0x47, 0x3B}, {0x48, 0x3F}, {0x49, 0x21}, {0x4A, 0xDE}, {0x4B, 0xDF},
    {0x4F, 0x5E}, {0x51, 0x5F}, {0x5B, 0xB0}, {0x5E, 0x2F}, {0x60, 0x7E}, {0x62, 0x7C},
    {0x65, 0x60}, {0x66, 0x27}, {0x68, 0x22}, {0x69, 0x28}, {0x6A, 0x29}, {0x6D, 0x5B},
    {0x6E, 0x5D}, {0x6F, 0x7B}, {0x70, 0x7D}, {0x75, 0xA2}, {0x76, 0xA3}, {0x7B, 0x2B},
    {0x7C, 0x2D}, {0x81, 0x3D}, {0x83, 0x3C}, {0x84, 0x3E}, {0x8F, 0x5C}, {0x90, 0x24},
    {0x93, 0x25}, {0x94, 0x23}, {0x95, 0x26}, {0x96, 0x2A}, {0x97, 0x40},
};
// What zenkaku( gives for 0x7F..0xA0: the full-width character 0x81A1.
constexpr uint8_t kFallbackTrail = 0xA1;

// The katakana trail byte (after lead 0x83) of each half-width kana from
// 0xA6 to 0xDD; 0xB0, the prolonged-sound mark, is a symbol (0 here).
constexpr uint8_t kKanaFirst = 0xA6, kKanaLast = 0xDD;
constexpr uint8_t kKanaTrail[kKanaLast - kKanaFirst + 1] = {
    0x92, 0x40, 0x42, 0x44, 0x46, 0x48, 0x83, 0x85, 0x87, 0x62,  // A6..AF: wo, small a-o, ya-yo, tu
    0x00, 0x41, 0x43, 0x45, 0x47, 0x49, 0x4A, 0x4C, 0x4E, 0x50,  // B0..B9: -, a i u e o, ka-ke
    0x52, 0x54, 0x56, 0x58, 0x5A, 0x5C, 0x5E, 0x60, 0x63, 0x65,  // BA..C3: ko, sa-so, ta-te
    0x67, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x71, 0x74, 0x77,  // C4..CD: to, na..no, ha hi fu he
    0x7A, 0x7D, 0x7E, 0x80, 0x81, 0x82, 0x84, 0x86, 0x88, 0x89,  // CE..D7: ho, ma..mo, ya yu yo, ra
    0x8A, 0x8B, 0x8C, 0x8D, 0x8F, 0x93,                          // D8..DD: ri ru re ro, wa, n
};

// Trails a following voiced mark raises by one, and (the ha row) a
// semi-voiced mark by two.
constexpr bool TakesSemiVoicedMark(uint8_t t) { return t >= 0x6E && t <= 0x7A; }
constexpr bool TakesVoicedMark(uint8_t t) {
  return (t >= 0x4A && t <= 0x67) || TakesSemiVoicedMark(t);
}

// ---- hankaku( -----------------------------------------------------------------------

// The half-width form of 0x81 t, or 0 when there is none.
uint8_t NarrowSymbol(uint8_t trail) {
  if (trail < 0x40 || trail > 0x9C) return 0;
  for (const SymbolPair& p : kSymbols)
    if (p.trail == trail) return p.narrow;
  return 0;
}

uint8_t NarrowAlnum(uint8_t trail) {
  if (trail >= 0x40 && trail <= 0x80) return uint8_t(trail - 0x1F);
  if (trail >= 0x81 && trail <= 0x9E) return uint8_t(trail - 0x20);
  return 0;
}

// The half-width kana of 0x83 t (0 for a katakana without one), and the
// mark that voices it (0: none).
uint8_t NarrowKana(uint8_t trail, uint8_t& mark) {
  mark = 0;
  for (unsigned b = kKanaFirst; b <= kKanaLast; ++b)
    if (kKanaTrail[b - kKanaFirst] == trail) return uint8_t(b);
  // Not a plain kana: a voiced one stands one or two trails above its kana.
  for (unsigned b = kKanaFirst; b <= kKanaLast; ++b) {
    uint8_t t = kKanaTrail[b - kKanaFirst];
    if (t == 0) continue;
    if (trail == t + 1 && TakesVoicedMark(t)) mark = kVoicedMark;
    else if (trail == t + 2 && TakesSemiVoicedMark(t)) mark = kSemiVoicedMark;
    else continue;
    return uint8_t(b);
  }
  return 0;
}

// Appends the half-width form of the double-byte character lead, trail, or
// the two bytes themselves when it has none.
void PutNarrow(StringBuilder& out, uint8_t lead, uint8_t trail) {
  uint8_t b = 0, mark = 0;
  if (lead == kSymbolLead) b = NarrowSymbol(trail);
  else if (lead == kAlnumLead) b = NarrowAlnum(trail);
  else if (lead == kKatakanaLead && trail >= 0x40 && trail <= 0x9E) b = NarrowKana(trail, mark);
  if (b == 0) {
    out.PutByte(lead);
    out.PutByte(trail);
    return;
  }
  out.PutByte(b);
  if (mark != 0) out.PutByte(mark);
}

// ---- zenkaku( -----------------------------------------------------------------------

// The trail byte of b's full-width form after lead 0x81.
uint8_t WideSymbolTrail(uint8_t b) {
  for (const SymbolPair& p : kSymbols)
    if (p.narrow == b) return p.trail;
  return kFallbackTrail;
}

// The full-width form of the one-byte character s[i] (and of a voicing
// mark after a kana, which it takes in); returns the bytes it took, 0 when
// the byte has no full-width form and is copied.
size_t WideForm(const uint8_t* s, size_t i, size_t len, uint8_t& lead, uint8_t& trail) {
  uint8_t b = s[i];
  if (b >= '0' && b <= '9') { lead = kAlnumLead; trail = uint8_t(b + 0x1F); return 1; }
  if (b >= 'A' && b <= 'Z') { lead = kAlnumLead; trail = uint8_t(b + 0x1F); return 1; }
  if (b >= 'a' && b <= 'z') { lead = kAlnumLead; trail = uint8_t(b + 0x20); return 1; }
  if (b >= kKanaFirst && b <= kKanaLast && kKanaTrail[b - kKanaFirst] != 0) {
    lead = kKatakanaLead;
    trail = kKanaTrail[b - kKanaFirst];
    uint8_t next = i + 1 < len ? s[i + 1] : 0;
    if (next == kVoicedMark && TakesVoicedMark(trail)) { trail += 1; return 2; }
    if (next == kSemiVoicedMark && TakesSemiVoicedMark(trail)) { trail += 2; return 2; }
    return 1;
  }
  if ((b >= 0x20 && b <= 0xA5) || b == 0xB0 || b == kVoicedMark || b == kSemiVoicedMark) {
    lead = kSymbolLead;
    trail = WideSymbolTrail(b);
    return 1;
  }
  return 0;
}

ValueRef StringArgument(Interp& I) {
  EvalLastArgument(I);
  ValueRef v = TopValue(I);
  if (v.type() != kTypeString) Raise(ErrorCode::IllegalParameter);
  return v;
}

}  // namespace

void HankakuFunction(Interp& I) {
  ValueRef v = StringArgument(I);
  const uint8_t* s = v.data();
  size_t len = StringByteCount(v);
  StringBuilder out;  // never longer than the argument
  for (size_t i = 0; i < len; ++i) {
    if (chars::IsLeadByte(s[i]) && i + 1 < len) {
      PutNarrow(out, s[i], s[i + 1]);
      ++i;
    } else {
      out.PutByte(s[i]);
    }
  }
  out.StoreIn(v);
}

void ZenkakuFunction(Interp& I) {
  ValueRef v = StringArgument(I);
  const uint8_t* s = v.data();
  size_t len = StringByteCount(v);
  StringBuilder out;
  // The result stops, whole characters only, where the next one would pass
  // the longest string.
  for (size_t i = 0; i < len;) {
    uint8_t lead, trail;
    size_t took;
    if (chars::IsLeadByte(s[i]) && i + 1 < len) {
      if (!out.Fits(2)) break;
      out.PutByte(s[i]);
      out.PutByte(s[i + 1]);
      i += 2;
    } else if (s[i] >= 0x20 && (took = WideForm(s, i, len, lead, trail)) != 0) {
      if (!out.Fits(2)) break;
      out.PutByte(lead);
      out.PutByte(trail);
      i += took;
    } else {
      if (!out.Fits(1)) break;
      out.PutByte(s[i++]);
    }
  }
  out.StoreIn(v);
}

}  // namespace kalmir
