// The picture checks themselves: a frame that must fail fails. A flat frame of any colour, with
// or without alpha, is blank; a plain box, an empty backing, stripes and a title card's single
// line are not the text or the rows a check asks for; real text, drawn by the game's own text
// rasteriser, is.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "frontend/render/TextRaster.h"
#include "picture/PictureChecks.h"
#include "support/CaseName.h"

namespace dh::picture {
namespace {

struct Rgb {
  uint8_t r, g, b;
};

Picture flat(int w, int h, Rgb c, int channels = 3, uint8_t alpha = 255) {
  Picture p{w, h, channels, std::vector<uint8_t>(size_t(w) * h * channels)};
  for (size_t i = 0; i < size_t(w) * h; ++i) {
    uint8_t* px = &p.pixels[i * channels];
    px[0] = c.r, px[1] = c.g, px[2] = c.b;
    if (channels == 4) px[3] = alpha;
  }
  return p;
}

void fill(Picture& p, int x0, int y0, int x1, int y1, Rgb c) {
  for (int y = std::max(0, y0); y < std::min(p.height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(p.width, x1); ++x) {
      uint8_t* px = &p.pixels[(size_t(y) * p.width + x) * p.channels];
      px[0] = c.r, px[1] = c.g, px[2] = c.b;
    }
}

// A dim room: a floor, a wall and a lamp's pool, smooth and unlike one flat colour.
Picture room(int w = 320, int h = 180) {
  Picture p = flat(w, h, {20, 18, 24});
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* px = &p.pixels[(size_t(y) * w + x) * 3];
      const double pool =
          90 * std::exp(-((x - w / 2.0) * (x - w / 2.0) + (y - h / 3.0) * (y - h / 3.0)) / 4000.0);
      px[0] = uint8_t(std::min(255.0, 30 + pool + (y > h / 2 ? 25 : 0)));
      px[1] = uint8_t(std::min(255.0, 22 + pool * 0.8));
      px[2] = uint8_t(std::min(255.0, 28 + pool * 0.5));
    }
  return p;
}

// Light text drawn by the game's rasteriser onto the picture, its top left at (x, y).
void write(Picture& p, const char* text, int x, int y, int size) {
  frontend::TextRaster raster;
  std::string error;
  ASSERT_TRUE(raster.open(frontend::kFontPath, &error)) << error;
  const frontend::TextBitmap b = raster.render(text, size, 0, frontend::TextAlignment::Left);
  for (int j = 0; j < b.height && y + j < p.height; ++j)
    for (int i = 0; i < b.width && x + i < p.width; ++i) {
      const double a = b.coverage[size_t(j) * b.width + i] / 255.0;
      uint8_t* px = &p.pixels[(size_t(y + j) * p.width + x + i) * p.channels];
      for (int c = 0; c < 3; ++c) px[c] = uint8_t(px[c] * (1 - a) + 240 * a);
    }
}

struct BlankCase {
  const char* name;
  Picture picture;
  bool blank;
};

TEST(PictureChecks, a_flat_frame_is_blank_whatever_its_colour_or_alpha) {
  Picture dotted = flat(64, 64, {0, 0, 0}, 4, 0);
  fill(dotted, 10, 10, 30, 30, {200, 200, 200});
  const BlankCase cases[] = {
      {"black", flat(64, 64, {0, 0, 0}), true},
      {"dark red", flat(64, 64, {90, 0, 0}), true},
      {"black behind an alpha channel", flat(64, 64, {0, 0, 0}, 4, 255), true},
      {"grey, see-through", flat(64, 64, {128, 128, 128}, 4, 0), true},
      {"a room", room(), false},
      {"one lit square, alpha 0", dotted, false},
  };
  for (const BlankCase& c : cases) EXPECT_EQ(isBlank(c.picture), c.blank) << c.name;
}

struct TextCase {
  const char* name;
  Picture picture;
  Region region;
  int minGlyphs;
  int lines;  // rows of at least minGlyphs found
};

TEST(PictureChecks, text_is_told_from_boxes_backings_and_patterns) {
  const Region lower{0.05, 0.6, 0.95, 1.0};
  Picture box = room(640, 360);
  fill(box, 200, 250, 440, 330, {235, 235, 235});  // a plain light box 80 px tall
  Picture backing = room(640, 360);
  fill(backing, 40, 240, 600, 350, {10, 10, 12});
  Picture stripes = room(640, 360);
  for (int x = 40; x < 600; x += 8) fill(stripes, x, 230, x + 3, 350, {230, 230, 230});
  Picture line = backing;
  write(line, "I\u2019ll show you to your room\u2026", 60, 270, 24);
  Picture prompt = room(640, 360);
  write(prompt, "E  Talk", 280, 270, 22);
  Picture menu = flat(640, 360, {12, 12, 16});
  for (int i = 0; i < 4; ++i)
    write(menu, (const char*[]){"Resume", "Options", "Main menu", "Exit"}[i], 260, 60 + 60 * i, 26);
  Picture buttons = room(640, 360);
  fill(buttons, 200, 60, 440, 110, {220, 210, 190});
  write(buttons, "Resume", 260, 70, 26);  // light on light: only its backing's box
  for (int y = 70; y < 110; ++y)
    for (int x = 200; x < 440; ++x) {
      uint8_t* px = &buttons.pixels[(size_t(y) * 640 + x) * 3];
      if (px[0] > 230) px[0] = px[1] = px[2] = 20;  // the label in dark on the light button
    }
  fill(buttons, 200, 140, 440, 190, {120, 20, 20});
  write(buttons, "Exit", 290, 150, 26);
  Picture card = room(640, 360);
  write(card, "The second night", 180, 150, 40);
  const Region middle{0.2, 0.1, 0.8, 0.9};
  const TextCase cases[] = {
      {"a plain box", box, lower, 3, 0},           {"an empty backing", backing, lower, 3, 0},
      {"thin stripes", stripes, lower, 3, 0},      {"a dim room", room(640, 360), lower, 3, 0},
      {"a subtitle line", line, lower, 3, 1},      {"the desk prompt", prompt, lower, 3, 1},
      {"a menu of four rows", menu, middle, 3, 4}, {"a title card, one row", card, middle, 3, 1},
  };
  for (const TextCase& c : cases)
    EXPECT_EQ(findText(c.picture, c.region, c.minGlyphs).lines, c.lines) << c.name;
}

// Light text on a dark backing reads; dim text on a dim ground does not, nor a flat region.
TEST(PictureChecks, the_contrast_of_text_on_its_ground) {
  auto lettered = [](Rgb ground, Rgb ink) {
    Picture p = flat(100, 20, ground);
    for (int x = 5; x < 95; x += 6) fill(p, x, 5, x + 2, 15, ink);
    return p;
  };
  const Region all{0, 0, 1, 1};
  EXPECT_GT(textContrast(lettered({20, 18, 18}, {245, 240, 230}), all), 10.0);
  EXPECT_LT(textContrast(lettered({70, 60, 60}, {140, 130, 120}), all), 4.5);
  EXPECT_NEAR(textContrast(flat(10, 10, {128, 128, 128}), all), 1.0, 1e-9);
}

TEST(PictureChecks, percentiles_of_luminance) {
  Picture half = flat(10, 10, {0, 0, 0});
  fill(half, 0, 0, 10, 5, {255, 255, 255});
  EXPECT_NEAR(lumaPercentile(half, 0.4), 0, 0.5);
  EXPECT_NEAR(lumaPercentile(half, 0.9), 255, 0.5);
  EXPECT_NEAR(lumaPercentile(flat(4, 4, {100, 100, 100}), 0.5), 100, 0.5);
}

}  // namespace
}  // namespace dh::picture
