// Operations on the value layout itself: negation of every type, the
// conversions between numbers and constant polynomials, integer and real,
// word shifts, normalisation and the one-word short form.
#include "value/value.h"

#include "host/error.h"

namespace kalmir {

namespace {

// The header bits that survive when only the length changes; the remaining ten bits are the length
// field.
constexpr uint16_t kSignAndType = kSignBit | kTypeMask;

bool IsNumberType(uint16_t t) {
  return t == kTypeInteger || t == kTypeReal || t == kTypeRational || t == kTypeComplex;
}

void RequirePlain(ValueRef v) {
  if (!v.isPlain()) Raise(ErrorCode::IllegalParameter);
}

// Moves the data words of v (len of them) up by k words, zeroing the gap.
void MoveDataUp(ValueRef v, unsigned len, unsigned k) {
  // The move comes first, since zeroing first would wipe low words not yet moved. Callers have
  // already checked len + k against kMaxWords.
  std::memmove(v.data() + 2 * k, v.data(), 2 * size_t(len));
  std::memset(v.data(), 0, 2 * size_t(k));
}

}  // namespace

int TypeNumber(ValueRef v) {
  switch (v.type()) {
    case kTypeInteger: return 1;
    case kTypeRational: return 2;
    case kTypeReal: return 3;
    case kTypeComplex: return 4;
    case kTypeString: return 5;
    case kTypePacked: return 6;
    case kTypePoly: return 7;
    case kTypeModPoly: return 8;
    default: return 0;
  }
}

void NegateValue(ValueRef v) {
  uint16_t h = v.header();
  // Flipping bit 15 of a zero header would give 0x8000, a negative zero that isZero() does not
  // recognise.
  if (h == 0) return;
  switch (h & kTypeMask) {
    case kTypeInteger:
    case kTypeReal:
      v.setHeader(uint16_t(h ^ kSignBit));
      return;
    case kTypeRational: {
      ValueRef num(v.data());
      num.setHeader(uint16_t(num.header() ^ kSignBit));
      return;
    }
    case kTypeComplex: {
      // The parts lie back to back. Recursion keeps a zero part at 0 and reaches the numerator of
      // a rational part.
      ValueRef re(v.data());
      ValueRef im = re.next();
      NegateValue(re);
      NegateValue(im);
      return;
    }
    case kTypePoly: {
      // Word 1 is the coefficient count and the coefficients start at word 2. The end test stops
      // the walk if the count promises more than the length holds.
      const uint8_t* end = v.bytes() + v.sizeBytes();
      ValueRef c(v.data() + 2);
      for (unsigned i = v.word(1); i > 0 && c.bytes() < end; --i, c = c.next()) NegateValue(c);
      return;
    }
    case kTypeModPoly: {
      uint16_t p = v.word(1);
      // Word 1 is the modulus, so coefficients start at word 2. With p = 7 a coefficient 3 becomes
      // 4; a 0 is skipped because 7 - 0 would not be a reduced residue.
      for (unsigned i = 2; i <= v.len(); ++i) {
        uint16_t c = v.word(i);
        if (c != 0) v.setWord(i, uint16_t(p - c));
      }
      return;
    }
    default:
      Raise(ErrorCode::IllegalParameter);
  }
}

void NumberToPoly(ValueRef v) {
  uint16_t h = v.header();
  if (h == 0) return;
  if (!IsNumberType(h & kTypeMask)) Raise(ErrorCode::IllegalParameter);
  unsigned len = h & kLenMask;
  if (len + 2 > kMaxWords) Raise(ErrorCode::Overflow);
  // The old header moves along and becomes word 2, hence len + 2. The integer 5 (0x0001 0x0005)
  // becomes 0x0C03 0x0001 0x0001 0x0005. Word 1 may be set only after the move, as it still held
  // number data.
  std::memmove(v.data() + 2, v.bytes(), 2 * (size_t(len) + 1));
  v.setWord(1, 1);
  v.setHeader(uint16_t(kTypePoly | (len + 2)));
}

void PolyToNumber(ValueRef v) {
  uint16_t t = v.type();
  if (v.isZero() || IsNumberType(t)) return;
  if (t != kTypePoly || v.word(1) != 1) Raise(ErrorCode::IllegalParameter);
  ValueRef c(v.data() + 2);
  std::memmove(v.bytes(), c.bytes(), c.sizeBytes());
}

void IntegerToModPoly(ValueRef v, uint16_t modulus) {
  if (modulus == 0) Raise(ErrorCode::IllegalModulus);
  if (!v.isInteger()) Raise(ErrorCode::IllegalParameter);
  uint32_t r = 0;
  // Works from the top word down. The remainder stays below the 16-bit modulus, so shifting it up
  // by a word still fits 32 bits.
  for (unsigned i = v.len(); i >= 1; --i) r = ((r << 16) | v.word(i)) % modulus;
  // For -10 and modulus 7 the remainder 3 becomes 4. A remainder of 0 is left out, or the result
  // would be the modulus itself.
  if (r != 0 && v.negative()) r = modulus - r;
  if (r == 0) return v.setHeader(0);
  v.setWord(1, modulus);
  v.setWord(2, uint16_t(r));
  v.setHeader(uint16_t(kTypeModPoly | 2));
}

void IntegerToReal(ValueRef v, uint16_t point) {
  RequirePlain(v);
  uint16_t h = v.header();
  if (h == 0 || (h & kRealBit)) return;
  unsigned len = h & kLenMask;
  if (len + point > kMaxWords) Raise(ErrorCode::Overflow);
  // With point = 2 the integer 5 becomes 0x4003 with words 0, 0, 5.
  MoveDataUp(v, len, point);
  v.setHeader(uint16_t((h & kSignBit) | kRealBit | (len + point)));
}

void RealToInteger(ValueRef v, uint16_t point) {
  RequirePlain(v);
  uint16_t h = v.header();
  if (!(h & kRealBit)) return;
  // The shift keeps the type bits, so the real bit still has to be cleared below.
  ShiftDownWords(v, point);
  if (!v.isZero()) v.setHeader(uint16_t(v.header() & ~kRealBit));
}

void ShiftUpWords(ValueRef v, uint16_t k) {
  RequirePlain(v);
  uint16_t h = v.header();
  // Zero must stay without data words; shifting it would produce a value made of zero words only.
  if (h == 0 || k == 0) return;
  unsigned len = h & kLenMask;
  if (len + k > kMaxWords) Raise(ErrorCode::Overflow);
  MoveDataUp(v, len, k);
  v.setHeader(uint16_t((h & kSignAndType) | (len + k)));
}

void ShiftDownWords(ValueRef v, uint16_t k) {
  RequirePlain(v);
  uint16_t h = v.header();
  unsigned len = h & kLenMask;
  if (k == 0) return;
  // Nothing is left of the magnitude, so sign and type go too and no negative zero arises.
  if (len <= k) return v.setHeader(0);
  std::memmove(v.data(), v.data() + 2 * size_t(k), 2 * size_t(len - k));
  v.setHeader(uint16_t((h & kSignAndType) | (len - k)));
}

void Normalize(ValueRef v) {
  RequirePlain(v);
  uint16_t h = v.header();
  unsigned len = h & kLenMask;
  while (len > 0 && v.word(len) == 0) --len;
  // Header 0x8003 with words 5, 0, 0 becomes 0x8001 with word 5.
  v.setHeader(len == 0 ? 0 : uint16_t((h & kSignAndType) | len));
}

void LoadShortValue(ValueRef dst, uint16_t w) {
  // 0x8000 (a negative zero no store produces) loads as 0, keeping values normal.
  if ((w & kMaxShortMagnitude) == 0) return dst.setHeader(0);
  dst.setWord(1, uint16_t(w & kMaxShortMagnitude));
  dst.setHeader(uint16_t(1 | (w & kSignBit)));
}

uint16_t StoreShortValue(ValueRef v) {
  uint16_t h = v.header();
  if (h == 0) return 0;
  if ((h & kTypeMask) != kTypeInteger) Raise(ErrorCode::MustBeInteger);
  // The length is tested before word 1 is read. A magnitude up to 0x7FFF leaves bit 15 free for
  // the sign, so -5 is stored as 0x8005.
  if ((h & kLenMask) != 1 || v.word(1) > kMaxShortMagnitude) Raise(ErrorCode::Overflow);
  return uint16_t(v.word(1) | (h & kSignBit));
}

}  // namespace kalmir
