// Picture files: the bytes of the compressed image for pictures whose
// encoding can be worked out by hand from the format's three steps, round
// trips, raw storage, and damaged data that must never be decoded past the
// image.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "ext/picture_file.h"

namespace kalmir {
namespace {

using Bytes = std::vector<uint8_t>;

// The 256-byte header for n data bytes.
Bytes Header(uint16_t n) {
  Bytes h(256, 0);
  h[0] = 32000 & 0xFF;
  h[1] = 32000 >> 8;
  h[4] = uint8_t(n);
  h[5] = uint8_t(n >> 8);
  h[8] = 80;
  return h;
}

// A zero run of `count` zeros as the format stores it: 0x00 and the count
// of further zeros, split every 256.
void AppendZeros(Bytes& out, size_t count) {
  for (; count > 0; count -= std::min<size_t>(count, 256)) {
    out.push_back(0);
    out.push_back(uint8_t(std::min<size_t>(count, 256) - 1));
  }
}

Bytes Encoded(const Bytes& screen) { return EncodePicture(screen.data()); }

Bytes Data(const Bytes& file) { return Bytes(file.begin() + 256, file.end()); }

TEST(PictureFile, OneSetByteSpreadsToFourAndTheRunsAroundThem) {
  // One set byte v at image offset p (not in the first two rows' first
  // byte, not in the last row): the byte delta sets p-1 and p, the row
  // delta carries both 80 bytes back, so v stands at p-81, p-80, p-1, p.
  for (size_t p : {337u, 338u, 8000u}) {
    Bytes screen(16000, 0);
    screen[p] = 0x80;
    Bytes want;
    AppendZeros(want, p - 81);
    want.insert(want.end(), {0x80, 0x80});
    AppendZeros(want, 78);
    want.insert(want.end(), {0x80, 0x80});
    AppendZeros(want, 31999 - p);
    Bytes file = Encoded(screen);
    Bytes header(file.begin(), file.begin() + 256);
    EXPECT_EQ(header, Header(uint16_t(want.size()))) << p;
    EXPECT_EQ(Data(file), want) << p;
  }
  // p = 337 and 338 put a run of exactly 256 and 257 zeros in front.
  Bytes screen(16000, 0);
  screen[337] = 0x80;
  Bytes data = Data(Encoded(screen));
  EXPECT_EQ(Bytes(data.begin(), data.begin() + 3), (Bytes{0x00, 0xFF, 0x80}));
  screen[337] = 0;
  screen[338] = 0x80;
  data = Data(Encoded(screen));
  EXPECT_EQ(Bytes(data.begin(), data.begin() + 5), (Bytes{0x00, 0xFF, 0x00, 0x00, 0x80}));
}

// A fixture made by hand: pixels (0, 0) and (0, 1), the bytes at image
// offsets 0 and 80. Byte delta: 0 -> 0x80, 79 -> 0x80, 80 -> 0x80. Row
// delta: 0 -> 0x80 ^ 0x80 = 0, 79 and 80 stay. So 79 zeros, 0x80, 0x80 and
// 31,919 zeros.
const Bytes& HandMadeFixture() {
  static const Bytes file = [] {
    Bytes f = Header(254);
    Bytes data = {0x00, 0x4E, 0x80, 0x80};
    for (int k = 0; k < 124; ++k) data.insert(data.end(), {0x00, 0xFF});
    data.insert(data.end(), {0x00, 0xAE});
    f.insert(f.end(), data.begin(), data.end());
    return f;
  }();
  return file;
}

TEST(PictureFile, HandMadeFixtureDecodesToItsTwoPixels) {
  const Bytes& file = HandMadeFixture();
  ASSERT_EQ(PictureDataSize(file), 254);
  std::vector<uint8_t> image(32000, 0xEE);
  ASSERT_TRUE(DecodePicture(Data(file), image.data()));
  for (size_t i = 0; i < image.size(); ++i)
    ASSERT_EQ(image[i], (i == 0 || i == 80) ? 0x80 : 0x00) << i;
  Bytes screen(image.begin(), image.begin() + 16000);
  EXPECT_EQ(Encoded(screen), file);
}

TEST(PictureFile, BlankScreenIsAFewHundredBytesOfZeroRuns) {
  Bytes file = Encoded(Bytes(16000, 0));
  Bytes want;
  AppendZeros(want, 32000);
  EXPECT_EQ(Data(file), want);
  EXPECT_EQ(file.size(), 256u + 250u);
}

// The image's lower half is always zeros, so even noise compresses to
// little more than its upper half: at most every other byte of that half is
// a zero run.
TEST(PictureFile, NoiseStaysCompressedAndRawDataIsRead) {
  std::mt19937 rng(7);
  Bytes screen(16000);
  for (auto& b : screen) b = uint8_t(rng());
  Bytes file = Encoded(screen);
  EXPECT_LT(file.size(), 256u + 24500u);
  // A file stored raw: its data size is the image size.
  Bytes raw = Header(32000);
  raw.insert(raw.end(), screen.begin(), screen.end());
  raw.resize(256 + 32000, 0);
  ASSERT_EQ(PictureDataSize(raw), 32000);
  std::vector<uint8_t> image(32000);
  ASSERT_TRUE(DecodePicture(Data(raw), image.data()));
  EXPECT_TRUE(std::equal(screen.begin(), screen.end(), image.begin()));
}

TEST(PictureFile, RoundTripsPicturesOfEveryDensity) {
  std::mt19937 rng(11);
  for (int density : {0, 1, 5, 30, 50, 90, 100}) {
    Bytes screen(16000, 0);
    for (size_t i = 0; i < screen.size(); ++i)
      for (int bit = 0; bit < 8; ++bit)
        if (int(rng() % 100) < density) screen[i] = uint8_t(screen[i] | (1 << bit));
    Bytes file = Encoded(screen);
    int n = PictureDataSize(file);
    ASSERT_EQ(size_t(n), file.size() - 256) << density;
    std::vector<uint8_t> image(32000);
    ASSERT_TRUE(DecodePicture(Data(file), image.data())) << density;
    EXPECT_TRUE(std::equal(screen.begin(), screen.end(), image.begin())) << density;
  }
}

TEST(PictureFile, DamagedDataIsRefusedAndNeverWrittenPastTheImage) {
  Bytes good = Data(HandMadeFixture());
  std::vector<Bytes> damaged;
  damaged.push_back(Bytes(good.begin(), good.end() - 1));        // a zero without its count
  damaged.push_back(Bytes(good.begin(), good.end() - 2));        // too short an image
  Bytes longer = good;
  longer.insert(longer.end(), {0x00, 0x05});                     // runs past the end
  damaged.push_back(longer);
  Bytes extra = good;
  extra.push_back(0x01);                                         // a byte after the image
  damaged.push_back(extra);
  damaged.push_back(Bytes(40000, 0));                            // nothing but zero runs
  damaged.push_back(Bytes(31999, 0x11));                         // raw, one byte short
  for (const Bytes& d : damaged) {
    std::vector<uint8_t> buffer(32000 + 64, 0xEE);
    EXPECT_FALSE(DecodePicture(d, buffer.data())) << d.size();
    for (size_t i = 32000; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], 0xEE) << d.size();
  }
}

TEST(PictureFile, HeaderMustBeAPictureFiles) {
  Bytes h = Header(100);
  EXPECT_EQ(PictureDataSize(h), 100);
  Bytes wrongSize = h;
  wrongSize[1] = 0;
  EXPECT_EQ(PictureDataSize(wrongSize), -1);
  Bytes wrongRow = h;
  wrongRow[8] = 40;
  EXPECT_EQ(PictureDataSize(wrongRow), -1);
  EXPECT_EQ(PictureDataSize(Bytes(255, 0)), -1);
}

}  // namespace
}  // namespace kalmir
