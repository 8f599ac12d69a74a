// Checks screenshots from --screenshot: `png_check blank FILE` fails on a picture that is one
// flat colour (nothing was drawn); `png_check differ A B MIN` fails unless the two pictures
// differ by at least MIN on average (0..255 per channel), which is how an effect switched off
// is told from one switched on; `png_check blurrier A B` fails unless A's edges are softer than
// B's (motion blur in a dark room changes little on average but every edge it crosses).
// Reads only what the game writes: 8-bit RGB/RGBA, stored blocks.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Picture {
  int width = 0, height = 0, channels = 0;
  std::vector<uint8_t> pixels;
};

uint32_t be32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

bool load(const char* path, Picture& p, std::string& why) {
  std::ifstream f(path, std::ios::binary);
  const std::vector<uint8_t> b((std::istreambuf_iterator<char>(f)), {});
  if (b.size() < 8 || b[0] != 0x89 || b[1] != 'P' || b[2] != 'N' || b[3] != 'G') {
    why = "not a PNG";
    return false;
  }
  std::vector<uint8_t> z;
  for (size_t at = 8; at + 12 <= b.size();) {
    const uint32_t len = be32(b, at);
    if (at + 12 + len > b.size()) break;
    const std::string type(b.begin() + at + 4, b.begin() + at + 8);
    if (type == "IHDR") {
      p.width = static_cast<int>(be32(b, at + 8));
      p.height = static_cast<int>(be32(b, at + 12));
      p.channels = b[at + 17] == 6 ? 4 : 3;
    }
    if (type == "IDAT") z.insert(z.end(), b.begin() + at + 8, b.begin() + at + 8 + len);
    at += 12 + len;
  }
  std::vector<uint8_t> raw;
  for (size_t at = 2; at + 5 <= z.size();) {
    const bool last = z[at] & 1;
    if (z[at] >> 1) {
      why = "compressed blocks are not read by this checker";
      return false;
    }
    const size_t n = z[at + 1] | z[at + 2] << 8;
    raw.insert(raw.end(), z.begin() + at + 5, z.begin() + at + 5 + n);
    at += 5 + n;
    if (last) break;
  }
  const size_t stride = static_cast<size_t>(p.width) * p.channels;
  if (p.width <= 0 || raw.size() != (stride + 1) * p.height) {
    why = "truncated image data";
    return false;
  }
  for (int y = 0; y < p.height; ++y)
    p.pixels.insert(p.pixels.end(), raw.begin() + (stride + 1) * y + 1,
                    raw.begin() + (stride + 1) * (y + 1));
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
  std::fprintf(stderr, "usage: %s blank FILE | differ A B MIN | blurrier A B | text FILE L T R B\n",
               argv[0]);
  return 2;
}
