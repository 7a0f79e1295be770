// Signed addition, subtraction and comparison of integers (and of reals that
// share P: their magnitudes add the same way, the real bit travelling with
// the sign). Operands of up to four words, the common case in loops, stay in
// registers.
#include "arith/int_value.h"
#include "arith/integer.h"

#if defined(__x86_64__)
#include <x86intrin.h>
#endif

namespace kalmir {

using namespace kernel;

namespace {

constexpr uint16_t kSignAndType = kSignBit | kRealBit;

// Copies b's data words into a and gives it header h (a may equal b).
void CopyWithHeader(ValueRef a, ValueRef b, uint16_t h) {
  if (b.len() > kMaxWords) Raise(ErrorCode::Overflow);
  std::memmove(a.data(), b.data(), 2 * size_t(b.len()));
  a.setHeader(h);
}

// ---- Long operands: computed in place on the words of A --------------------------
// Whole limbs (four words) are loaded and stored unaligned; the last words
// of the shorter operand and the carry go word by word.

inline Limb AddCarry(Limb x, Limb y, unsigned& c) {
#if defined(__x86_64__)
  unsigned long long t;
  c = _addcarry_u64((unsigned char)c, x, y, &t);
  return t;
#else
  Limb s = x + y, t = s + c;
  c = unsigned(s < x) | unsigned(t < s);
  return t;
#endif
}

inline Limb SubBorrow(Limb x, Limb y, unsigned& c) {
#if defined(__x86_64__)
  unsigned long long t;
  c = _subborrow_u64((unsigned char)c, x, y, &t);
  return t;
#else
  Limb d = x - y, t = d - c;
  c = unsigned(x < y) | unsigned(d < c);
  return t;
#endif
}

// a[0..n) = x[0..n) + y[0..n) (or x - y), words at any address; a may be x
// or y. Returns the carry (or borrow). Four limbs per round keep the carry
// in the flags.
template <bool kSub>
unsigned AddWordsT(uint8_t* a, const uint8_t* x, const uint8_t* y, size_t n) {
  auto op = [](Limb u, Limb v, unsigned& c) { return kSub ? SubBorrow(u, v, c) : AddCarry(u, v, c); };
  unsigned c = 0;
  size_t i = 0;
#if defined(__x86_64__) && defined(__GNUC__)
  // Whole rounds of four limbs with the carry in CF throughout (lea and dec
  // leave it alone); the compiler spills the _addcarry results through the
  // stack, which took twice the time.
  if (size_t rounds = n / 16; rounds != 0) {
    Limb t;
    unsigned char cf;
#define KALMIR_WORDS_ROUND(OP)                    \
  "clc\n\t"                                       \
  "1:\n\t"                                        \
  "mov (%[x],%[i]), %[t]\n\t"                     \
  OP " (%[y],%[i]), %[t]\n\t"                     \
  "mov %[t], (%[a],%[i])\n\t"                     \
  "mov 8(%[x],%[i]), %[t]\n\t"                    \
  OP " 8(%[y],%[i]), %[t]\n\t"                    \
  "mov %[t], 8(%[a],%[i])\n\t"                    \
  "mov 16(%[x],%[i]), %[t]\n\t"                   \
  OP " 16(%[y],%[i]), %[t]\n\t"                   \
  "mov %[t], 16(%[a],%[i])\n\t"                   \
  "mov 24(%[x],%[i]), %[t]\n\t"                   \
  OP " 24(%[y],%[i]), %[t]\n\t"                   \
  "mov %[t], 24(%[a],%[i])\n\t"                   \
  "lea 32(%[i]), %[i]\n\t"                        \
  "dec %[r]\n\t"                                  \
  "jnz 1b\n\t"                                    \
  "setc %[cf]\n\t"
    size_t off = 0;
    if constexpr (kSub) {
      __asm__ volatile(KALMIR_WORDS_ROUND("sbb")
                       : [t] "=&r"(t), [i] "+&r"(off), [r] "+&r"(rounds), [cf] "=&q"(cf)
                       : [a] "r"(a), [x] "r"(x), [y] "r"(y)
                       : "cc", "memory");
    } else {
      __asm__ volatile(KALMIR_WORDS_ROUND("adc")
                       : [t] "=&r"(t), [i] "+&r"(off), [r] "+&r"(rounds), [cf] "=&q"(cf)
                       : [a] "r"(a), [x] "r"(x), [y] "r"(y)
                       : "cc", "memory");
    }
#undef KALMIR_WORDS_ROUND
    c = cf;
    i = 16 * (n / 16);
  }
#else
  for (; i + 16 <= n; i += 16) {
    Limb u0 = LoadLE(x + 2 * i, 8), u1 = LoadLE(x + 2 * i + 8, 8);
    Limb u2 = LoadLE(x + 2 * i + 16, 8), u3 = LoadLE(x + 2 * i + 24, 8);
    Limb v0 = LoadLE(y + 2 * i, 8), v1 = LoadLE(y + 2 * i + 8, 8);
    Limb v2 = LoadLE(y + 2 * i + 16, 8), v3 = LoadLE(y + 2 * i + 24, 8);
    u0 = op(u0, v0, c);
    u1 = op(u1, v1, c);
    u2 = op(u2, v2, c);
    u3 = op(u3, v3, c);
    StoreLE(a + 2 * i, u0, 8);
    StoreLE(a + 2 * i + 8, u1, 8);
    StoreLE(a + 2 * i + 16, u2, 8);
    StoreLE(a + 2 * i + 24, u3, 8);
  }
#endif
  for (; i + 4 <= n; i += 4) {
    Limb u = LoadLE(x + 2 * i, 8), v = LoadLE(y + 2 * i, 8);
    StoreLE(a + 2 * i, op(u, v, c), 8);
  }
  for (; i < n; ++i) {
    uint32_t u = uint32_t(LoadLE(x + 2 * i, 2)), v = uint32_t(LoadLE(y + 2 * i, 2));
    uint32_t t = kSub ? u - v - c : u + v + c;
    StoreLE(a + 2 * i, t & 0xFFFF, 2);
    c = (t >> 16) & 1;
  }
  return c;
}

unsigned AddWords(uint8_t* a, const uint8_t* x, const uint8_t* y, size_t n, bool sub) {
  return sub ? AddWordsT<true>(a, x, y, n) : AddWordsT<false>(a, x, y, n);
}

// Carries (or borrows) c through a[from..to); returns what is left.
unsigned Propagate(uint8_t* a, size_t from, size_t to, unsigned c, bool sub) {
  for (size_t i = from; i < to && c != 0; ++i) {
    uint32_t u = uint32_t(LoadLE(a + 2 * i, 2));
    uint32_t t = sub ? u - c : u + c;
    StoreLE(a + 2 * i, t & 0xFFFF, 2);
    c = (t >> 16) & 1;
  }
  return c;
}

// Compares the magnitudes of a and b (la and lb normalised word counts).
int CompareMagnitudes(ValueRef a, unsigned la, ValueRef b, unsigned lb) {
  if (la != lb) return la > lb ? 1 : -1;
  for (unsigned i = la; i >= 1; --i) {
    uint16_t x = a.word(i), y = b.word(i);
    if (x != y) return x > y ? 1 : -1;
  }
  return 0;
}

void SetLength(ValueRef a, unsigned len, uint16_t bits) {
  while (len > 0 && a.word(len) == 0) --len;
  a.setHeader(len == 0 ? 0 : uint16_t(bits | len));
}

[[gnu::noinline]] void AddLong(ValueRef a, ValueRef b, uint16_t ha, uint16_t hb) {
  unsigned la = ha & kLenMask, lb = hb & kLenMask;
  if (la > kMaxWords || lb > kMaxWords) Raise(ErrorCode::Overflow);
  uint8_t* ad = a.data();
  const uint8_t* bd = b.data();
  if (((ha ^ hb) & kSignBit) == 0) {
    unsigned len = la;
    if (lb > la) {  // B's upper words become A's, then the low words add up
      std::memmove(ad + 2 * size_t(la), bd + 2 * size_t(la), 2 * size_t(lb - la));
      len = lb;
    }
    unsigned low = la < lb ? la : lb;
    unsigned c = Propagate(ad, low, len, AddWords(ad, ad, bd, low, false), false);
    if (c != 0) {
      if (len >= kMaxWords) Raise(ErrorCode::Overflow);
      a.setWord(++len, 1);
    }
    a.setHeader(uint16_t((ha & kSignAndType) | len));
    return;
  }
  int cmp = CompareMagnitudes(a, la, b, lb);
  if (cmp == 0) return a.setHeader(0);
  if (cmp > 0) {  // |A| - |B|
    Propagate(ad, lb, la, AddWords(ad, ad, bd, lb, true), true);
    return SetLength(a, la, ha & kSignAndType);
  }
  // |B| - |A|: the low words subtract in reverse, B's upper words follow.
  unsigned c = AddWords(ad, bd, ad, la, true);
  std::memmove(ad + 2 * size_t(la), bd + 2 * size_t(la), 2 * size_t(lb - la));
  Propagate(ad, la, lb, c, true);
  SetLength(a, lb, hb & kSignAndType);
}

// A + B where hb is B's header with the sign B is to be added with.
inline void AddSigned(ValueRef a, ValueRef b, uint16_t hb) {
  uint16_t ha = a.header();
  if (((ha | hb) & kNotPlainMask) != 0) Raise(ErrorCode::IllegalParameter);
  if (hb == 0) return;
  if (ha == 0) return CopyWithHeader(a, b, hb);
  unsigned la = ha & kLenMask, lb = hb & kLenMask;
  if (la > 4 || lb > 4) return AddLong(a, b, ha, hb);
  uint64_t x = LoadSmall(a.data(), la), y = LoadSmall(b.data(), lb);
  if (((ha ^ hb) & kSignBit) == 0) {
    uint64_t s = x + y;
    if (s >= x) return StoreSmall(a, s, ha & kSignAndType);
    StoreSmall128(a, (DLimb(1) << 64) | s, ha & kSignAndType);
  } else if (x > y) {
    StoreSmall(a, x - y, ha & kSignAndType);
  } else {
    StoreSmall(a, y - x, hb & kSignAndType);  // x == y gives the typeless zero
  }
}

// |A| + w for a nonzero A, growing by a word on carry-out.
void AddToMagnitude(ValueRef a, uint16_t w) {
  uint16_t h = a.header();
  unsigned len = h & kLenMask;
  uint32_t carry = w;
  for (unsigned i = 1; i <= len && carry != 0; ++i) {
    uint32_t s = uint32_t(a.word(i)) + carry;
    a.setWord(i, uint16_t(s));
    carry = s >> 16;
  }
  if (carry == 0) return;
  if (len >= kMaxWords) Raise(ErrorCode::Overflow);
  a.setWord(len + 1, 1);
  a.setHeader(uint16_t(h + 1));
}

// |A| - w for a nonzero A; when |A| < w the result is w - |A| with the sign
// flipped.
void SubFromMagnitude(ValueRef a, uint16_t w) {
  uint16_t h = a.header();
  unsigned len = h & kLenMask;
  if (len == 1 && a.word(1) <= w) {
    uint16_t m = uint16_t(w - a.word(1));
    if (m == 0) return a.setHeader(0);
    a.setWord(1, m);
    a.setHeader(uint16_t((h ^ kSignBit) & ~kLenMask) | 1);
    return;
  }
  uint32_t borrow = w;
  for (unsigned i = 1; i <= len && borrow != 0; ++i) {
    uint32_t x = a.word(i);
    a.setWord(i, uint16_t(x - borrow));
    borrow = x < borrow ? 1 : 0;
  }
  while (len > 0 && a.word(len) == 0) --len;
  a.setHeader(uint16_t((h & ~kLenMask) | len));
}

}  // namespace

void IntAdd(Arith&, ValueRef a, ValueRef b) { AddSigned(a, b, b.header()); }

void IntSub(Arith&, ValueRef a, ValueRef b) {
  uint16_t hb = b.header();
  AddSigned(a, b, hb == 0 ? 0 : uint16_t(hb ^ kSignBit));
}

int IntCompare(ValueRef a, ValueRef b) {
  uint16_t ha = a.header(), hb = b.header();
  if ((ha ^ hb) & kSignBit) return (ha & kSignBit) ? kCmpLess : kCmpGreater;
  int mag = 0;  // compare the magnitudes
  unsigned la = ha & kLenMask, lb = hb & kLenMask;
  if (la != lb) {
    mag = la > lb ? 1 : -1;
  } else {
    for (unsigned i = la; i >= 1; --i) {
      uint16_t x = a.word(i), y = b.word(i);
      if (x != y) {
        mag = x > y ? 1 : -1;
        break;
      }
    }
  }
  if (mag == 0) return kCmpEqual;
  if (ha & kSignBit) mag = -mag;
  return mag > 0 ? kCmpGreater : kCmpLess;
}

void AddWord(ValueRef a, uint16_t w) {
  uint16_t h = a.header();
  if (h & kNotPlainMask) Raise(ErrorCode::IllegalParameter);
  if (w == 0) return;
  if (h == 0) return SetSmallInt(a, w);
  if (h & kSignBit) return SubFromMagnitude(a, w);
  AddToMagnitude(a, w);
}

void SubWord(ValueRef a, uint16_t w) {
  uint16_t h = a.header();
  if (h & kNotPlainMask) Raise(ErrorCode::IllegalParameter);
  if (w == 0) return;
  if (h == 0) return SetSmallInt(a, w, true);
  if (h & kSignBit) return AddToMagnitude(a, w);
  SubFromMagnitude(a, w);
}

}  // namespace kalmir
