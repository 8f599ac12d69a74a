#include "frontend/render/materials/Generators.h"

#include <algorithm>
#include <cmath>

namespace dh::frontend {

namespace {

constexpr float kTau = 6.2831853f;

uint32_t mix32(uint32_t h) {
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

// 0..1, the same for the same cell and seed (the seed already mixed, by seedOf).
float hashMixed(int x, int y, uint32_t mixed) {
  const uint32_t h = mix32(static_cast<uint32_t>(x) * 0x8DA6B343u ^
                           static_cast<uint32_t>(y) * 0xD8163841u ^ mixed);
  return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}
uint32_t seedOf(uint32_t seed) { return mix32(seed + 0x9E3779B9u); }
float hash(int x, int y, uint32_t seed) { return hashMixed(x, y, seedOf(seed)); }

int wrap(int i, int n) { return ((i % n) + n) % n; }

float smooth(float t) { return t * t * (3.0f - 2.0f * t); }

Texels blank(const GeneratorInput& in) {
  Texels t;
  t.width = std::clamp(in.width, 1, 4096);
  t.height = std::clamp(in.height, 1, 4096);
  t.color.assign(static_cast<size_t>(t.width * t.height), Vec3(0.5f));
  t.relief.assign(static_cast<size_t>(t.width * t.height), 0.5f);
  return t;
}

// Calls fill(u, v, x, y) for every texel, u and v at texel centres in 0..1.
template <class F>
void each(Texels& t, F&& fill) {
  for (int y = 0; y < t.height; ++y)
    for (int x = 0; x < t.width; ++x)
      fill((static_cast<float>(x) + 0.5f) / static_cast<float>(t.width),
           (static_cast<float>(y) + 0.5f) / static_cast<float>(t.height), x, y);
}

int count(const GeneratorInput& in, std::string_view name, float fallback) {
  return std::clamp(static_cast<int>(std::lround(in.number(name, fallback))), 1, 256);
}

// A surface with its colour wandering a little about the base: plaster, porcelain, metal.
Texels plaster(const GeneratorInput& in) {
  Texels t = blank(in);
  const Vec3 base = in.color(0, Vec3(0.7f, 0.68f, 0.62f));
  const float amount = in.number("noise", 0.08f);
  const int cells = count(in, "cells", 6);
  each(t, [&](float u, float v, int x, int y) {
    const float n = tileFbm(u, v, cells, 4, in.seed);
    t.at(x, y) = base * (1.0f + amount * (n * 2.0f - 1.0f));
    // Gentle trowel marks, broad rather than gritty: a wall seen close must not look grainy.
    t.heightAt(x, y) = tileFbm(u, v, cells * 2, 3, in.seed + 1);
  });
  return t;
}

// Blocks laid in a running bond with mortar between (stone), or with no rows, poured concrete.
Texels stone(const GeneratorInput& in) {
  Texels t = blank(in);
  const Vec3 base = in.color(0, Vec3(0.45f, 0.44f, 0.42f));
  const Vec3 mortar = in.color(1, base * 0.6f);
  const int rows = std::clamp(static_cast<int>(in.number("rows", 0)), 0, 256);
  const int cols = count(in, "cols", 2);
  const float joint = in.number("mortar", 0.06f);
  const float amount = in.number("noise", 0.15f);
  each(t, [&](float u, float v, int x, int y) {
    const float n = tileFbm(u, v, 4, 5, in.seed);
    const float speck = hash(x, y, in.seed + 3) > 0.93f ? 0.85f : 1.0f;
    Vec3 c = base * (1.0f + amount * (n * 2.0f - 1.0f)) * speck;
    float h = 0.6f + 0.4f * n;
    if (rows > 0) {
      const float fy = v * static_cast<float>(rows);
      const int row = static_cast<int>(fy);
      const float fx = u * static_cast<float>(cols) + (row % 2 ? 0.5f : 0.0f);
      const float ex = fx - std::floor(fx), ey = fy - std::floor(fy);
      const float edge = std::min({ex, 1.0f - ex, ey, 1.0f - ey});
      const int block = wrap(static_cast<int>(std::floor(fx)), cols) + row * cols;
      c *= 0.9f + 0.2f * hash(block, row, in.seed + 5);
      if (edge < joint * 0.5f) {
        c = mortar * (0.9f + 0.2f * n);
        h = 0.1f;
      }
    }
    t.at(x, y) = c;
    t.heightAt(x, y) = h;
  });
  return t;
}

// A mirrored medallion on a half-drop lattice, figure on ground, the figure a little raised.
Texels damask(const GeneratorInput& in) {
  Texels t = blank(in);
  const Vec3 ground = in.color(0, Vec3(0.32f, 0.05f, 0.05f));
  const Vec3 figure = in.color(1, Vec3(0.2f, 0.03f, 0.04f));
  const int across = count(in, "repeats", 2);
  const int down = count(in, "rows", 2);
  each(t, [&](float u, float v, int x, int y) {
    float fx = u * static_cast<float>(across), fy = v * static_cast<float>(down);
    const int col = static_cast<int>(std::floor(fx));
    if (col % 2) fy += 0.5f;  // half-drop: every other column sits half a motif lower
    const float px = (fx - std::floor(fx)) * 2.0f - 1.0f, py = (fy - std::floor(fy)) * 2.0f - 1.0f;
    const float ax = std::abs(px);
    const float r = std::sqrt(ax * ax + py * py * 0.7f);
    const float th = std::atan2(py, ax);
    const bool petals = r < 0.62f + 0.16f * std::cos(5.0f * th) && r > 0.36f + 0.06f * std::cos(th);
    const bool heart = r < 0.17f;
    const bool stem = ax < 0.05f && std::abs(py) > 0.7f;
    const bool corner = ax + std::abs(py) > 1.72f;
    const bool on = petals || heart || stem || corner;
    const float n = tileFbm(u, v, 8, 3, in.seed);
    t.at(x, y) = (on ? figure : ground) * (0.94f + 0.12f * n);
    t.heightAt(x, y) = on ? 0.75f : 0.4f + 0.1f * n;
  });
  return t;
}

// Stripes across u: `count` pairs of the two colours, a pin line of the third between them.
Texels stripes(const GeneratorInput& in) {
  Texels t = blank(in);
  const Vec3 a = in.color(0, Vec3(0.35f, 0.3f, 0.22f));
  const Vec3 b = in.color(1, Vec3(0.28f, 0.24f, 0.18f));
  const Vec3 pin = in.color(2, b * 0.7f);
  const int pairs = count(in, "count", 4);
  const float duty = in.number("duty", 0.5f);
  const float pinWidth = in.number("pin", 0.03f);
  each(t, [&](float u, float v, int x, int y) {
    const float f = u * static_cast<float>(pairs);
    const float s = f - std::floor(f);
    Vec3 c = s < duty ? a : b;
    if (std::abs(s - duty) < pinWidth * 0.5f || s < pinWidth * 0.5f || s > 1.0f - pinWidth * 0.5f)
      c = pin;
    const float n = tileFbm(u, v, 8, 3, in.seed);
    t.at(x, y) = c * (0.95f + 0.1f * n);
    t.heightAt(x, y) = 0.5f + 0.1f * n;
  });
  return t;
}

// The figure of wood: rings drawn along v, warped by noise. Returns 0 (light) to 1 (dark).
float woodFigure(float u, float v, float rings, float warp, uint32_t seed) {
  const float t = u * rings + warp * (tileFbm(u, v, 3, 3, seed) * 2.0f - 1.0f) * rings * 0.25f;
  const float line = 0.5f + 0.5f * std::sin(kTau * t);
  return line * line * line;
}

// Boards running along v, `count` across, each in a tint of its own between the two colours,
// dark low joints between them and one end joint each at a place of its own.
Texels boards(const GeneratorInput& in) {
  Texels t = blank(in);
  const Vec3 light = in.color(0, Vec3(0.4f, 0.26f, 0.15f));
  const Vec3 dark = in.color(1, Vec3(0.26f, 0.16f, 0.09f));
  const int across = count(in, "count", 4);
  const float joint = in.number("joint", 0.06f);
  const float grain = in.number("grain", 0.35f);
  const float lengths = std::max(1.0f, in.number("length", 1.0f));
  each(t, [&](float u, float v, int x, int y) {
    const float f = u * static_cast<float>(across);
    const int board = std::min(static_cast<int>(f), across - 1);
    const float s = f - static_cast<float>(board);
    const float end = hash(board, 0, in.seed);
    float along = v * lengths + end;
    const int piece = static_cast<int>(std::floor(along));
    along -= std::floor(along);
    const float tint = hash(board, piece, in.seed + 1);
    Vec3 c = glm::mix(light, dark, 0.25f + 0.5f * tint);
    const float figure = woodFigure(s / static_cast<float>(across) + tint, v, 24.0f, 0.6f,
                                    in.seed + static_cast<uint32_t>(board));
    c *= 1.0f - grain * 0.5f * figure;
    float h = 0.7f + 0.1f * figure;
    // The end joint is as wide across v as the side joints are across u, in texels.
    const float endWidth = joint * static_cast<float>(t.width) / static_cast<float>(across) /
                           static_cast<float>(t.height) * lengths;
    if (s < joint * 0.5f || s > 1.0f - joint * 0.5f || along < endWidth * 0.5f ||
        along > 1.0f - endWidth * 0.5f) {
      c = dark * 0.35f;
      h = 0.0f;
    }
    t.at(x, y) = c;
    t.heightAt(x, y) = h;
  });
  return t;
}

// Square tiles, `count` each way, with grout between; each tile a touch lighter or darker.
Texels tiles(const GeneratorInput& in) {
  Texels t = blank(in);
  const Vec3 tile = in.color(0, Vec3(0.82f, 0.83f, 0.8f));
  const Vec3 grout = in.color(1, Vec3(0.5f, 0.5f, 0.47f));
  const int n = count(in, "count", 6);
  const float groutWidth = in.number("grout", 0.08f);
  const float jitter = in.number("jitter", 0.05f);
  each(t, [&](float u, float v, int x, int y) {
    const float fx = u * static_cast<float>(n), fy = v * static_cast<float>(n);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float ex = fx - static_cast<float>(ix), ey = fy - static_cast<float>(iy);
    const float edge = std::min({ex, 1.0f - ex, ey, 1.0f - ey});
    const float g = groutWidth * 0.5f;
    const float noise = tileFbm(u, v, n * 2, 2, in.seed);
    if (edge < g) {
      t.at(x, y) = grout * (0.9f + 0.2f * noise);
      t.heightAt(x, y) = 0.0f;
    } else {
      const float shade = 1.0f + jitter * (hash(ix, iy, in.seed) * 2.0f - 1.0f);
      t.at(x, y) = tile * shade * (0.97f + 0.06f * noise);
      // A small rounded edge: the tile rises out of the grout.
      t.heightAt(x, y) = 0.6f + 0.4f * std::min(1.0f, (edge - g) / std::max(g, 0.02f));
    }
  });
  return t;
}

// A carpet: a field with a small diamond pattern, and with `border` > 0 a border of that share
// of the width along both edges of u, with a line inside it. Mapped across a runner's width.
Texels carpet(const GeneratorInput& in) {
  Texels t = blank(in);
  const Vec3 field = in.color(0, Vec3(0.3f, 0.05f, 0.05f));
  const Vec3 pattern = in.color(1, field * 0.6f);
  const Vec3 border = in.color(2, Vec3(0.12f, 0.1f, 0.15f));
  const Vec3 line = in.color(3, Vec3(0.55f, 0.42f, 0.2f));
  const float edge = in.number("border", 0.0f);
  const int motifs = count(in, "motifs", 3);
  const float pile = in.number("pile", 0.1f);
  each(t, [&](float u, float v, int x, int y) {
    const float n = hash(x, y, in.seed) * 0.5f + tileFbm(u, v, 16, 2, in.seed + 1) * 0.5f;
    Vec3 c = field;
    const float inner = (u - edge) / std::max(1e-3f, 1.0f - 2.0f * edge);
    if (edge > 0.0f && (u < edge || u > 1.0f - edge)) {
      const float into = std::min(u, 1.0f - u) / edge;
      c = into > 0.55f && into < 0.75f ? line : border;
    } else {
      const float fx = inner * static_cast<float>(motifs);
      const float fy = v * static_cast<float>(motifs * 2);
      const float px = fx - std::floor(fx) - 0.5f, py = fy - std::floor(fy) - 0.5f;
      const float d = std::abs(px) + std::abs(py);
      if (d < 0.22f || (d > 0.4f && d < 0.46f)) c = pattern;
    }
    t.at(x, y) = c * (1.0f + pile * (n * 2.0f - 1.0f));
    t.heightAt(x, y) = n;
  });
  return t;
}

// Cloth: threads over and under each other, `threads` each way, each thread rounded.
Texels weave(const GeneratorInput& in) {
  Texels t = blank(in);
  const Vec3 warp = in.color(0, Vec3(0.35f, 0.08f, 0.1f));
  const Vec3 weft = in.color(1, warp * 0.8f);
  const int threads = count(in, "threads", 16);
  const float amount = in.number("noise", 0.08f);
  each(t, [&](float u, float v, int x, int y) {
    const float fx = u * static_cast<float>(threads), fy = v * static_cast<float>(threads);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const bool over = (ix + iy) % 2 == 0;
    const float across = over ? fx - static_cast<float>(ix) : fy - static_cast<float>(iy);
    const float round = std::sin(across * 3.14159265f);
    const float n = tileFbm(u, v, 6, 3, in.seed);
    t.at(x, y) = (over ? warp : weft) * (0.7f + 0.3f * round) * (1.0f + amount * (n * 2 - 1));
    t.heightAt(x, y) = round * 0.8f + (over ? 0.2f : 0.0f);
  });
  return t;
}

// Plain wood: the figure without boards.
Texels grain(const GeneratorInput& in) {
  Texels t = blank(in);
  const Vec3 light = in.color(0, Vec3(0.4f, 0.26f, 0.15f));
  const Vec3 dark = in.color(1, Vec3(0.22f, 0.13f, 0.08f));
  const float rings = in.number("rings", 6.0f);
  const float warpBy = in.number("warp", 0.5f);
  each(t, [&](float u, float v, int x, int y) {
    const float f = woodFigure(u, v, std::round(rings), warpBy, in.seed);
    const float n = tileFbm(u, v, 12, 2, in.seed + 2);
    t.at(x, y) = glm::mix(light, dark, f * 0.8f) * (0.95f + 0.1f * n);
    t.heightAt(x, y) = 0.5f + 0.2f * (1.0f - f);
  });
  return t;
}

// Cardboard: faint flutes along v and flecks of fibre; with `tape` > 0, a band of tape of that
// share of the width down the middle of u.
Texels cardboard(const GeneratorInput& in) {
  Texels t = blank(in);
  const Vec3 base = in.color(0, Vec3(0.55f, 0.4f, 0.22f));
  const Vec3 tapeColor = in.color(1, Vec3(0.75f, 0.66f, 0.45f));
  const int flutes = count(in, "flutes", 24);
  const float tape = in.number("tape", 0.0f);
  each(t, [&](float u, float v, int x, int y) {
    const float flute = 0.5f + 0.5f * std::sin(kTau * u * static_cast<float>(flutes));
    const float fleck = hash(x, y, in.seed) > 0.97f ? 0.85f : 1.0f;
    const float n = tileFbm(u, v, 5, 4, in.seed + 1);
    Vec3 c = base * (0.92f + 0.06f * flute + 0.1f * (n - 0.5f)) * fleck;
    float h = 0.4f + 0.2f * flute;
    if (std::abs(u - 0.5f) < tape * 0.5f) {
      c = tapeColor * (0.95f + 0.1f * n);
      h = 0.8f;
    }
    t.at(x, y) = c;
    t.heightAt(x, y) = h;
  });
  return t;
}

// A dark painting: a sky going to a horizon, hills, a house with one lit window, varnish gone
// brown at the edges. Spans the canvas once (it does not repeat).
Texels painting(const GeneratorInput& in) {
  Texels t = blank(in);
  const Vec3 skyTop = in.color(0, Vec3(0.05f, 0.06f, 0.08f));
  const Vec3 skyLow = in.color(1, Vec3(0.3f, 0.2f, 0.12f));
  const Vec3 land = in.color(2, Vec3(0.06f, 0.08f, 0.05f));
  const Vec3 lit = in.color(3, Vec3(0.8f, 0.6f, 0.3f));
  const float horizon = in.number("horizon", 0.6f);
  each(t, [&](float u, float v, int x, int y) {
    const float brush = tileFbm(u * 0.5f, v, 12, 3, in.seed);
    Vec3 c = glm::mix(skyTop, skyLow, std::clamp(v / horizon, 0.0f, 1.0f));
    const float hill = horizon + 0.08f * (tileFbm(u, 0.5f, 3, 3, in.seed + 1) - 0.5f) * 2.0f;
    if (v > hill) c = land * (0.8f + 0.4f * brush);
    // The house: a dark block with a roof, and its window.
    const float hx = std::abs(u - 0.62f), top = hill - 0.16f;
    if (hx < 0.09f && v > top && v < hill + 0.02f) c = land * 0.5f;
    if (v > top - 0.08f && v <= top && hx < 0.1f * (v - (top - 0.08f)) / 0.08f) c = land * 0.45f;
    if (std::abs(u - 0.6f) < 0.015f && std::abs(v - (top + 0.06f)) < 0.02f) c = lit;
    c *= 0.85f + 0.3f * brush;
    const float du = u - 0.5f, dv = v - 0.5f;
    const float vignette = std::clamp(1.0f - (du * du + dv * dv) * 2.2f, 0.2f, 1.0f);
    t.at(x, y) = c * vignette + Vec3(0.04f, 0.025f, 0.0f) * (1.0f - vignette);
    t.heightAt(x, y) = brush;
  });
  return t;
}

// Leaves: the nearest of jittered points on a seamless grid is the leaf a texel belongs to.
Texels leaves(const GeneratorInput& in) {
  Texels t = blank(in);
  const Vec3 dark = in.color(0, Vec3(0.05f, 0.14f, 0.05f));
  const Vec3 light = in.color(1, Vec3(0.14f, 0.3f, 0.1f));
  const int cells = count(in, "cells", 6);
  each(t, [&](float u, float v, int x, int y) {
    const float fx = u * static_cast<float>(cells), fy = v * static_cast<float>(cells);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float best = 9.0f, second = 9.0f;
    int leaf = 0;
    for (int j = -1; j <= 1; ++j)
      for (int i = -1; i <= 1; ++i) {
        const int cx = wrap(ix + i, cells), cy = wrap(iy + j, cells);
        const float px = static_cast<float>(ix + i) + hash(cx, cy, in.seed);
        const float py = static_cast<float>(iy + j) + hash(cx, cy, in.seed + 1);
        const float d = std::hypot(fx - px, fy - py);
        if (d < best) {
          second = best;
          best = d;
          leaf = cx + cy * cells;
        } else if (d < second) {
          second = d;
        }
      }
    const float gap = second - best;  // 0 on the line between two leaves
    const float shade = hash(leaf, 0, in.seed + 2);
    Vec3 c = glm::mix(dark, light, shade) * (0.7f + 0.3f * std::min(1.0f, gap * 4.0f));
    if (gap < 0.06f) c = dark * 0.4f;
    t.at(x, y) = c;
    t.heightAt(x, y) = std::min(1.0f, gap * 2.0f);
  });
  return t;
}

// Blotches of a second colour over a base, with `folds` > 0 darker creases: skin, rubber,
// blood, dirt, terracotta.
Texels mottle(const GeneratorInput& in) {
  Texels t = blank(in);
  const Vec3 base = in.color(0, Vec3(0.25f, 0.45f, 0.2f));
  const Vec3 second = in.color(1, base * 0.6f);
  const int cells = count(in, "cells", 4);
  const float amount = in.number("amount", 0.6f);
  const float folds = in.number("folds", 0.0f);
  each(t, [&](float u, float v, int x, int y) {
    const float n = tileFbm(u, v, cells, 4, in.seed);
    const float ridge = 1.0f - std::abs(tileFbm(u, v, cells * 2, 3, in.seed + 1) * 2.0f - 1.0f);
    Vec3 c =
        glm::mix(base, second, std::clamp((n - 0.5f) * 2.0f * amount + 0.5f * amount, 0.0f, 1.0f));
    c *= 1.0f - folds * std::pow(ridge, 6.0f);
    t.at(x, y) = c;
    t.heightAt(x, y) = 0.5f * n + 0.5f * (1.0f - std::pow(ridge, 6.0f));
  });
  return t;
}

// Night through a wet pane: dark sky and a lighter band of the lit street, rain running down it.
Texels rain(const GeneratorInput& in) {
  Texels t = blank(in);
  const Vec3 sky = in.color(0, Vec3(0.03f, 0.04f, 0.07f));
  const Vec3 low = in.color(1, Vec3(0.08f, 0.1f, 0.14f));
  const Vec3 streak = in.color(2, Vec3(0.25f, 0.3f, 0.38f));
  const int streaks = count(in, "streaks", 20);
  each(t, [&](float u, float v, int x, int y) {
    // Lighter across the middle of the tile and back: a straight ramp would step at the seam.
    Vec3 c = glm::mix(sky, low, 0.5f - 0.5f * std::cos(kTau * v));
    const float f = u * static_cast<float>(streaks);
    const int lane = static_cast<int>(f);
    const float s = f - static_cast<float>(lane);
    const float start = hash(lane, 0, in.seed), len = 0.2f + 0.5f * hash(lane, 1, in.seed);
    float along = v - start;
    along -= std::floor(along);
    if (std::abs(s - 0.5f) < 0.12f && along < len) c = glm::mix(c, streak, 1.0f - along / len);
    t.at(x, y) = c;
    t.heightAt(x, y) = 0.5f;
  });
  return t;
}

struct Named {
  const char* name;
  Generator make;
};
constexpr Named kGenerators[] = {
    {"plaster", plaster}, {"stone", stone},   {"damask", damask},       {"stripes", stripes},
    {"boards", boards},   {"tiles", tiles},   {"carpet", carpet},       {"weave", weave},
    {"grain", grain},     {"leaves", leaves}, {"cardboard", cardboard}, {"painting", painting},
    {"mottle", mottle},   {"rain", rain},
};

}  // namespace

float tileNoise(float u, float v, int cells, uint32_t seed) {
  cells = std::max(1, cells);
  const float fx = u * static_cast<float>(cells), fy = v * static_cast<float>(cells);
  const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
  const float tx = smooth(fx - static_cast<float>(ix)), ty = smooth(fy - static_cast<float>(iy));
  const uint32_t mixed = seedOf(seed);
  // Inside the tile (the usual case) the cell and the next need no division to wrap.
  const int x0 = ix >= 0 && ix < cells ? ix : wrap(ix, cells), x1 = x0 + 1 == cells ? 0 : x0 + 1;
  const int y0 = iy >= 0 && iy < cells ? iy : wrap(iy, cells), y1 = y0 + 1 == cells ? 0 : y0 + 1;
  auto corner = [&](int dx, int dy) { return hashMixed(dx ? x1 : x0, dy ? y1 : y0, mixed); };
  const float top = corner(0, 0) + (corner(1, 0) - corner(0, 0)) * tx;
  const float bottom = corner(0, 1) + (corner(1, 1) - corner(0, 1)) * tx;
  return top + (bottom - top) * ty;
}

float tileFbm(float u, float v, int cells, int octaves, uint32_t seed) {
  float sum = 0.0f, weight = 0.5f, total = 0.0f;
  for (int o = 0; o < octaves; ++o) {
    sum += weight * tileNoise(u, v, cells << o, seed + static_cast<uint32_t>(o) * 101u);
    total += weight;
    weight *= 0.5f;
  }
  return total > 0.0f ? sum / total : 0.5f;
}

void applyWear(Texels& t, const WearLayer& w) {
  const int cells = std::clamp(static_cast<int>(std::lround(w.scale)), 1, 64);
  const float amount = std::clamp(w.amount, 0.0f, 1.0f);
  each(t, [&](float u, float v, int x, int y) {
    Vec3& c = t.at(x, y);
    float share = 0.0f;
    if (w.kind == "stains") {
      const float n = tileFbm(u, v, cells, 4, w.seed);
      share = std::clamp((n - (1.0f - amount * 0.6f)) * 6.0f, 0.0f, 1.0f) * 0.75f;
    } else if (w.kind == "grime") {
      const float low = 1.0f - t.heightAt(x, y);
      share = amount * low * low * (0.6f + 0.4f * tileFbm(u, v, cells, 3, w.seed));
    } else if (w.kind == "path") {
      const float d = (u - 0.5f) / 0.22f;
      share = amount * std::exp(-d * d) * (0.7f + 0.3f * tileFbm(u, v, cells, 3, w.seed));
    }
    c = glm::mix(c, w.color, share);
  });
}

Generator findGenerator(std::string_view name) {
  for (const auto& g : kGenerators)
    if (name == g.name) return g.make;
  return nullptr;
}

std::vector<std::string> generatorNames() {
  std::vector<std::string> names;
  for (const auto& g : kGenerators) names.emplace_back(g.name);
  return names;
}

}  // namespace dh::frontend
