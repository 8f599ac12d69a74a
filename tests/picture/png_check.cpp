// Checks screenshots from --screenshot: `png_check blank FILE` fails on a picture that is one
// flat colour (nothing was drawn: no channel varies over the picture's pixels, whatever the
// colour or an alpha channel); `png_check differ A B MIN` fails unless the two pictures differ
// by at least MIN on average (0..255 per channel), which is how an effect switched off is told
// from one switched on; `png_check blurrier A B` fails unless A's edges are softer than B's
// (motion blur in a dark room changes little on average but every edge it crosses).
// `png_check text FILE L T R B [GLYPHS [LINES]]` fails unless the region (fractions of the
// picture) holds at least LINES rows (1) of at least GLYPHS glyphs (3): marks of glyph size and
// shape side by side, which a plain box, an empty backing or a pattern does not make.
// `png_check median FILE MIN` prints the median luminance (0..255) and fails below MIN: how
// light the hotel reads at the default settings.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "picture/PictureChecks.h"

namespace {

using dh::picture::Picture;

// The mean brightness step between horizontal neighbours: how sharp the picture is.
double sharpness(const Picture& p) {
  double sum = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 1; x < p.width; ++x) {
      const uint8_t *a = p.at(x, y), *b = p.at(x - 1, y);
      for (int c = 0; c < 3; ++c) sum += std::abs(int(a[c]) - int(b[c]));
    }
  return sum / (3.0 * p.height * (p.width - 1));
}

bool load(const char* path, Picture& p) {
  std::string why;
  if (dh::picture::loadPng(path, p, why)) return true;
  std::fprintf(stderr, "%s: %s\n", path, why.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "blank" && argc == 3) {
    Picture p;
    if (!load(argv[2], p)) return 2;
    const dh::picture::Spread s = dh::picture::spreadOverPixels(p);
    std::printf("%s: %dx%d, spread over pixels: luminance %.1f, channels %.1f\n", argv[2], p.width,
                p.height, s.luma, s.channel);
    if (dh::picture::isBlank(p))
      return std::fprintf(stderr, "%s: the picture is blank\n", argv[2]), 1;
    return 0;
  }
  if (mode == "differ" && (argc == 5 || argc == 9)) {
    Picture a, b;
    if (!load(argv[2], a) || !load(argv[3], b)) return 2;
    if (a.width != b.width || a.height != b.height || a.channels != b.channels)
      return std::fprintf(stderr, "the pictures differ in size\n"), 1;
    // The whole picture, or a region of it.
    int x0 = 0, y0 = 0, x1 = a.width, y1 = a.height;
    if (argc == 9) {
      x0 = int(std::atof(argv[5]) * a.width), y0 = int(std::atof(argv[6]) * a.height);
      x1 = int(std::atof(argv[7]) * a.width), y1 = int(std::atof(argv[8]) * a.height);
    }
    double diff = 0;
    size_t n = 0;
    for (int y = std::max(0, y0); y < std::min(a.height, y1); ++y)
      for (int x = std::max(0, x0); x < std::min(a.width, x1); ++x)
        for (int c = 0; c < a.channels; ++c, ++n)
          diff += std::abs(int(a.at(x, y)[c]) - int(b.at(x, y)[c]));
    diff /= std::max<size_t>(n, 1);
    std::printf("mean difference %.3f\n", diff);
    return diff >= std::atof(argv[4]) ? 0 : 1;
  }
  if (mode == "blurrier" && argc == 4) {
    Picture a, b;
    if (!load(argv[2], a) || !load(argv[3], b)) return 2;
    const double sa = sharpness(a), sb = sharpness(b);
    std::printf("sharpness %.3f against %.3f\n", sa, sb);
    return sa < 0.95 * sb ? 0 : 1;
  }
  if (mode == "text" && argc >= 7 && argc <= 9) {
    Picture p;
    if (!load(argv[2], p)) return 2;
    const dh::picture::Region r{std::atof(argv[3]), std::atof(argv[4]), std::atof(argv[5]),
                                std::atof(argv[6])};
    const int glyphs = argc > 7 ? std::atoi(argv[7]) : 3, lines = argc > 8 ? std::atoi(argv[8]) : 1;
    const dh::picture::TextFound t = dh::picture::findText(p, r, glyphs);
    std::printf("%s: %d glyphs in %d rows of at least %d (wanted %d rows)\n", argv[2], t.glyphs,
                t.lines, glyphs, lines);
    return t.lines >= lines ? 0 : 1;
  }
  if (mode == "contrast" && argc == 8) {
    Picture p;
    if (!load(argv[2], p)) return 2;
    const dh::picture::Region r{std::atof(argv[3]), std::atof(argv[4]), std::atof(argv[5]),
                                std::atof(argv[6])};
    const double ratio = dh::picture::textContrast(p, r);
    std::printf("%s: text contrast %.2f:1 (wanted %s:1)\n", argv[2], ratio, argv[7]);
    return ratio >= std::atof(argv[7]) ? 0 : 1;
  }
  if (mode == "median" && argc == 4) {
    Picture p;
    if (!load(argv[2], p)) return 2;
    const double median = dh::picture::lumaPercentile(p, 0.5);
    std::printf("%s: median luminance %.1f\n", argv[2], median);
    return median >= std::atof(argv[3]) ? 0 : 1;
  }
  std::fprintf(stderr,
               "usage: %s blank FILE | differ A B MIN [L T R B] | blurrier A B | text FILE L T R B "
               "[GLYPHS [LINES]] | "
               "median FILE MIN | contrast FILE L T R B RATIO\n",
               argv[0]);
  return 2;
}
