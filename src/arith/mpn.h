// The word-array layer: natural numbers as little-endian arrays of 64-bit
// limbs, with no cap on their length (the value layer caps results at 540
// words; the constants generator works with longer numbers). Operand sizes
// are limb counts; a "normalised" number has a nonzero top limb or size 0.
// No routine allocates: routines that need room take a caller's scratch area
// of the size their ...Scratch function gives.
//
// Aliasing: r may equal a (and for the _n routines also b) wherever the loop
// reads limb i before writing it; the products and quotients need distinct
// result areas (see each routine).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "arith/limb.h"

namespace kalmir {

// ---- Conversion between 16-bit words and limbs --------------------------------

// Copies an even number of bytes (any alignment) between areas that do not
// overlap. Up to sixteen bytes by fixed moves (two that may overlap); above,
// by the C library's copy, called out of line: measured on this kernel's
// lengths (80 to 1,080 bytes) it beats a loop of sixteen-byte moves, and the
// block copy (rep movs) the compiler expands an inlined memcpy into costs
// twice as much.
void CopyBytesLong(uint8_t* dst, const uint8_t* src, size_t bytes);
inline void CopyWordBytes(uint8_t* dst, const uint8_t* src, size_t bytes) {
  if (bytes > 16) return CopyBytesLong(dst, src, bytes);
  if (bytes >= 8) {
    uint64_t lo, hi;
    std::memcpy(&lo, src, 8);
    std::memcpy(&hi, src + bytes - 8, 8);
    std::memcpy(dst, &lo, 8);
    std::memcpy(dst + bytes - 8, &hi, 8);
  } else if (bytes >= 4) {
    uint32_t lo, hi;
    std::memcpy(&lo, src, 4);
    std::memcpy(&hi, src + bytes - 4, 4);
    std::memcpy(dst, &lo, 4);
    std::memcpy(dst + bytes - 4, &hi, 4);
  } else if (bytes == 2) {
    std::memcpy(dst, src, 2);
  }
}

// Loads n little-endian 16-bit words (at any byte address) into LimbsForWords(n)
// limbs, the spare words of the top limb zero. Returns the limb count.
size_t LoadWords(const uint8_t* words, size_t nWords, Limb* out);
// Stores the number held in n limbs as 16-bit words and returns the word count
// of its normalised form (no zero top word; 0 for zero). Writes exactly that
// many words.
size_t StoreWords(const Limb* limbs, size_t n, uint8_t* words);
// Number of 16-bit words of the normalised number in n limbs.
size_t WordCount(const Limb* limbs, size_t n);

// ---- Linear operations -----------------------------------------------------------

inline size_t MpnNormSize(const Limb* a, size_t n) {
  while (n > 0 && a[n - 1] == 0) --n;
  return n;
}
inline void MpnZero(Limb* r, size_t n) {
  for (size_t i = 0; i < n; ++i) r[i] = 0;
}
inline void MpnCopy(Limb* r, const Limb* a, size_t n) {
  for (size_t i = 0; i < n; ++i) r[i] = a[i];
}

// Three-way comparison of two n-limb numbers: -1, 0 or 1.
int MpnCmpN(const Limb* a, const Limb* b, size_t n);
// Comparison of two normalised numbers of any sizes.
int MpnCmp(const Limb* a, size_t an, const Limb* b, size_t bn);

inline Limb MpnAddN(Limb* r, const Limb* a, const Limb* b, size_t n);  // returns the carry
inline Limb MpnSubN(Limb* r, const Limb* a, const Limb* b, size_t n);  // returns the borrow
// r = a + b with an >= bn; writes an limbs and returns the carry.
Limb MpnAdd(Limb* r, const Limb* a, size_t an, const Limb* b, size_t bn);
// r = a - b with an >= bn; writes an limbs and returns the borrow.
Limb MpnSub(Limb* r, const Limb* a, size_t an, const Limb* b, size_t bn);
Limb MpnAdd1(Limb* r, const Limb* a, size_t n, Limb b);
Limb MpnSub1(Limb* r, const Limb* a, size_t n, Limb b);
// r = a * b over n limbs; returns the high limb.
inline Limb MpnMul1(Limb* r, const Limb* a, size_t n, Limb b);
// r += a * b over n limbs; returns the carry limb.
inline Limb MpnAddMul1(Limb* r, const Limb* a, size_t n, Limb b);
// r -= a * b over n limbs; returns the borrow limb.
inline Limb MpnSubMul1(Limb* r, const Limb* a, size_t n, Limb b);
// Shifts by 1..63 bits; return the bits shifted out (in the low or high end).
Limb MpnLshift(Limb* r, const Limb* a, size_t n, int bits);  // r may equal a
Limb MpnRshift(Limb* r, const Limb* a, size_t n, int bits);  // r may equal a


// ---- Multiplication --------------------------------------------------------------

// Below this many limbs per operand products use the schoolbook kernel
// (measured with bench/kernel_bench.cpp).
inline constexpr size_t kKaratsubaThreshold = 28;
inline constexpr size_t kKaratsubaSqrThreshold = 44;

// Room MpnMul / MpnSqr need for operands of at most n limbs. A balanced
// Karatsuba level of n limbs takes 4 ceil(n/2) limbs plus the level below
// (at most 6n + 128 in all); unbalanced products add a block of 2 bn limbs
// per level of the block recursion.
constexpr size_t MpnMulScratch(size_t n) { return 16 * n + 256; }

// r (an + bn limbs, distinct from a and b) = a * b, an >= bn >= 1.
inline void MpnMulBasecase(Limb* r, const Limb* a, size_t an, const Limb* b, size_t bn);
// r (2n limbs, distinct from a) = a^2.
inline void MpnSqrBasecase(Limb* r, const Limb* a, size_t n);
// The full products: schoolbook or Karatsuba by size. an >= bn >= 1.
void MpnMul(Limb* r, const Limb* a, size_t an, const Limb* b, size_t bn, Limb* scratch);
void MpnSqr(Limb* r, const Limb* a, size_t n, Limb* scratch);
// Karatsuba at the top level whatever the size (n >= 2), for testing the split
// against the schoolbook kernel; lower levels follow the thresholds.
void MpnMulKaratsuba(Limb* r, const Limb* a, const Limb* b, size_t n, Limb* scratch);
void MpnSqrKaratsuba(Limb* r, const Limb* a, size_t n, Limb* scratch);

// ---- Division --------------------------------------------------------------------

// q (n limbs) = a / d, returns the remainder; d != 0. q may equal a.
Limb MpnDivRem1(Limb* q, const Limb* a, size_t n, Limb d);
// The remainder of a / d alone; d != 0. From this many limbs on, divisors
// below 2^61 take four limbs a step (measured with bench/kernel_bench).
inline constexpr size_t kMod1FoursThreshold = 8;
Limb MpnMod1(const Limb* a, size_t n, Limb d);
// q (n limbs) = a / d for a multiple a of d != 0 (the quotient is wrong
// otherwise). q may equal a.
void MpnDivExact1(Limb* q, const Limb* a, size_t n, Limb d);

// From this many divisor limbs on (and as many quotient limbs), long
// division divides and conquers (measured with bench/kernel_bench).
inline constexpr size_t kDivDcThreshold = 60;
// The normalised copies of a and d, a quotient block, a product of dn limbs
// and its multiplication scratch.
constexpr size_t MpnDivScratch(size_t an, size_t dn) {
  return an + 1 + 3 * dn + MpnMulScratch(dn);
}
// Long division of a (an limbs) by a normalised d (dn limbs, 1 <= dn <= an):
// q gets an - dn + 1 limbs, r gets dn limbs. q and r must not overlap a, d or
// each other; either may be null when not wanted (a null q is the
// remainder-only form: the quotient is not stored).
void MpnDivQR(Limb* q, Limb* r, const Limb* a, size_t an, const Limb* d, size_t dn,
              Limb* scratch);

// ---- Greatest common divisor -----------------------------------------------------

// gcd of two normalised nonzero numbers. Writes the gcd to g (room for
// min(an, bn) limbs; g may be a or b) and returns its size.
constexpr size_t MpnGcdScratch(size_t an, size_t bn) {
  return 4 * (an > bn ? an : bn) + MpnDivScratch(an > bn ? an : bn, an > bn ? an : bn);
}
size_t MpnGcd(Limb* g, const Limb* a, size_t an, const Limb* b, size_t bn, Limb* scratch);
Limb GcdLimb(Limb a, Limb b);  // binary gcd; gcd(x, 0) = x

// ---- Processor-specific kernels ----------------------------------------------------

// The innermost loops exist in a portable form and, on x86-64 processors with
// BMI2 and ADX, in a form built on mulx, adcx and adox. The fastest variant
// the processor runs is chosen once at start-up; tests select each in turn
// to compare them with GMP on the same operands.
enum class KernelVariant { Portable, MulxAdx };
bool KernelVariantAvailable(KernelVariant v);
// Every routine uses the selected variant from then on; false (and no change)
// when the processor cannot run it.
bool SelectKernels(KernelVariant v);
KernelVariant SelectedKernels();

// The portable forms.
Limb AddNPortable(Limb* r, const Limb* a, const Limb* b, size_t n);
Limb SubNPortable(Limb* r, const Limb* a, const Limb* b, size_t n);
Limb Mul1Portable(Limb* r, const Limb* a, size_t n, Limb b);
Limb AddMul1Portable(Limb* r, const Limb* a, size_t n, Limb b);
Limb SubMul1Portable(Limb* r, const Limb* a, size_t n, Limb b);
void MulBasecasePortable(Limb* r, const Limb* a, size_t an, const Limb* b, size_t bn);
void SqrBasecasePortable(Limb* r, const Limb* a, size_t n);
// Schoolbook division of np (nn limbs, top dn limbs below d) by the
// normalised d (dn >= 2) with v = Reciprocal3by2(d[dn - 1], d[dn - 2]):
// quotient to q (if not null), remainder in np[0, dn).
void SchoolDividePortable(Limb* q, Limb* np, size_t nn, const Limb* d, size_t dn, Limb v);
// gcd of two odd numbers u1:u0 and v1:v0 by the binary method.
DLimb GcdOddTwoLimbsPortable(Limb u0, Limb u1, Limb v0, Limb v1);

namespace detail {
struct KernelTable {
  Limb (*addN)(Limb*, const Limb*, const Limb*, size_t);
  Limb (*subN)(Limb*, const Limb*, const Limb*, size_t);
  Limb (*mul1)(Limb*, const Limb*, size_t, Limb);
  Limb (*addMul1)(Limb*, const Limb*, size_t, Limb);
  Limb (*subMul1)(Limb*, const Limb*, size_t, Limb);
  void (*mulBasecase)(Limb*, const Limb*, size_t, const Limb*, size_t);
  void (*sqrBasecase)(Limb*, const Limb*, size_t);
  void (*schoolDivide)(Limb*, Limb*, size_t, const Limb*, size_t, Limb);
  DLimb (*gcdOddTwoLimbs)(Limb, Limb, Limb, Limb);
  // Whether mulBasecase and sqrBasecase may write their result at any byte
  // address (the assembly ones do; the portable ones store limbs as C++
  // objects, which must be aligned). The value layer then forms a product
  // directly in the words of its result instead of copying it there.
  bool anyAddress;
};
// The selected kernels (mpn_kernels.cpp): the portable ones until start-up
// has chosen.
extern KernelTable gKernels;
}  // namespace detail

inline Limb MpnAddN(Limb* r, const Limb* a, const Limb* b, size_t n) {
  return detail::gKernels.addN(r, a, b, n);
}
inline Limb MpnSubN(Limb* r, const Limb* a, const Limb* b, size_t n) {
  return detail::gKernels.subN(r, a, b, n);
}
inline Limb MpnMul1(Limb* r, const Limb* a, size_t n, Limb b) {
  return detail::gKernels.mul1(r, a, n, b);
}
inline Limb MpnAddMul1(Limb* r, const Limb* a, size_t n, Limb b) {
  return detail::gKernels.addMul1(r, a, n, b);
}
inline Limb MpnSubMul1(Limb* r, const Limb* a, size_t n, Limb b) {
  return detail::gKernels.subMul1(r, a, n, b);
}
inline void MpnMulBasecase(Limb* r, const Limb* a, size_t an, const Limb* b, size_t bn) {
  detail::gKernels.mulBasecase(r, a, an, b, bn);
}
inline void MpnSqrBasecase(Limb* r, const Limb* a, size_t n) {
  detail::gKernels.sqrBasecase(r, a, n);
}
inline DLimb MpnGcdOddTwoLimbs(Limb u0, Limb u1, Limb v0, Limb v1) {
  return detail::gKernels.gcdOddTwoLimbs(u0, u1, v0, v1);
}

}  // namespace kalmir
