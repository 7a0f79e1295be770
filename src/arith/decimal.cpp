// Decimal conversion of magnitudes. To decimal: the number is split into
// 19-digit blocks (remainders modulo 10^19, one limb each) by repeated
// division with a precomputed reciprocal; each block is then written two
// digits at a time. From decimal: 19-digit blocks multiplied in.
#include "arith/decimal.h"

#include <cstring>
#include <vector>

#include "arith/mpn.h"

namespace kalmir {

namespace {

constexpr Limb kTen19 = 10000000000000000000ull;  // 10^19, already normalised
constexpr size_t kStackLimbs = 300;                // room for 1,200 words without the heap

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the 19 digits of x < 10^19 with leading zeros.
void WriteBlock(Limb x, char* out) {
  uint64_t hi = x / 1000000000ull;              // the top 10 digits
  uint32_t lo = uint32_t(x % 1000000000ull);    // the low 9
  char* p = out + 19;
  for (int k = 0; k < 4; ++k, lo /= 100) std::memcpy(p -= 2, kDigitPairs + 2 * (lo % 100), 2);
  *--p = char('0' + lo);
  for (int k = 0; k < 5; ++k, hi /= 100) std::memcpy(p -= 2, kDigitPairs + 2 * (hi % 100), 2);
}

// Writes x without leading zeros and returns the count (x > 0).
size_t WriteTop(Limb x, char* out) {
  char buf[20];
  WriteBlock(x / 10, buf);
  buf[19] = char('0' + x % 10);
  size_t skip = 0;
  while (skip < 19 && buf[skip] == '0') ++skip;
  std::memcpy(out, buf + skip, 20 - skip);
  return 20 - skip;
}

// Divides a (n limbs) by 10^19 in place and returns the remainder.
Limb DivideTen19(Limb* a, size_t n, Limb v) {
  Limb r = 0;
  for (size_t i = n; i-- > 0;) a[i] = Div2by1(r, r, a[i], kTen19, v);
  return r;
}

size_t ToDecimal(Limb* a, size_t n, Limb* blocks, char* out) {
  Limb v = Reciprocal2by1(kTen19);
  size_t nb = 0;
  while (n > 1 || (n == 1 && a[0] >= kTen19)) {
    blocks[nb++] = DivideTen19(a, n, v);
    n = MpnNormSize(a, n);
  }
  size_t len = WriteTop(a[0], out);
  while (nb > 0) {
    WriteBlock(blocks[--nb], out + len);
    len += 19;
  }
  return len;
}

}  // namespace

size_t IntegerToDecimal(const uint8_t* words, size_t n, char* out) {
  size_t nl = LimbsForWords(n);
  // The number, then its blocks: 19 digits take 63.1 bits, so n limbs give
  // fewer than n + n / 32 + 2 blocks.
  Limb stackBuf[2 * kStackLimbs + 16];
  std::vector<Limb> heap;
  Limb* a = stackBuf;
  if (nl > kStackLimbs) {
    heap.resize(2 * nl + nl / 32 + 8);
    a = heap.data();
  }
  LoadWords(words, n, a);
  nl = MpnNormSize(a, nl);
  if (nl == 0) {
    out[0] = '0';
    return 1;
  }
  return ToDecimal(a, nl, a + nl + 1, out);
}

bool DecimalToInteger(const char* digits, size_t n, uint8_t* words, size_t maxWords,
                      size_t* nWords) {
  size_t cap = LimbsForWords(maxWords) + 1;
  Limb stackBuf[kStackLimbs];
  std::vector<Limb> heap;
  Limb* a = stackBuf;
  if (cap > kStackLimbs) {
    heap.resize(cap);
    a = heap.data();
  }
  size_t nl = 0;
  size_t first = n % 19 == 0 ? 19 : n % 19;
  for (size_t pos = 0; pos < n;) {
    size_t take = pos == 0 ? first : 19;
    Limb block = 0, scale = 1;
    for (size_t i = 0; i < take; ++i) {
      block = block * 10 + Limb(digits[pos + i] - '0');
      scale *= 10;
    }
    pos += take;
    Limb carry = MpnMul1(a, a, nl, scale);  // below scale, so adding 1 cannot wrap
    carry += MpnAdd1(a, a, nl, block);       // with nl = 0 this is the block itself
    if (carry != 0) {
      if (nl == cap) return false;
      a[nl++] = carry;
    }
  }
  size_t w = WordCount(a, nl);
  if (w > maxWords) return false;
  StoreWords(a, nl, words);
  *nWords = w;
  return true;
}

}  // namespace kalmir
