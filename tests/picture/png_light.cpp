// How light a picture reads, by the luminance of its pixels (0..255, Rec. 709 weights):
//   png_light levels MEDIAN P90 FILE...   prints each picture's median and 90th percentile and
//                                         fails when any falls below either bound
//   png_light ratio DARK BRIGHT MIN       fails unless BRIGHT's median is at least MIN times
//                                         DARK's (its median taken as at least 1)
//   png_light softer A B LEAST MOST       A's edges (the mean luminance step between neighbours
//                                         across) are LEAST..MOST times B's: a blur that shows
//                                         but stays gentle
// Exit status 0 when the pictures pass, 1 when one does not, 2 for a bad call or file.
#include <png.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Counts of the pixels at each luminance, and the picture's size.
struct Levels {
  std::array<long, 256> count{};
  long pixels = 0;
  int width = 0, height = 0;
  std::vector<uint8_t> luma;

  // The luminance below which `share` of the pixels lie.
  int percentile(double share) const {
    const long wanted = static_cast<long>(share * static_cast<double>(pixels));
    long seen = 0;
    for (int v = 0; v < 256; ++v) {
      seen += count[static_cast<size_t>(v)];
      if (seen > wanted) return v;
    }
    return 255;
  }
};

bool load(const char* path, Levels& l) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) {
    std::fprintf(stderr, "%s: %s\n", path, image.message);
    return false;
  }
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    std::fprintf(stderr, "%s: %s\n", path, image.message);
    return false;
  }
  l.width = static_cast<int>(image.width);
  l.height = static_cast<int>(image.height);
  l.pixels = static_cast<long>(image.width) * image.height;
  l.luma.resize(static_cast<size_t>(l.pixels));
  for (long i = 0; i < l.pixels; ++i) {
    const uint8_t* p = &rgb[static_cast<size_t>(i) * 3];
    const int y = static_cast<int>(0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2] + 0.5);
    l.luma[static_cast<size_t>(i)] = static_cast<uint8_t>(std::min(y, 255));
    ++l.count[static_cast<size_t>(l.luma[static_cast<size_t>(i)])];
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "levels" && argc >= 5) {
    const int median = std::atoi(argv[2]), p90 = std::atoi(argv[3]);
    int failed = 0;
    for (int i = 4; i < argc; ++i) {
      Levels l;
      if (!load(argv[i], l)) return 2;
      const int m = l.percentile(0.5), p = l.percentile(0.9);
      const bool ok = m >= median && p >= p90;
      std::printf("%s: median %d, 90th percentile %d%s\n", argv[i], m, p, ok ? "" : "  TOO DARK");
      failed += ok ? 0 : 1;
    }
    if (failed)
      std::fprintf(stderr, "%d pictures too dark (median < %d or 90th < %d)\n", failed, median,
                   p90);
    return failed ? 1 : 0;
  }
  if (mode == "ratio" && argc == 5) {
    Levels dark, bright;
    if (!load(argv[2], dark) || !load(argv[3], bright)) return 2;
    const int d = std::max(1, dark.percentile(0.5)), b = bright.percentile(0.5);
    const double least = std::atof(argv[4]);
    std::printf("median %d against %d: %.2f times\n", b, d, static_cast<double>(b) / d);
    return b >= least * d ? 0 : 1;
  }
  if (mode == "softer" && argc == 6) {
    Levels a, b;
    if (!load(argv[2], a) || !load(argv[3], b)) return 2;
    auto edges = [](const Levels& l) {
      double sum = 0;
      for (int y = 0; y < l.height; ++y)
        for (int x = 1; x < l.width; ++x) {
          const size_t i = static_cast<size_t>(y) * l.width + x;
          sum += std::abs(int(l.luma[i]) - int(l.luma[i - 1]));
        }
      return sum / std::max(1.0, double(l.height) * (l.width - 1));
    };
    const double ea = edges(a), eb = edges(b), ratio = eb > 0 ? ea / eb : 1.0;
    std::printf("edges %.4f against %.4f: %.2f times\n", ea, eb, ratio);
    return ratio >= std::atof(argv[4]) && ratio <= std::atof(argv[5]) ? 0 : 1;
  }
  std::fprintf(stderr,
               "usage: png_light levels MEDIAN P90 FILE... | ratio DARK BRIGHT MIN | "
               "softer A B LEAST MOST\n");
  return 2;
}
