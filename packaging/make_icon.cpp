// Draws the game's icon: the hotel at night under a thin moon, one window lit, the door's lamp
// red. Written as a PNG of the size asked for (the desktop entry's icon).
//
//   make_icon OUT.png [SIZE]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "frontend/render/Png.h"

namespace {

struct Rgba {
  float r, g, b, a;
};

Rgba mix(Rgba a, Rgba b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

// Coverage of a rounded box by the point (x, y), all in units of the icon's side; soft over
// `edge` so the outline is smooth at any size.
float box(float x, float y, float x0, float y0, float x1, float y1, float radius, float edge) {
  const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  const float hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
  const float dx = std::max(std::abs(x - cx) - hx, 0.0f),
              dy = std::max(std::abs(y - cy) - hy, 0.0f);
  const float outside = std::sqrt(dx * dx + dy * dy) - radius;
  return std::clamp(0.5f - outside / edge, 0.0f, 1.0f);
}

float disc(float x, float y, float cx, float cy, float r, float edge) {
  return std::clamp(0.5f - (std::hypot(x - cx, y - cy) - r) / edge, 0.0f, 1.0f);
}

Rgba pixel(float x, float y, float edge) {
  const Rgba skyTop{0.03f, 0.04f, 0.10f, 1}, skyLow{0.13f, 0.10f, 0.20f, 1};
  Rgba c = mix(skyTop, skyLow, y);
  // A thin moon: a disc with a darker one over it.
  const float moon =
      disc(x, y, 0.76f, 0.22f, 0.10f, edge) * (1 - disc(x, y, 0.72f, 0.19f, 0.09f, edge));
  c = mix(c, Rgba{0.92f, 0.90f, 0.78f, 1}, moon);
  // The hotel's front, its roof line and the ground.
  const Rgba wall{0.16f, 0.12f, 0.11f, 1};
  c = mix(c, wall, box(x, y, 0.16f, 0.36f, 0.84f, 1.0f, 0.0f, edge));
  c = mix(c, Rgba{0.09f, 0.07f, 0.07f, 1}, box(x, y, 0.12f, 0.31f, 0.88f, 0.38f, 0.01f, edge));
  // Three floors of windows; one is lit, with someone standing in it.
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      const float x0 = 0.24f + col * 0.19f, y0 = 0.44f + row * 0.13f;
      const bool lit = row == 0 && col == 2;
      const Rgba glass = lit ? Rgba{1.0f, 0.78f, 0.38f, 1} : Rgba{0.05f, 0.06f, 0.09f, 1};
      c = mix(c, glass, box(x, y, x0, y0, x0 + 0.13f, y0 + 0.08f, 0.005f, edge));
      if (lit) {
        const float head = disc(x, y, x0 + 0.065f, y0 + 0.03f, 0.014f, edge);
        const float body =
            box(x, y, x0 + 0.045f, y0 + 0.043f, x0 + 0.085f, y0 + 0.08f, 0.01f, edge);
        c = mix(c, Rgba{0.10f, 0.05f, 0.04f, 1}, std::max(head, body));
      }
    }
  // The door, and the red lamp over it.
  c = mix(c, Rgba{0.05f, 0.03f, 0.03f, 1}, box(x, y, 0.43f, 0.83f, 0.57f, 1.0f, 0.01f, edge));
  const float glow = std::exp(-std::pow(std::hypot(x - 0.5f, y - 0.80f) / 0.05f, 2.0f));
  c = mix(c, Rgba{0.85f, 0.10f, 0.08f, 1},
          std::max(disc(x, y, 0.5f, 0.80f, 0.015f, edge), glow * 0.6f));
  // The rounded square the icon sits in.
  c.a = box(x, y, 0.0f, 0.0f, 1.0f, 1.0f, 0.12f, edge);
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_icon OUT.png [SIZE]\n");
    return 2;
  }
  const int size = argc > 2 ? std::atoi(argv[2]) : 256;
  if (size < 16 || size > 4096) {
    std::fprintf(stderr, "make_icon: the size must be between 16 and 4096\n");
    return 2;
  }
  std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * 4);
  const float edge = 1.5f / size;
  for (int j = 0; j < size; ++j)
    for (int i = 0; i < size; ++i) {
      const Rgba c = pixel((i + 0.5f) / size, (j + 0.5f) / size, edge);
      uint8_t* p = &pixels[(static_cast<size_t>(j) * size + i) * 4];
      p[0] = static_cast<uint8_t>(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255));
      p[1] = static_cast<uint8_t>(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255));
      p[2] = static_cast<uint8_t>(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255));
      p[3] = static_cast<uint8_t>(std::lround(std::clamp(c.a, 0.0f, 1.0f) * 255));
    }
  std::string error;
  if (!dh::frontend::writePng(argv[1], size, size, 4, pixels.data(), &error)) {
    std::fprintf(stderr, "make_icon: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
