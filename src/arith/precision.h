// The two user settings that parameterise all arithmetic, and what derives
// from them: P (`point`, fraction words of a real), W (`word`, data words of a
// long variable) and D (decimal digits shown for reals).
#pragma once

#include <cstdint>

namespace kalmir {

struct Precision {
  uint16_t point = 4;         // P: 2..539
  uint16_t word = 540;        // W: 2..wordMax
  uint16_t wordMax = 540;     // Wmax, computed at start-up from the memory model
  uint16_t decimals = 19;     // D
  uint16_t schoolDecimals = 8; // fraction digits shown in school mode (2P)
  bool school = false;

  // D = floor(8P * 0x9A20 / 65536), that is floor(P * 16 * log10 2).
  static uint16_t DecimalsFor(uint16_t p) { return uint16_t((uint32_t(8) * p * 0x9A20u) >> 16); }
  // Paragraphs of a long variable's block: header word plus W data words.
  uint16_t longBlockParagraphs() const { return uint16_t((word + 1 + 7) / 8); }
};

// P := point, with what derives from it: D, and the school display count 2P
// (in school mode D becomes (D + 2P) / 2).
inline void SetPoint(Precision& p, uint16_t point) {
  p.point = point;
  p.schoolDecimals = uint16_t(2 * point);
  p.decimals = Precision::DecimalsFor(point);
  if (p.school) p.decimals = uint16_t((p.decimals + 2 * point) / 2);
}

// The default settings: W = 540 (or Wmax when memory is short), P = 4, D = 19,
// school mode off.
inline void SetDefaults(Precision& p) {
  p.word = p.wordMax < 540 ? p.wordMax : 540;
  p.point = 4;
  p.decimals = Precision::DecimalsFor(4);
  p.schoolDecimals = 8;
  p.school = false;
}

}  // namespace kalmir
