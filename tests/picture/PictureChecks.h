// What the picture tests measure on a screenshot, apart from the program that reads the files,
// so the measures themselves are tested on frames that must pass and frames that must fail.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dh::picture {

struct Picture {
  int width = 0, height = 0, channels = 3;  // 3 (RGB) or 4 (RGBA; alpha is never looked at)
  std::vector<uint8_t> pixels;
  const uint8_t* at(int x, int y) const {
    return &pixels[(static_cast<size_t>(y) * width + x) * channels];
  }
  double luma(int x, int y) const {
    const uint8_t* p = at(x, y);
    return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
  }
};

// Reads an 8-bit RGB or RGBA PNG; false with `why` set if it cannot.
bool loadPng(const std::string& path, Picture& p, std::string& why);

// How much the picture varies from pixel to pixel: the spread over positions of the
// luminance and of each colour channel (0..255). One flat colour, tinted or behind an alpha
// channel, has none whatever its values.
struct Spread {
  double luma = 0;
  double channel = 0;  // the largest of the three channels' spreads
};
Spread spreadOverPixels(const Picture& p);
// Nothing drawn: no channel varies by more than a few levels over the picture.
bool isBlank(const Picture& p);

// A region as fractions of the picture: left, top, right, bottom.
struct Region {
  double left = 0, top = 0, right = 1, bottom = 1;
};

// Text in a region: glyphs are small marks, brighter or darker than what is around them, of
// glyph proportions, standing side by side in rows with glyph-sized gaps. A plain box gives at
// most its two sides, an empty backing none, regular stripes marks too thin to be letters.
struct TextFound {
  int glyphs = 0;   // in the rows of at least `minGlyphs`
  int lines = 0;    // such rows
  int longest = 0;  // glyphs in the longest of them
};
TextFound findText(const Picture& p, const Region& r, int minGlyphs = 3);

// The luminance at a fraction of the way up the sorted pixels (0.5 the median).
double lumaPercentile(const Picture& p, double fraction);

// The contrast ratio of light text on what is behind it in a region, as the accessibility
// guidelines measure it ((L1 + 0.05) / (L2 + 0.05), relative luminances): the text is the
// brightest few pixels, the ground what most of the region is (glyphs cover a small part).
double textContrast(const Picture& p, const Region& r);

}  // namespace dh::picture
