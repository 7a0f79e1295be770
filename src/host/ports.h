// The I/O ports that `out` writes and `inp(` reads. The host has no PC
// hardware behind them, so the ports are a model of our own, and no host
// port is ever touched:
// - every port keeps the last byte written to it and reads it back;
// - a port never written reads 0xFF, as an ISA bus with no device answering;
// - the CGA status register 0x3DA answers by itself: its display-enable and
//   vertical-retrace bits (0x01 and 0x08) are set on every other read, so
//   that a program waiting for the retrace, or for its end, goes on.
// Nothing else of the machine follows the ports: the speaker, the palette
// and the screen are driven by their statements, not by port writes.
#pragma once

#include <cstdint>
#include <memory>

namespace kalmir {

class PortSpace {
 public:
  static constexpr uint16_t kCgaStatus = 0x3DA;
  static constexpr uint8_t kRetraceBits = 0x09;

  PortSpace();
  PortSpace(const PortSpace&) = delete;
  PortSpace& operator=(const PortSpace&) = delete;

  uint8_t In(uint16_t port);
  void Out(uint16_t port, uint8_t value) { latch_[port] = value; }

 private:
  std::unique_ptr<uint8_t[]> latch_;   // 65,536 ports
  bool retrace_ = false;               // what the status register showed last
};

}  // namespace kalmir
