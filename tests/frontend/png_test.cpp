// The screenshot writer: a reader in the test checks the signature, the header, every chunk's
// CRC and the stored deflate blocks, and gets the same pixels back.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frontend/render/Png.h"

namespace dh::frontend {
namespace {

uint32_t be32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b.at(at)) << 24 | uint32_t(b.at(at + 1)) << 16 | uint32_t(b.at(at + 2)) << 8 |
         b.at(at + 3);
}

struct Decoded {
  int width = 0, height = 0, colorType = -1, bitDepth = 0;
  std::vector<std::string> chunks;
  std::vector<uint8_t> pixels;  // without the filter bytes
};

// Only what the writer makes: stored blocks, filter none. Fails the test on anything wrong.
Decoded decode(const std::vector<uint8_t>& png) {
  Decoded d;
  const uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  EXPECT_TRUE(png.size() > 8 && std::equal(signature, signature + 8, png.begin()));
  std::vector<uint8_t> z;
  for (size_t at = 8; at < png.size();) {
    const uint32_t len = be32(png, at);
    const std::string type(png.begin() + at + 4, png.begin() + at + 8);
    EXPECT_EQ(crc32(png.data() + at + 4, len + 4), be32(png, at + 8 + len)) << type;
    d.chunks.push_back(type);
    const uint8_t* data = png.data() + at + 8;
    if (type == "IHDR") {
      std::vector<uint8_t> h(data, data + len);
      d.width = static_cast<int>(be32(h, 0));
      d.height = static_cast<int>(be32(h, 4));
      d.bitDepth = h[8];
      d.colorType = h[9];
    }
    if (type == "IDAT") z.insert(z.end(), data, data + len);
    at += 12 + len;
  }
  EXPECT_EQ((z.at(0) << 8 | z.at(1)) % 31, 0) << "zlib header check";
  std::vector<uint8_t> raw;
  size_t at = 2;
  for (bool last = false; !last;) {
    last = z.at(at) & 1;
    EXPECT_EQ(z.at(at) >> 1, 0) << "stored block";
    const unsigned n = z.at(at + 1) | z.at(at + 2) << 8;
    const unsigned complement = z.at(at + 3) | z.at(at + 4) << 8;
    EXPECT_EQ(n ^ 0xffffu, complement);
    raw.insert(raw.end(), z.begin() + at + 5, z.begin() + at + 5 + n);
    at += 5 + n;
  }
  EXPECT_EQ(adler32(raw.data(), raw.size()), be32(z, at));
  const int channels = d.colorType == 6 ? 4 : 3;
  const size_t stride = static_cast<size_t>(d.width) * channels;
  EXPECT_EQ(raw.size(), (stride + 1) * d.height);
  for (int y = 0; y < d.height && (stride + 1) * (y + 1) <= raw.size(); ++y) {
    EXPECT_EQ(raw[(stride + 1) * y], 0) << "filter byte of row " << y;
    d.pixels.insert(d.pixels.end(), raw.begin() + (stride + 1) * y + 1,
                    raw.begin() + (stride + 1) * (y + 1));
  }
  return d;
}

std::vector<uint8_t> pattern(int w, int h, int channels) {
  std::vector<uint8_t> p(static_cast<size_t>(w) * h * channels);
  for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<uint8_t>(i * 7 + i / 3);
  return p;
}

TEST(Checksums, match_their_published_check_values) {
  const std::string nine = "123456789";
  EXPECT_EQ(crc32(reinterpret_cast<const uint8_t*>(nine.data()), nine.size()), 0xcbf43926u);
  const std::string wiki = "Wikipedia";
  EXPECT_EQ(adler32(reinterpret_cast<const uint8_t*>(wiki.data()), wiki.size()), 0x11e60398u);
}

struct PngCase {
  int width, height, channels;
};

class PngRoundTrip : public ::testing::TestWithParam<PngCase> {};

TEST_P(PngRoundTrip, reads_back_the_same_pixels) {
  const auto [w, h, channels] = GetParam();
  const auto pixels = pattern(w, h, channels);
  const Decoded d = decode(encodePng(w, h, channels, pixels.data()));
  EXPECT_EQ(d.width, w);
  EXPECT_EQ(d.height, h);
  EXPECT_EQ(d.bitDepth, 8);
  EXPECT_EQ(d.colorType, channels == 4 ? 6 : 2);
  EXPECT_EQ(d.chunks, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
  EXPECT_EQ(d.pixels, pixels);
}

// One pixel; a few rows of RGBA; images past the 65535 bytes of one stored block; one a byte
// past a block (21845 × 3 + 1 = 65536) and one filling two blocks exactly (6 × (5461 × 4 + 1)).
INSTANTIATE_TEST_SUITE_P(Sizes, PngRoundTrip,
                         ::testing::Values(PngCase{1, 1, 3}, PngCase{5, 3, 4}, PngCase{320, 240, 3},
                                           PngCase{21845, 1, 3}, PngCase{5461, 6, 4}));

TEST(Png, refuses_an_empty_image) {
  const uint8_t px[4] = {};
  EXPECT_THROW(encodePng(0, 1, 3, px), std::invalid_argument);
  EXPECT_THROW(encodePng(1, 0, 3, px), std::invalid_argument);
  EXPECT_THROW(encodePng(1, 1, 2, px), std::invalid_argument);
}

TEST(Png, a_file_that_cannot_be_written_is_reported_and_leaves_nothing) {
  const auto dir = std::filesystem::temp_directory_path() / "dh-png-test-missing-dir";
  std::filesystem::remove_all(dir);
  const auto pixels = pattern(2, 2, 3);
  std::string error;
  EXPECT_FALSE(writePng((dir / "shot.png").string(), 2, 2, 3, pixels.data(), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(std::filesystem::exists(dir));
}

TEST(Png, writes_the_file_whole) {
  const auto path = std::filesystem::temp_directory_path() / "dh-png-test.png";
  const auto pixels = pattern(4, 4, 3);
  std::string error;
  ASSERT_TRUE(writePng(path.string(), 4, 4, 3, pixels.data(), &error)) << error;
  std::ifstream f(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), {});
  EXPECT_EQ(bytes, encodePng(4, 4, 3, pixels.data()));
  EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace dh::frontend
