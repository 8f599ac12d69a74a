// The surface generators: small, named, seeded, pure functions from their parameters to a tile
// of texels. Each tile repeats seamlessly both ways (what leaves the right edge comes back on the
// left), so a wall papered with it shows no seam. Colours are display values (what the screen
// shows for a fully lit surface); the height is the surface's relief, 0 deepest to 1 highest,
// from which the renderer makes the detail map a grazing lamp shows.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/Math.h"

namespace dh::frontend {

struct Texels {
  int width = 0, height = 0;
  std::vector<Vec3> color;    // row by row, u across, v down the rows
  std::vector<float> relief;  // 0..1, the same layout
  Vec3& at(int x, int y) { return color[static_cast<size_t>(y * width + x)]; }
  float& heightAt(int x, int y) { return relief[static_cast<size_t>(y * width + x)]; }
};

// What a generator is given: the tile's size in texels, a seed, its colours in the order it
// names them, and its numbers by name (a missing one takes the generator's default).
struct GeneratorInput {
  int width = 64, height = 64;
  uint32_t seed = 1;
  std::vector<Vec3> colors;
  std::map<std::string, float, std::less<>> numbers;
  Vec3 color(size_t i, Vec3 fallback) const { return i < colors.size() ? colors[i] : fallback; }
  float number(std::string_view name, float fallback) const {
    auto it = numbers.find(name);
    return it == numbers.end() ? fallback : it->second;
  }
};

using Generator = Texels (*)(const GeneratorInput&);

// The generator of that name, or null.
Generator findGenerator(std::string_view name);
// Every generator's name, for error messages.
std::vector<std::string> generatorNames();

// Wear laid over a finished tile where the story puts it: stains (blotches of a colour), grime
// (dirt settled in the low parts: grout, joints), a worn path down the middle of the u axis.
struct WearLayer {
  std::string kind;  // "stains", "grime" or "path"
  Vec3 color{0.1f, 0.08f, 0.05f};
  float amount = 0.3f;
  float scale = 4.0f;  // blotches across the tile (stains)
  uint32_t seed = 7;
};
void applyWear(Texels& t, const WearLayer& layer);

// Seamless value noise with `cells` cells across a unit tile, 0..1, at (u, v) in 0..1.
float tileNoise(float u, float v, int cells, uint32_t seed);
// Octaves of it, each twice as fine and half as strong, 0..1.
float tileFbm(float u, float v, int cells, int octaves, uint32_t seed);

}  // namespace dh::frontend
