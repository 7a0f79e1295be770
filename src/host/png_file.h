// The graphics screen as a PNG picture (libpng): 640 x 400 pixels, every
// screen row shown twice as the display shows it, in the two colours of the
// palette (a two-entry palette image of one bit per pixel, so index 0 is a
// clear pixel and index 1 a set one).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/graphics_display.h"

namespace kalmir {

inline constexpr int kPngRows = 200;
inline constexpr int kPngRowBytes = 80;

// `rows`: the 200 screen rows top to bottom, 80 bytes each, bit 7 leftmost.
// Empty when libpng fails.
std::vector<uint8_t> EncodeScreenPng(const uint8_t* rows, Rgb background, Rgb foreground);

// Writes the bytes to a host path; false on failure.
bool WriteHostFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace kalmir
