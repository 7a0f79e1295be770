#include "value/number_text.h"

#include <cstring>

#include "arith/decimal.h"
#include "host/error.h"

namespace kalmir {

namespace {

constexpr uint64_t kTen19 = 10000000000000000000ull;
constexpr int kLimbWords = 4;                              // 16-bit words per 64-bit limb
constexpr size_t kMaxFractionLimbs = (kMaxPoint + kLimbWords - 1) / kLimbWords + 1;

// Writes x as exactly `n` decimal digits (n <= 19, x < 10^n), leading zeros kept.
void WriteFixedDigits(uint64_t x, int n, char* out) {
  for (int i = n - 1; i >= 0; --i) {
    out[i] = char('0' + x % 10);
    x /= 10;
  }
}

// The first `count` decimal digits of the fraction f = (low P words of the
// magnitude) / 65536^P, exact and truncated: floor(f * 10^count). The
// fraction is held left-aligned in 64-bit limbs, so that one multiplication
// by 10^19 moves the next 19 digits into the carry out of the top limb.
void FractionDigits(const uint8_t* words, uint16_t nWords, uint16_t point, size_t count,
                    char* out) {
  const size_t limbs = (point + kLimbWords - 1) / kLimbWords;
  const size_t pad = limbs * kLimbWords - point;            // zero words below the fraction
  uint64_t f[kMaxFractionLimbs] = {};
  for (size_t j = 0; j < nWords; ++j) {
    size_t pos = j + pad;
    f[pos / kLimbWords] |= uint64_t(Memory::load16(words + 2 * j)) << (16 * (pos % kLimbWords));
  }
  size_t low = 0;                                           // limbs below `low` are zero
  while (count > 0) {
    while (low < limbs && f[low] == 0) ++low;
    if (low == limbs) {
      std::memset(out, '0', count);
      return;
    }
    uint64_t carry = 0;
    for (size_t i = low; i < limbs; ++i) {
      unsigned __int128 t = (unsigned __int128)f[i] * kTen19 + carry;
      f[i] = uint64_t(t);
      carry = uint64_t(t >> 64);
    }
    int take = count < 19 ? int(count) : 19;
    char group[19];
    WriteFixedDigits(carry, 19, group);
    std::memcpy(out, group, size_t(take));
    out += take;
    count -= size_t(take);
  }
}

// Adds one unit in the last digit of the text [0, n), stepping over "." and
// turning 9s into 0s; a carry out of the first digit puts a "1" in front.
// Returns the new length.
size_t IncrementLastDigit(char* text, size_t n) {
  for (size_t i = n; i-- > 0;) {
    if (text[i] == '.') continue;
    if (text[i] != '9') {
      ++text[i];
      return n;
    }
    text[i] = '0';
  }
  std::memmove(text + 1, text, n);
  text[0] = '1';
  return n + 1;
}

}  // namespace

size_t RealToDecimal(ValueRef v, uint16_t point, uint16_t decimals, char* out) {
  const uint16_t len = v.len();
  size_t n;
  if (len > point) {
    n = IntegerToDecimal(v.data() + 2 * point, len - point, out);
  } else {
    out[0] = '0';
    n = 1;
  }
  out[n++] = '.';
  const uint16_t fracWords = len < point ? len : point;
  bool anyFraction = false;
  for (uint16_t j = 1; j <= fracWords && !anyFraction; ++j) anyFraction = v.word(j) != 0;
  if (!anyFraction) {
    out[n++] = '0';
    return n;
  }
  char* frac = out + n;
  FractionDigits(v.data(), fracWords, point, decimals, frac);
  n += decimals;
  if (decimals >= 4 && std::memcmp(out + n - 4, "9999", 4) == 0) n = IncrementLastDigit(out, n);
  // Trailing zeros of the fraction go; one digit after the "." stays.
  while (out[n - 1] == '0' && out[n - 2] != '.') --n;
  return n;
}

size_t PlainNumberText(ValueRef v, const Precision& prec, char lead, char* out) {
  // No operation makes a longer number; one made by writing memory directly
  // must not overrun the text buffer.
  if (v.len() > kMaxWords) Raise(ErrorCode::IllegalParameter);
  size_t n = 0;
  if (v.negative()) out[n++] = '-';
  else if (lead != 0) out[n++] = lead;
  if (v.isReal()) return n + RealToDecimal(v, prec.point, DisplayDecimals(prec), out + n);
  return n + IntegerToDecimal(v.data(), v.len(), out + n);
}

}  // namespace kalmir
