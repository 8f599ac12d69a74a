// Checks screenshots from --screenshot: `png_check blank FILE` fails on a picture that is one
// flat colour (nothing was drawn); `png_check differ A B MIN` fails unless the two pictures
// differ by at least MIN on average (0..255 per channel), which is how an effect switched off
// is told from one switched on; `png_check blurrier A B` fails unless A's edges are softer than
// B's (motion blur in a dark room changes little on average but every edge it crosses).
// `png_check median FILE MIN` prints the median luminance (0..255) and fails below MIN: how
// light the hotel reads at the default settings.
// Pictures are read with libpng, as 8-bit RGB or RGBA.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Picture {
  int width = 0, height = 0, channels = 0;
  std::vector<uint8_t> pixels;
};

bool load(const char* path, Picture& p, std::string& why) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) {
    why = image.message;
    return false;
  }
  p.width = static_cast<int>(image.width);
  p.height = static_cast<int>(image.height);
  p.channels = (image.format & PNG_FORMAT_FLAG_ALPHA) ? 4 : 3;
  image.format = p.channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  p.pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, p.pixels.data(), 0, nullptr)) {
    why = image.message;
    return false;
  }
  return true;
}

// The mean brightness step between horizontal neighbours: how sharp the picture is.
double sharpness(const Picture& p) {
  double sum = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 1; x < p.width; ++x) {
      const size_t a = (static_cast<size_t>(y) * p.width + x) * p.channels;
      for (int c = 0; c < 3; ++c)
        sum += std::abs(int(p.pixels[a + c]) - int(p.pixels[a + c - p.channels]));
    }
  return sum / (3.0 * p.height * (p.width - 1));
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "blank" && argc == 3) {
    Picture p;
    std::string why;
    if (!load(argv[2], p, why)) return std::fprintf(stderr, "%s: %s\n", argv[2], why.c_str()), 2;
    double sum = 0, sq = 0;
    const size_t n = p.pixels.size();
    for (uint8_t v : p.pixels) sum += v, sq += double(v) * v;
    const double mean = sum / n, deviation = std::sqrt(std::max(0.0, sq / n - mean * mean));
    std::printf("%s: %dx%d, mean %.1f, deviation %.1f\n", argv[2], p.width, p.height, mean,
                deviation);
    if (deviation < 4.0) return std::fprintf(stderr, "%s: the picture is blank\n", argv[2]), 1;
    return 0;
  }
  if (mode == "differ" && argc == 5) {
    Picture a, b;
    std::string why;
    if (!load(argv[2], a, why)) return std::fprintf(stderr, "%s: %s\n", argv[2], why.c_str()), 2;
    if (!load(argv[3], b, why)) return std::fprintf(stderr, "%s: %s\n", argv[3], why.c_str()), 2;
    if (a.width != b.width || a.height != b.height || a.channels != b.channels)
      return std::fprintf(stderr, "the pictures differ in size\n"), 1;
    double diff = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
      diff += std::abs(int(a.pixels[i]) - int(b.pixels[i]));
    diff /= a.pixels.size();
    std::printf("mean difference %.3f\n", diff);
    return diff >= std::atof(argv[4]) ? 0 : 1;
  }
  if (mode == "blurrier" && argc == 4) {
    Picture a, b;
    std::string why;
    if (!load(argv[2], a, why)) return std::fprintf(stderr, "%s: %s\n", argv[2], why.c_str()), 2;
    if (!load(argv[3], b, why)) return std::fprintf(stderr, "%s: %s\n", argv[3], why.c_str()), 2;
    const double sa = sharpness(a), sb = sharpness(b);
    std::printf("sharpness %.3f against %.3f\n", sa, sb);
    return sa < 0.95 * sb ? 0 : 1;
  }
  if (mode == "text" && argc == 7) {
    // Text pixels in a region given as fractions of the picture (left top right bottom): light
    // glyph pixels next to dark ones, which a flat panel or an empty scene does not have.
    Picture p;
    std::string why;
    if (!load(argv[2], p, why)) return std::fprintf(stderr, "%s: %s\n", argv[2], why.c_str()), 2;
    const int x0 = int(std::atof(argv[3]) * p.width), y0 = int(std::atof(argv[4]) * p.height);
    const int x1 = int(std::atof(argv[5]) * p.width), y1 = int(std::atof(argv[6]) * p.height);
    auto luma = [&](int x, int y) {
      const uint8_t* px = &p.pixels[(size_t(y) * p.width + x) * p.channels];
      return 0.299 * px[0] + 0.587 * px[1] + 0.114 * px[2];
    };
    long edges = 0;
    for (int y = std::max(0, y0); y < std::min(p.height, y1); ++y)
      for (int x = std::max(0, x0); x + 1 < std::min(p.width, x1); ++x)
        if (std::abs(luma(x, y) - luma(x + 1, y)) > 90) ++edges;
    std::printf("%s: %ld glyph edges in the region\n", argv[2], edges);
    return edges >= 150 ? 0 : 1;
  }
  if (mode == "median" && argc == 4) {
    Picture p;
    std::string why;
    if (!load(argv[2], p, why)) return std::fprintf(stderr, "%s: %s\n", argv[2], why.c_str()), 2;
    std::vector<double> luma;
    luma.reserve(size_t(p.width) * p.height);
    for (size_t i = 0; i + 2 < p.pixels.size(); i += p.channels)
      luma.push_back(0.299 * p.pixels[i] + 0.587 * p.pixels[i + 1] + 0.114 * p.pixels[i + 2]);
    std::nth_element(luma.begin(), luma.begin() + luma.size() / 2, luma.end());
    const double median = luma.empty() ? 0 : luma[luma.size() / 2];
    std::printf("%s: median luminance %.1f\n", argv[2], median);
    return median >= std::atof(argv[3]) ? 0 : 1;
  }
  std::fprintf(stderr,
               "usage: %s blank FILE | differ A B MIN | blurrier A B | text FILE L T R B | "
               "median FILE MIN\n",
               argv[0]);
  return 2;
}
