/*
 * Gives every port a byte of storage; only reads of the status port bypass it.
 */
#include "host/ports.h"

#include <cstring>

namespace kalmir {

PortSpace::PortSpace() : latch_(new uint8_t[0x10000]) { std::memset(latch_.get(), 0xFF, 0x10000); }

uint8_t PortSpace::In(uint16_t port) {
  if (port != kCgaStatus) return latch_[port];
  retrace_ = !retrace_;
  return retrace_ ? kRetraceBits : 0;
}

}  // namespace kalmir
