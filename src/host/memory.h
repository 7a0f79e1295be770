// The machine's memory: one 1 MiB byte array standing for the real-mode
// address space. Everything the language can address (peek, poke, varptr,
// program text, values, the shadow screen) lives here, so no program can
// reach host memory. All multi-byte numbers are little-endian.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>

#include "host/checked.h"
#include "host/memory_map.h"

namespace kalmir {

// The image addressed from its first byte, for code that keeps the base in a
// register (the decoded statements): the same addressing rules as Memory's.
struct ImageView {
  uint8_t* base;
  uint8_t* linear(uint32_t addr) const { return Checked(base + (addr & (mm::kImageSize - 1))); }
  uint8_t* para(uint16_t seg) const { return Checked(base + mm::ParagraphAddress(seg)); }
  uint8_t* ds(uint16_t off) const { return Checked(base + mm::kDataBase + off); }
  // What every address may reach: one calculation slot (any value) from it.
  static uint8_t* Checked(uint8_t* p) {
    KALMIR_CHECK_IMAGE(p, mm::kSlotBytes);
    return p;
  }
};

class Memory {
 public:
  // The image is followed by a spare tail: a segment:offset address and the
  // value or block that starts there (at most 64 KB plus one calculation
  // slot) always lie inside the allocation, whatever a program stored.
  static constexpr uint32_t kTail = 0x10000 + 0x1000;
  Memory() : bytes_(new uint8_t[mm::kImageSize + kTail]()) {
#if KALMIR_CHECKED
    RegisterImage(bytes_.get(), mm::kImageSize + kTail);
#endif
  }
#if KALMIR_CHECKED
  ~Memory() { UnregisterImage(bytes_.get()); }
#endif
  Memory(const Memory&) = delete;
  Memory& operator=(const Memory&) = delete;

  // A linear address; wraps at 1 MiB as the 8086 does. What an address
  // reaches from there (a value, a block up to 64 KB) lies in the spare tail.
  uint8_t* linear(uint32_t addr) { return ImageView::Checked(bytes_.get() + (addr & (mm::kImageSize - 1))); }
  const uint8_t* linear(uint32_t addr) const {
    return ImageView::Checked(bytes_.get() + (addr & (mm::kImageSize - 1)));
  }

  // segment:offset
  uint8_t* at(uint16_t seg, uint16_t off) { return linear(mm::ParagraphAddress(seg) + off); }
  // Start of a paragraph.
  uint8_t* para(uint16_t seg) { return linear(mm::ParagraphAddress(seg)); }
  const uint8_t* para(uint16_t seg) const { return linear(mm::ParagraphAddress(seg)); }

  // The data space: offsets 0..0xFFFF at paragraph kDataSegment.
  uint8_t* ds() { return bytes_.get() + mm::kDataBase; }
  const uint8_t* ds() const { return bytes_.get() + mm::kDataBase; }
  uint8_t* ds(uint16_t off) { return ds() + off; }
  const uint8_t* ds(uint16_t off) const { return ds() + off; }

  uint8_t byte(uint16_t off) const { return ds()[off]; }
  void setByte(uint16_t off, uint8_t v) { ds()[off] = v; }
  uint16_t word(uint16_t off) const { return load16(ds() + off); }
  void setWord(uint16_t off, uint16_t v) { store16(ds() + off, v); }

  uint8_t* raw() { return bytes_.get(); }
  ImageView view() { return ImageView{bytes_.get()}; }

  // Unaligned little-endian word access anywhere in the image. On a
  // little-endian host this is one move; elsewhere the bytes are assembled.
  static uint16_t load16(const uint8_t* p) {
    if constexpr (std::endian::native == std::endian::little) {
      uint16_t v;
      std::memcpy(&v, p, 2);
      return v;
    } else {
      return uint16_t(p[0] | (p[1] << 8));
    }
  }
  static void store16(uint8_t* p, uint16_t v) {
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(p, &v, 2);
    } else {
      p[0] = uint8_t(v);
      p[1] = uint8_t(v >> 8);
    }
  }
  static uint32_t load32(const uint8_t* p) { return load16(p) | (uint32_t(load16(p + 2)) << 16); }
  static void store32(uint8_t* p, uint32_t v) { store16(p, uint16_t(v)); store16(p + 2, uint16_t(v >> 16)); }

 private:
  std::unique_ptr<uint8_t[]> bytes_;
};

}  // namespace kalmir
