// The text results of the string functions (str(, hex(, decode(, zenkaku(,
// getenv(...), built outside the calculation slots and then stored as one
// string. A text may hold at most 1,080 bytes: the byte after that is
// "Overflow", so nothing is ever written past a string's room.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "host/error.h"
#include "value/print_text.h"
#include "value/strings.h"

namespace kalmir {

class StringBuilder final : public TextSink {
 public:
  void Write(const char* s, size_t n) override { Append(reinterpret_cast<const uint8_t*>(s), n); }
  void Append(const uint8_t* p, size_t n) {
    if (n > kMaxStringBytes - size_) Raise(ErrorCode::Overflow);
    std::memcpy(bytes_ + size_, p, n);
    size_ += n;
  }
  void PutByte(uint8_t b) { Append(&b, 1); }
  // Whether n more bytes fit.
  bool Fits(size_t n) const { return n <= kMaxStringBytes - size_; }
  void DropLast() { if (size_ > 0) --size_; }

  size_t size() const { return size_; }
  const uint8_t* data() const { return bytes_; }
  uint8_t back() const { return size_ ? bytes_[size_ - 1] : 0; }

  // The text as a string value in v (any slot, even one the text was read from).
  void StoreIn(ValueRef v) const { MakeString(v, bytes_, size_); }

 private:
  uint8_t bytes_[kMaxStringBytes];
  size_t size_ = 0;
};

}  // namespace kalmir
