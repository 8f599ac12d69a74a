// The surface generators, each on a property of its output a player would see go wrong: tiles
// repeat at their pitch with grout of their width, boards and stripes at theirs, a runner's
// border is as wide as asked, every repeating tile meets itself without a seam, and the same
// seed always makes the same surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "frontend/render/materials/Generators.h"
#include "frontend/render/materials/MaterialLibrary.h"

namespace dh::frontend {
namespace {

Texels make(const std::string& generator, int size, std::map<std::string, float, std::less<>> n,
            std::vector<Vec3> colors = {}, uint32_t seed = 1) {
  GeneratorInput in;
  in.width = in.height = size;
  in.seed = seed;
  in.numbers = std::move(n);
  in.colors = std::move(colors);
  const Generator g = findGenerator(generator);
  EXPECT_NE(g, nullptr) << generator;
  return g ? g(in) : Texels{};
}

float brightness(Vec3 c) { return c.r + c.g + c.b; }

// The runs of texels along row `y` whose relief is below `low` (grout, joints): their starts
// and lengths, a run that wraps round the edge counted once.
struct Runs {
  std::vector<int> starts, lengths;
};
Runs lowRuns(Texels& t, int y, float low) {
  Runs r;
  const int w = t.width;
  int first = 0;
  while (first < w && t.heightAt(first, y) < low) ++first;  // start outside a run
  for (int i = 0; i < w; ++i) {
    const int x = (first + i) % w;
    const bool in = t.heightAt(x, y) < low;
    const bool before = t.heightAt((x + w - 1) % w, y) < low;
    if (in && !before) {
      r.starts.push_back(x);
      r.lengths.push_back(0);
    }
    if (in) ++r.lengths.back();
  }
  return r;
}

TEST(Tiles, repeat_at_their_pitch_with_grout_of_their_width) {
  // 8 tiles across 256 texels: a 32-texel pitch, grout a tenth of it.
  Texels t = make("tiles", 256, {{"count", 8}, {"grout", 0.1f}});
  const Runs r = lowRuns(t, 16 + 5, 0.05f);  // a row through the tiles, clear of the grout rows
  ASSERT_EQ(r.starts.size(), 8u);
  for (size_t i = 0; i < r.starts.size(); ++i) {
    EXPECT_NEAR(r.lengths[i], 3.2, 1.0) << i;
    const int gap = (r.starts[(i + 1) % 8] - r.starts[i] + 256) % 256;
    EXPECT_EQ(gap, 32) << i;
  }
}

TEST(Boards, have_a_joint_between_each_pair_across_and_an_end_joint_along_each) {
  Texels t = make("boards", 256, {{"count", 4}, {"joint", 0.08f}});
  const Runs r = lowRuns(t, 7, 0.05f);
  // A row may cross an end joint as well; the side joints are the narrow runs 64 apart.
  std::vector<int> sides;
  for (size_t i = 0; i < r.starts.size(); ++i)
    if (r.lengths[i] <= 8) sides.push_back(r.starts[i]);
  ASSERT_EQ(sides.size(), 4u);
  for (size_t i = 0; i < sides.size(); ++i)
    EXPECT_EQ((sides[(i + 1) % 4] - sides[i] + 256) % 256, 64);
  // Down the middle of each board there is exactly one end joint in the tile.
  for (int board = 0; board < 4; ++board) {
    const int x = board * 64 + 32;
    int ends = 0;
    for (int y = 0; y < 256; ++y)
      if (t.heightAt(x, y) < 0.05f && t.heightAt(x, (y + 255) % 256) >= 0.05f) ++ends;
    EXPECT_EQ(ends, 1) << "board " << board;
  }
}

TEST(Stripes, repeat_at_their_period) {
  const Vec3 a(0.8f, 0.2f, 0.2f), b(0.2f, 0.2f, 0.8f);
  Texels t = make("stripes", 240, {{"count", 5}, {"duty", 0.5f}, {"pin", 0.0f}}, {a, b});
  // Where the stripe colour changes from b to a along a row: once a period.
  std::vector<int> edges;
  for (int x = 0; x < 240; ++x) {
    const Vec3 c = t.at(x, 3), before = t.at((x + 239) % 240, 3);
    if (c.r > c.b && before.r < before.b) edges.push_back(x);
  }
  ASSERT_EQ(edges.size(), 5u);
  for (size_t i = 0; i + 1 < edges.size(); ++i) EXPECT_EQ(edges[i + 1] - edges[i], 48);
}

TEST(Carpet, border_is_the_share_of_the_width_asked_on_both_edges) {
  const Vec3 field(0.4f, 0.05f, 0.05f), pattern(0.35f, 0.05f, 0.05f), border(0.05f, 0.05f, 0.4f);
  Texels t =
      make("carpet", 200, {{"border", 0.15f}, {"pile", 0.0f}}, {field, pattern, border, border});
  int left = 0, right = 0;
  while (left < 200 && t.at(left, 10).b > t.at(left, 10).r) ++left;
  while (right < 200 && t.at(199 - right, 10).b > t.at(199 - right, 10).r) ++right;
  EXPECT_EQ(left, 30);
  EXPECT_EQ(right, 30);
}

TEST(Weave, threads_alternate_over_and_under_at_their_pitch) {
  const Vec3 warp(0.8f, 0.1f, 0.1f), weft(0.1f, 0.1f, 0.8f);
  Texels t = make("weave", 128, {{"threads", 16}, {"noise", 0.0f}}, {warp, weft});
  // Along a row the colour changes thread by thread: 16 changes each way, 8 texels apart.
  int changes = 0;
  for (int x = 0; x < 128; ++x) {
    const bool red = t.at(x, 4).r > t.at(x, 4).b;
    const bool before = t.at((x + 127) % 128, 4).r > t.at((x + 127) % 128, 4).b;
    if (red != before) ++changes;
  }
  EXPECT_EQ(changes, 16);
}

// Every generator whose tile repeats, at a size that is not a power of two.
class Repeating : public ::testing::TestWithParam<const char*> {};

TEST_P(Repeating, meets_itself_across_both_edges_without_a_seam) {
  Texels t = make(GetParam(), 96, {});
  // The step from the last column to the first (and row) is no bigger than the biggest step
  // between two neighbouring columns (rows) inside the tile: stripes and joints have sharp
  // edges of their own, but a seam is a step where the pattern does not go on.
  auto step = [&](int x0, int y0, int x1, int y1) {
    return std::abs(brightness(t.at(x0, y0)) - brightness(t.at(x1, y1)));
  };
  double seamU = 0, seamV = 0, mostU = 0, mostV = 0;
  for (int i = 0; i < 96; ++i) {
    seamU += step(95, i, 0, i) / 96;
    seamV += step(i, 95, i, 0) / 96;
  }
  for (int j = 0; j + 1 < 96; ++j) {
    double u = 0, v = 0;
    for (int i = 0; i < 96; ++i) {
      u += step(j, i, j + 1, i) / 96;
      v += step(i, j, i, j + 1) / 96;
    }
    mostU = std::max(mostU, u);
    mostV = std::max(mostV, v);
  }
  EXPECT_LE(seamU, mostU * 1.25 + 1e-3) << "across u";
  EXPECT_LE(seamV, mostV * 1.25 + 1e-3) << "across v";
}

TEST_P(Repeating, is_the_same_for_a_seed_and_changes_with_it) {
  const Texels a = make(GetParam(), 32, {}, {}, 5), b = make(GetParam(), 32, {}, {}, 5);
  const Texels c = make(GetParam(), 32, {}, {}, 6);
  EXPECT_EQ(a.color, b.color);
  EXPECT_EQ(a.relief, b.relief);
  EXPECT_NE(a.color, c.color);
}

INSTANTIATE_TEST_SUITE_P(Generators, Repeating,
                         ::testing::Values("plaster", "stone", "damask", "stripes", "boards",
                                           "tiles", "carpet", "weave", "grain", "leaves",
                                           "cardboard", "mottle", "rain"),
                         [](const auto& i) { return std::string(i.param); });

TEST(Wear, grime_darkens_the_grout_and_leaves_the_tiles) {
  Texels t = make("tiles", 64, {{"count", 4}, {"grout", 0.12f}, {"jitter", 0.0f}});
  const Texels clean = t;
  applyWear(t, {"grime", Vec3(0.0f), 1.0f, 4.0f, 3});
  // (0, 0) lies in the grout, the middle of a tile at (8, 8).
  EXPECT_LT(brightness(t.at(0, 0)), brightness(clean.color[0]) * 0.7f);
  EXPECT_NEAR(brightness(t.at(8, 8)), brightness(clean.color[8 * 64 + 8]), 1e-4f);
}

TEST(TextureSize, keeps_the_density_even_to_the_nearest_power_of_two) {
  struct Case {
    Vec2 metres;
    int width, height;
  };
  for (const Case c :
       {Case{{1, 1}, 128, 128}, Case{{2, 0.5f}, 256, 64}, Case{{0.8f, 1.3f}, 128, 128},
        Case{{1.2f, 3}, 128, 512}, Case{{0.01f, 100}, 8, 512}}) {
    MaterialDef m;
    m.size = c.metres;
    int w = 0, h = 0;
    textureSize(m, 128, w, h);
    EXPECT_EQ(w, c.width) << c.metres.x;
    EXPECT_EQ(h, c.height) << c.metres.y;
  }
}

// The display value a stored albedo byte gives back in the shader (the root of its linear light).
float displayOf(uint8_t stored) {
  const float s = static_cast<float>(stored) / 255.0f;
  const float linear = s <= 0.04045f ? s / 12.92f : std::pow((s + 0.055f) / 1.055f, 2.4f);
  return std::sqrt(linear);
}

TEST(MaterialImage, darkens_the_hollows_of_its_relief_in_the_colour_by_its_strength) {
  // The grout is the tiles' hollow (height 0), a tile's middle their top (height 1). A lamp
  // sees the hollows at any distance, so the colour carries them; the strength caps at 1.
  MaterialDef m;
  m.generator = "tiles";
  m.input.numbers = {{"count", 8}, {"grout", 0.1f}};
  m.input.colors = {Vec3(0.8f, 0.7f, 0.6f), Vec3(0.5f, 0.5f, 0.5f)};
  const MaterialImage flat = makeImage(m, 64);
  const Texels t = makeTexels(m, 64);
  struct Case {
    float relief, groutShare;
  };
  for (const Case c : {Case{0.5f, 1.0f - 0.3f * 0.45f}, Case{1.0f, 1.0f - 0.6f * 0.45f},
                       Case{3.0f, 1.0f - 0.6f * 0.45f}}) {
    m.relief = c.relief;
    const MaterialImage image = makeImage(m, 64);
    for (const int x : {0, 4}) {  // (0, 0) in the grout, (4, 4) a tile's middle
      const size_t i = static_cast<size_t>(x * 64 + x) * 4;
      const float h = t.relief[static_cast<size_t>(x * 64 + x)];
      const float want = 1.0f - (1.0f - c.groutShare) * (1.0f - h);
      EXPECT_NEAR(displayOf(image.albedo[i]) / displayOf(flat.albedo[i]), want, 0.03f)
          << "relief " << c.relief << " at " << x << " height " << h;
    }
  }
}

TEST(ShippedMaterials, each_textured_one_makes_its_tile_and_detail_map) {
  MaterialLibrary library;
  std::string error;
  ASSERT_TRUE(library.load(std::string(DH_DATA_DIR) + "/materials.json", &error)) << error;
  for (const auto& [name, m] : library.all()) {
    if (!m.textured()) continue;
    const MaterialImage image = makeImage(m, library.texelsPerMetre());
    ASSERT_GT(image.width, 0) << name;
    EXPECT_EQ(image.albedo.size(), static_cast<size_t>(image.width * image.height * 4)) << name;
    EXPECT_EQ(image.detail.size(), image.albedo.size()) << name;
  }
}

}  // namespace
}  // namespace dh::frontend
