// Picture files (.KMP): the graphics screen behind a 256-byte header.
//
// Header (little-endian words): offset 0 the image size, 32,000 (400 rows of
// 80 bytes); 4 the number of data bytes after the header (32,000 when the
// image is stored raw); 8 the bytes per row, 80; everything else zero.
//
// The image is the 200 screen rows top to bottom followed by 200 rows of
// zeros. It is compressed in three steps, undone in reverse order: each
// byte but the last XORed with the byte after it (as it was before this
// step); each byte but those of the last row XORed with the byte 80 further
// on (the same rule for the 16-bit words of each row); and every 0x00 byte
// followed by a count c of the further 0x00 bytes of its run (runs longer
// than 256 are split). When that would not be shorter than the image, the
// image is stored raw.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kalmir {

inline constexpr size_t kPictureHeaderBytes = 256;
inline constexpr size_t kPictureImageBytes = 32000;
inline constexpr size_t kPictureScreenBytes = 16000;   // the 200 rows of the screen
inline constexpr uint16_t kPictureRowBytes = 80;

// The whole file for the screen rows (16,000 bytes, top to bottom).
std::vector<uint8_t> EncodePicture(const uint8_t* screenRows);

// The stored data size the header gives, or -1 for a header that is not a
// picture file's.
int PictureDataSize(std::span<const uint8_t> header);

// The image (32,000 bytes) from the data after the header. False for data
// that do not make exactly one image: too short, or runs that would pass
// its end; nothing past the image is ever written.
bool DecodePicture(std::span<const uint8_t> data, uint8_t* image);

}  // namespace kalmir
