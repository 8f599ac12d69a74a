// The screenshot writer: libpng reads back the same pixels, and a picture is stored compressed.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frontend/render/Png.h"
#include "support/CaseName.h"

namespace dh::frontend {
namespace {

// Stays at zero sizes with no pixels when libpng refuses the header, so a caller's comparisons
// fail along with the failure decode has already added.
struct Decoded {
  int width = 0, height = 0, channels = 0;
  std::vector<uint8_t> pixels;
};

// Read back with libpng, as any viewer would; fails the test on a file it refuses.
Decoded decode(const std::vector<uint8_t>& png) {
  Decoded d;
  png_image image{};
  // libpng's simplified reader wants the struct zeroed and its version set before the first call,
  // or it rejects the read.
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
    ADD_FAILURE() << image.message;
    return d;
  }
  d.width = static_cast<int>(image.width);
  d.height = static_cast<int>(image.height);
  d.channels = PNG_IMAGE_SAMPLE_CHANNELS(image.format);
  // The channel count is taken before this line overwrites the format. The format set here is what
  // libpng converts to, and PNG_IMAGE_SIZE depends on it, so it must be set before the buffer is
  // sized.
  image.format = d.channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  d.pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, d.pixels.data(), 0, nullptr))
    ADD_FAILURE() << image.message;
  return d;
}

// Bytes run 0, 7, 14, 22 and so on, wrapping at 256. Neighbours differ, so swapped channels or a
// shifted row show up in the comparison.
std::vector<uint8_t> pattern(int w, int h, int channels) {
  std::vector<uint8_t> p(static_cast<size_t>(w) * h * channels);
  for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<uint8_t>(i * 7 + i / 3);
  return p;
}

// The case 21845 by 1 by 3 has 65535 bytes of pixels, and 65536 with the filter byte PNG puts
// before each row: one more than a single stored deflate block can hold.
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
  EXPECT_EQ(d.channels, channels);
  EXPECT_EQ(d.pixels, pixels);
}

// One pixel; a few rows of RGBA; a wide single row; rows of RGBA past 64 KiB of data.
INSTANTIATE_TEST_SUITE_P(Sizes, PngRoundTrip,
                         ::testing::Values(PngCase{1, 1, 3}, PngCase{5, 3, 4}, PngCase{320, 240, 3},
                                           PngCase{21845, 1, 3}, PngCase{5461, 6, 4}),
                         [](const auto& i) {
                           return dh::test::caseNameOf(i.param.width, "x", i.param.height, "x",
                                                       i.param.channels);
                         });

TEST(Png, a_screenshot_is_compressed) {
  // A dark frame with a lit band, the size of a window: its raw bytes are 2.7 MB.
  const int w = 1280, h = 720;
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 3, 12);
  // Only the red byte changes here; x / 5 climbs from 0 to 255 over the 1280 columns, so it fits
  // its byte.
  for (int y = 300; y < 420; ++y)
    for (int x = 0; x < w; ++x)
      pixels[(static_cast<size_t>(y) * w + x) * 3] = static_cast<uint8_t>(x / 5);
  const std::vector<uint8_t> png = encodePng(w, h, 3, pixels.data());
  // 1280 * 720 * 3 is 2764800 bytes, so the file must stay under 55296.
  EXPECT_LT(png.size(), pixels.size() / 50);
  EXPECT_EQ(decode(png).pixels, pixels);
}

TEST(Png, refuses_an_empty_image) {
  const uint8_t px[4] = {};
  EXPECT_THROW(encodePng(0, 1, 3, px), std::invalid_argument);
  EXPECT_THROW(encodePng(1, 0, 3, px), std::invalid_argument);
  // The size is valid here; it is the channel count of 2 that is refused.
  EXPECT_THROW(encodePng(1, 1, 2, px), std::invalid_argument);
}

TEST(Png, a_file_that_cannot_be_written_is_reported_and_leaves_nothing) {
  const auto dir = std::filesystem::temp_directory_path() / "dh-png-test-missing-dir";
  // A directory left by an earlier run would let the write succeed, so it goes first.
  std::filesystem::remove_all(dir);
  const auto pixels = pattern(2, 2, 3);
  std::string error;
  EXPECT_FALSE(writePng((dir / "shot.png").string(), 2, 2, 3, pixels.data(), &error));
  EXPECT_FALSE(error.empty());
  // The writer must not create the missing directory on its way to failing.
  EXPECT_FALSE(std::filesystem::exists(dir));
}

TEST(Png, writes_the_file_whole) {
  const auto path = std::filesystem::temp_directory_path() / "dh-png-test.png";
  const auto pixels = pattern(4, 4, 3);
  std::string error;
  ASSERT_TRUE(writePng(path.string(), 4, 4, 3, pixels.data(), &error)) << error;
  std::ifstream f(path, std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), {});
  EXPECT_EQ(bytes, encodePng(4, 4, 3, pixels.data()));
  // No file with the added suffix may remain beside the finished one.
  EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace dh::frontend
