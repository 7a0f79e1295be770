#include "files/value_image.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "host/error.h"
#include "host/memory.h"

namespace kalmir {

namespace {

constexpr size_t kMaxStringWords = (kMaxStringBytes + 1) / 2;

uint16_t WordAt(const uint8_t* image, size_t i) { return Memory::load16(image + 2 * i); }

// The size in words (header included) of the value at `image`, or 0 when
// it is not well formed within `avail` words.
size_t CheckedSize(const uint8_t* image, size_t avail);

bool NormalMagnitude(const uint8_t* image, uint16_t len) {
  return len > 0 && WordAt(image, len) != 0;
}

// An integer or a real (zero included), as the parts of a complex number are.
size_t PlainSize(const uint8_t* image, size_t avail) {
  if (avail < 1) return 0;
  uint16_t h = WordAt(image, 0);
  if (h == 0) return 1;
  uint16_t type = h & kTypeMask;
  if (type != kTypeInteger && type != kTypeReal) return 0;
  return CheckedSize(image, avail);
}

// `count` sub-values back to back that fill exactly `words` words;
// `numbersOnly` asks for numbers that may be coefficients (no strings, lists or
// polynomials).
bool FillsExactly(const uint8_t* image, size_t words, size_t count, bool numbersOnly) {
  size_t at = 0;
  for (size_t i = 0; i < count; ++i) {
    if (at >= words) return false;
    const uint8_t* sub = image + 2 * at;
    uint16_t type = WordAt(sub, 0) & kTypeMask;
    if (numbersOnly && type != kTypeInteger && type != kTypeReal && type != kTypeRational &&
        type != kTypeComplex)
      return false;
    size_t n = CheckedSize(sub, words - at);
    if (n == 0) return false;
    at += n;
  }
  return at == words;
}

size_t CheckedSize(const uint8_t* image, size_t avail) {
  if (avail < 1) return 0;
  const uint16_t h = WordAt(image, 0);
  const uint16_t len = h & kLenMask;
  const size_t size = size_t(len) + 1;
  if (size > avail || len > kMaxWords) return 0;
  const uint8_t* data = image + 2;
  const bool signed_ = (h & kSignBit) != 0;
  switch (h & kTypeMask) {
    case kTypeInteger:
      return h == 0 || NormalMagnitude(image, len) ? size : 0;
    case kTypeReal:
      return NormalMagnitude(image, len) ? size : 0;
    case kTypeRational: {
      if (signed_) return 0;
      size_t n = CheckedSize(data, len);
      if (n == 0 || n >= len || WordAt(data, 0) == 0 || (WordAt(data, 0) & kTypeMask) != 0) return 0;
      const uint8_t* den = data + 2 * n;
      uint16_t dh = WordAt(den, 0);
      if (dh == 0 || (dh & (kTypeMask | kSignBit)) != 0) return 0;
      return n + CheckedSize(den, len - n) == len ? size : 0;
    }
    case kTypeComplex: {
      if (signed_) return 0;
      size_t re = PlainSize(data, len);
      if (re == 0 || re >= len) return 0;
      return re + PlainSize(data + 2 * re, len - re) == len ? size : 0;
    }
    case kTypeString:
      if (len > kMaxStringWords || (len == 0 && signed_)) return 0;
      return 2u * len - (signed_ ? 1 : 0) <= kMaxStringBytes ? size : 0;
    case kTypePacked:
      if (signed_ || len < 1) return 0;
      return FillsExactly(data + 2, len - 1u, WordAt(data, 0), false) ? size : 0;
    case kTypePoly:
      if (signed_ || len < 1 || WordAt(data, 0) == 0) return 0;
      return FillsExactly(data + 2, len - 1u, WordAt(data, 0), true) ? size : 0;
    case kTypeModPoly: {
      if (signed_ || len < 2) return 0;
      uint16_t p = WordAt(data, 0);
      if (p == 0) return 0;
      for (uint16_t i = 1; i < len; ++i)
        if (WordAt(data, i) >= p) return 0;
      return size;
    }
    default:
      return 0;
  }
}

// One plain number shifted by d words (d > 0 up, d < 0 down) into `out`;
// returns its size in words.
size_t ShiftedPlain(const uint8_t* image, int d, uint8_t* out) {
  ValueRef v(out);
  ValueRef(const_cast<uint8_t*>(image)).copyTo(out);
  if (v.isReal()) {
    if (d > 0) ShiftUpWords(v, uint16_t(d));
    else ShiftDownWords(v, uint16_t(-d));
  }
  return v.sizeWords();
}

void RescaleComplex(ValueRef v, int d) {
  // Two parts of up to 540 words each, grown by d words each.
  std::array<uint8_t, 2 * (kSlotWords + 4)> re, im;
  ValueRef first(v.data());
  size_t reWords = ShiftedPlain(first.bytes(), d, re.data());
  size_t imWords = ShiftedPlain(first.next().bytes(), d, im.data());
  if (ValueRef(im.data()).isZero()) {
    std::memcpy(v.bytes(), re.data(), 2 * reWords);
    return;
  }
  size_t len = reWords + imWords;
  if (len > kMaxWords) Raise(ErrorCode::Overflow);
  std::memcpy(v.data(), re.data(), 2 * reWords);
  std::memcpy(v.data() + 2 * reWords, im.data(), 2 * imWords);
  v.setHeader(uint16_t(kTypeComplex | len));
}

}  // namespace

bool WellFormedValue(const uint8_t* image, size_t words) {
  return CheckedSize(image, words) == words;
}

void RescaleReals(ValueRef v, uint16_t filePoint, uint16_t point) {
  int d = int(point) - int(filePoint);
  if (d == 0) return;
  if (v.isReal()) {
    if (d > 0) ShiftUpWords(v, uint16_t(d));
    else ShiftDownWords(v, uint16_t(-d));
  } else if (v.type() == kTypeComplex) {
    RescaleComplex(v, d);
  }
}

}  // namespace kalmir
