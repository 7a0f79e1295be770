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
constexpr size_t kBaseLimbs = 8;                   // below this, repeated division (measured)
constexpr int kMaxPowers = 16;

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

// Basecase: the 19-digit blocks by repeated division, written from the top.
// With pad != 0 exactly pad digits are written (leading zeros); otherwise
// the digits of the number without leading zeros (at least one).
size_t BaseDecimal(Limb* a, size_t n, char* out, size_t pad) {
  Limb v = Reciprocal2by1(kTen19);
  Limb blocks[kBaseLimbs * 2 + 4];
  size_t nb = 0;
  n = MpnNormSize(a, n);
  while (n > 1 || (n == 1 && a[0] >= kTen19)) {
    blocks[nb++] = DivideTen19(a, n, v);
    n = MpnNormSize(a, n);
  }
  Limb top = n == 0 ? 0 : a[0];
  size_t len;
  if (pad == 0) {
    len = WriteTop(top, out);
  } else {
    size_t lowDigits = 19 * nb;
    char buf[20];
    size_t topLen = top == 0 ? 0 : WriteTop(top, buf);
    size_t zeros = pad - lowDigits - topLen;
    std::memset(out, '0', zeros);
    std::memcpy(out + zeros, buf, topLen);
    len = zeros + topLen;
  }
  while (nb > 0) {
    WriteBlock(blocks[--nb], out + len);
    len += 19;
  }
  return len;
}

// The powers 10^(19 2^k) used to split a number in halves of digits.
struct TenPowers {
  const Limb* p[kMaxPowers];
  size_t n[kMaxPowers];
  int count = 0;
};

// Fills `area` with 10^19, 10^38, ... while the next power is at most
// `limit` limbs; returns the limbs used.
size_t MakePowers(TenPowers& pw, size_t limit, Limb* area, Limb* scratch) {
  Limb* at = area;
  at[0] = kTen19;
  pw.p[0] = at;
  pw.n[0] = 1;
  pw.count = 1;
  at += 1;
  while (pw.count < kMaxPowers && 2 * pw.n[pw.count - 1] <= limit) {
    size_t m = pw.n[pw.count - 1];
    MpnSqr(at, pw.p[pw.count - 1], m, scratch);
    pw.p[pw.count] = at;
    pw.n[pw.count] = MpnNormSize(at, 2 * m);
    at += 2 * m;
    ++pw.count;
  }
  return size_t(at - area);
}

// Divide and conquer: x = q 10^d + r with 10^d the largest prepared power
// not above the square root of x, r written as exactly d digits.
size_t DcDecimal(Limb* x, size_t n, char* out, size_t pad, const TenPowers& pw, Limb* scratch) {
  n = MpnNormSize(x, n);
  if (n <= kBaseLimbs) return BaseDecimal(x, n, out, pad);
  int k = pw.count - 1;
  while (k > 0 && 2 * pw.n[k] > n + 1) --k;
  size_t pn = pw.n[k];  // below n: x exceeds the power
  size_t digits = size_t(19) << k;
  Limb* q = scratch;
  Limb* r = q + (n - pn + 1);
  Limb* rest = r + pn;
  MpnDivQR(q, r, x, n, pw.p[k], pn, rest);
  size_t len = DcDecimal(q, n - pn + 1, out, pad == 0 ? 0 : pad - digits, pw, rest);
  return len + DcDecimal(r, pn, out + len, digits, pw, rest);
}

size_t ToDecimal(Limb* a, size_t n, char* out, Limb* work) {
  if (n <= kBaseLimbs) return BaseDecimal(a, n, out, 0);
  TenPowers pw;
  Limb* area = work;
  size_t used = MakePowers(pw, (n + 1) / 2, area, work + 2 * n + 8);
  return DcDecimal(a, n, out, 0, pw, work + used);
}

}  // namespace

// Work space for n limbs: the powers (fewer than 2n limbs and 8 more), then
// either the squaring scratch while they are made or the quotient and
// remainder of each level (halving sizes: at most n + 1 limbs at the top,
// as much again below) with the division scratch of the top level, the
// largest.
constexpr size_t DecimalWork(size_t n) {
  return 4 * n + 16 + (MpnMulScratch(n) > MpnDivScratch(n, n) ? MpnMulScratch(n) : MpnDivScratch(n, n));
}

size_t IntegerToDecimal(const uint8_t* words, size_t n, char* out) {
  size_t nl = LimbsForWords(n);
  if (nl <= kBaseLimbs) {
    Limb a[kBaseLimbs];
    LoadWords(words, n, a);
    return BaseDecimal(a, nl, out, 0);
  }
  Limb stackBuf[kStackLimbs + DecimalWork(kStackLimbs)];
  std::vector<Limb> heap;
  Limb* a = stackBuf;
  if (nl > kStackLimbs) {
    heap.resize(nl + DecimalWork(nl));
    a = heap.data();
  }
  LoadWords(words, n, a);
  return ToDecimal(a, nl, out, a + nl);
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
