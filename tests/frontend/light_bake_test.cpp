// The light map, without GL: what it holds is what the scene shader would have lit at that
// point, a light or a mesh that changes leaves it, and what is expected to move never enters.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>

#include "engine/Builtins.h"
#include "frontend/render/LightBake.h"

namespace dh::frontend {
namespace {

using engine::Primitive;

LightItem point(Vec3 at, Vec3 color, float range) {
  LightItem l;
  l.position = at;
  l.color = color;
  l.range = range;
  return l;
}

LightItem spot(Vec3 at, Vec3 direction, float range) {
  LightItem l = point(at, {0.9f, 0.5f, 0.2f}, range);
  l.kind = 1;
  l.direction = glm::normalize(direction);
  l.cosOuter = std::cos(glm::radians(30.0f));
  l.cosInner = std::cos(glm::radians(24.0f));
  return l;
}

glm::mat4 placed(Vec3 at, Vec3 size, float turnDegrees = 0.0f) {
  return glm::scale(
      glm::rotate(glm::translate(glm::mat4(1.0f), at), glm::radians(turnDegrees), Vec3(0, 1, 0)),
      size);
}

// A small scene the tests change frame by frame: meshes and lights with ids that last.
struct Scene {
  struct Thing {
    int tag = 0;
    std::shared_ptr<Lifetime> life = std::make_shared<Lifetime>();
  };
  std::vector<std::unique_ptr<Thing>> things;
  std::vector<BakeMesh> meshes;
  std::vector<BakeLight> lights;
  LightBake bake;
  std::vector<int> entryOf;
  std::vector<char> lightBaked;

  const void* id() {
    things.push_back(std::make_unique<Thing>());
    return things.back().get();
  }
  std::weak_ptr<Lifetime> lifeOf(const void* id) {
    for (auto& t : things)
      if (t.get() == id) return t->life;
    return {};
  }
  size_t mesh(Primitive p, const glm::mat4& model, bool canMove = false) {
    const void* i = id();
    meshes.push_back({i, lifeOf(i), p, model, canMove});
    return meshes.size() - 1;
  }
  size_t light(const LightItem& l) {
    const void* i = id();
    lights.push_back({i, lifeOf(i), l});
    return lights.size() - 1;
  }
  void frame() { bake.sync(meshes, lights, entryOf, lightBaked); }

  // What the map holds at a point of mesh `m`'s face (axis × 2 + side) given in the mesh's
  // own -0.5..0.5 box, read the way the shader reads it.
  glm::vec4 read(size_t m, int face, Vec3 local) const {
    const int entry = entryOf[m];
    EXPECT_GE(entry, 0);
    if (entry < 0) return glm::vec4(-1);
    const int axis = face / 2;
    const Vec3 s = local + 0.5f;
    const glm::vec2 st(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const glm::vec4 rect = bake.faces(entry).rect[face];
    return bake.sample(glm::vec2(rect) + glm::vec2(rect.z, rect.w) * st);
  }
  Vec3 forward(size_t m, Vec3 local, Vec3 localNormal, const std::vector<LightItem>& lit) const {
    const glm::mat4& model = meshes[m].model;
    const Vec3 p(model * glm::vec4(local, 1));
    const Vec3 n = glm::normalize(glm::transpose(glm::inverse(glm::mat3(model))) * localNormal);
    Vec3 sum(0);
    for (const LightItem& l : lit) sum += lightAt(l, p, n);
    return sum;
  }
};

struct FaceCase {
  const char* name;
  Primitive primitive;
  int face;
  Vec3 normal;  // the face's, in the unit shape
  Vec3 local;   // a point on it
};

class BakedTexel : public ::testing::TestWithParam<FaceCase> {};

TEST_P(BakedTexel, holds_what_the_forward_formula_gives_at_that_point) {
  const FaceCase& c = GetParam();
  Scene s;
  // Turned and stretched, so the face's corners and axes must be followed exactly.
  const size_t m = s.mesh(c.primitive, placed({1, 0.5f, 2}, {4, 0.3f, 3}, 30));
  const LightItem lamp = point({1.5f, 2.2f, 2.5f}, {1, 0.8f, 0.5f}, 6);
  const LightItem under = point({0.5f, -1.2f, 1.5f}, {0.3f, 0.4f, 1}, 5);
  const LightItem cone = spot({0, 3, 2}, {0.2f, -1, 0.1f}, 8);
  const LightItem side = point({4.5f, 0.8f, 0.5f}, {0.6f, 1, 0.6f}, 5);
  const std::vector<LightItem> all{lamp, under, cone, side};
  for (const LightItem& l : all) s.light(l);
  s.frame();
  for (char baked : s.lightBaked) ASSERT_TRUE(baked);
  const Vec3 expected = s.forward(m, c.local, c.normal, all);
  const glm::vec4 got = s.read(m, c.face, c.local);
  // Between texel centres the map is bilinear; the falloff is smooth, so it reads the same.
  for (int k = 0; k < 3; ++k)
    EXPECT_NEAR(got[k], expected[k], 0.01f + 0.02f * expected[k]) << c.name << " channel " << k;
  EXPECT_GT(expected.r + expected.g + expected.b, 0.05f) << "the case must be lit at all";
  // A corner is a texel centre: there the map is the formula itself.
  const int axis = c.face / 2;
  Vec3 corner = c.local;
  corner[(axis + 1) % 3] = -0.5f;
  corner[(axis + 2) % 3] = -0.5f;
  const Vec3 exact = s.forward(m, corner, c.normal, all);
  const glm::vec4 atCorner = s.read(m, c.face, corner);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(atCorner[k], exact[k], 1e-5f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Faces, BakedTexel,
    ::testing::Values(FaceCase{"box top", Primitive::Box, 3, {0, 1, 0}, {0.13f, 0.5f, -0.21f}},
                      FaceCase{"box side", Primitive::Box, 1, {1, 0, 0}, {0.5f, 0.2f, 0.3f}},
                      FaceCase{"box bottom", Primitive::Box, 2, {0, -1, 0}, {0.3f, -0.5f, 0.1f}},
                      FaceCase{"plane, top", Primitive::Plane, 3, {0, 1, 0}, {0.1f, 0, 0.4f}},
                      FaceCase{
                          "plane, underside", Primitive::Plane, 2, {0, -1, 0}, {-0.2f, 0, 0.1f}},
                      FaceCase{"quad, back", Primitive::Quad, 5, {0, 0, 1}, {0.3f, -0.1f, 0}}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(BakedTexel, on_a_round_side_follows_the_angle_about_the_axis) {
  Scene s;
  const size_t pillar = s.mesh(Primitive::Cylinder, placed({1, 1.5f, -2}, {0.6f, 3, 0.6f}, 20));
  const LightItem lamp = point({2, 2.5f, -1}, {1, 0.8f, 0.5f}, 7);
  const LightItem other = point({-1, 0.5f, -3}, {0.4f, 0.5f, 1}, 6);
  s.light(lamp);
  s.light(other);
  s.frame();
  const int entry = s.entryOf[pillar];
  ASSERT_GE(entry, 0);
  const glm::vec4 rect = s.bake.faces(entry).rect[0];
  for (const float degrees : {-179.0f, -90.0f, 0.0f, 37.0f, 120.0f, 179.0f}) {
    const float a = glm::radians(degrees);
    const Vec3 local(0.5f * std::cos(a), 0.3f, 0.5f * std::sin(a));
    const glm::vec2 st(std::atan2(local.z, local.x) / 6.2831853f + 0.5f, local.y + 0.5f);
    const glm::vec4 got = s.bake.sample(glm::vec2(rect) + glm::vec2(rect.z, rect.w) * st);
    const Vec3 expected = s.forward(pillar, local, {std::cos(a), 0, std::sin(a)}, {lamp, other});
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(got[k], expected[k], 0.01f + 0.03f * expected[k]) << degrees << " degrees";
  }
}

struct LightChange {
  const char* name;
  void (*change)(Scene&, size_t light);
};

class ChangedLight : public ::testing::TestWithParam<LightChange> {};

TEST_P(ChangedLight, leaves_the_bake_and_the_faces_it_reached_are_baked_without_it) {
  Scene s;
  const size_t floor = s.mesh(Primitive::Box, placed({0, -0.1f, 0}, {10, 0.2f, 10}));
  const LightItem keep = point({-3, 2, 0}, {0.5f, 0.5f, 0.5f}, 8);
  s.light(keep);
  const size_t lamp = s.light(point({2, 2, 1}, {1, 0.7f, 0.4f}, 6));
  s.frame();
  const Vec3 on(0.2f, 0.5f, 0.1f);  // a point of the floor's top both lights reach
  const glm::vec4 before = s.read(floor, 3, on);
  GetParam().change(s, lamp);
  s.frame();
  EXPECT_EQ(s.bake.fullBakes(), 1) << "only the faces it reached are baked again";
  EXPECT_GT(s.bake.rebakes(), 0);
  if (lamp < s.lights.size()) {
    EXPECT_FALSE(s.lightBaked[lamp]) << "it is lit forward now";
  }
  EXPECT_TRUE(s.lightBaked[0]) << "the light that stayed is still baked";
  const Vec3 rest = s.forward(floor, on, {0, 1, 0}, {keep});
  const glm::vec4 after = s.read(floor, 3, on);
  EXPECT_LT(after.r, before.r - 0.05f);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(after[k], rest[k], 0.01f + 0.02f * rest[k]);
  // A light that changed stays out for good, even when it is back as it was.
  s.frame();
  if (lamp < s.lights.size()) {
    EXPECT_FALSE(s.lightBaked[lamp]);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangedLight,
    ::testing::Values(
        LightChange{"dimmed", [](Scene& s, size_t l) { s.lights[l].light.color *= 0.5f; }},
        LightChange{"moved", [](Scene& s, size_t l) { s.lights[l].light.position.x += 0.3f; }},
        LightChange{"switched_off",
                    [](Scene& s, size_t l) { s.lights.erase(s.lights.begin() + long(l)); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LightBakeMeshes, a_mesh_that_moves_or_goes_leaves_the_bake_and_its_shade_goes_with_it) {
  for (const bool goes : {false, true}) {
    Scene s;
    const size_t floor = s.mesh(Primitive::Box, placed({0, -0.1f, 0}, {6, 0.2f, 6}));
    const size_t crate = s.mesh(Primitive::Box, placed({0, 0.5f, 0}, {1, 1, 1}));
    s.light(point({0, 3, 2}, {1, 1, 1}, 8));
    s.frame();
    ASSERT_GE(s.entryOf[crate], 0);
    const Vec3 beside(0.6f / 6, 0.5f, 0);  // 10 cm from the crate's side
    const float shaded = s.read(floor, 3, beside).a;
    EXPECT_GT(shaded, 0.3f) << "the crate darkens the floor at its foot";
    EXPECT_NEAR(s.read(floor, 3, {0.45f, 0.5f, 0.45f}).a, 0.0f, 1e-6f) << "open floor";
    if (goes)
      s.meshes.erase(s.meshes.begin() + long(crate));
    else
      s.meshes[crate].model = placed({2, 0.5f, 2}, {1, 1, 1});  // carried away
    s.frame();
    if (!goes) {
      EXPECT_EQ(s.entryOf[crate], -1) << "lit forward from now on";
    }
    EXPECT_EQ(s.bake.fullBakes(), 1);
    EXPECT_NEAR(s.read(floor, 3, beside).a, 0.0f, 1e-6f) << "its shade is baked away";
    if (!goes) {
      s.meshes[crate].model = placed({0, 0.5f, 0}, {1, 1, 1});  // and back where it was
      s.frame();
      EXPECT_EQ(s.entryOf[crate], -1) << "once out, out for good";
    }
  }
}

TEST(LightBakeMeshes, what_is_expected_to_move_is_never_baked_nor_casts_shade) {
  Scene s;
  const size_t floor = s.mesh(Primitive::Box, placed({0, -0.1f, 0}, {6, 0.2f, 6}));
  const size_t leaf = s.mesh(Primitive::Box, placed({0, 1, 0}, {1, 2, 0.05f}), true);
  const size_t round = s.mesh(Primitive::Sphere, placed({2, 0.5f, 2}, {1, 1, 1}));
  s.frame();
  EXPECT_GE(s.entryOf[floor], 0);
  EXPECT_EQ(s.entryOf[leaf], -1);
  EXPECT_EQ(s.entryOf[round], -1) << "only flat faces are mapped";
  EXPECT_NEAR(s.read(floor, 3, {0, 0.5f, 0.05f}).a, 0.0f, 1e-6f) << "the door leaf casts none";
  // A still sphere is no mapped face, but it shades the floor it stands on.
  EXPECT_GT(s.read(floor, 3, {2.0f / 6, 0.5f, 2.0f / 6}).a, 0.3f);
}

TEST(LightBakeMeshes, a_new_scene_is_baked_afresh_and_a_newcomer_beside_a_baked_one_is_not) {
  Scene s;
  s.mesh(Primitive::Box, placed({0, -0.1f, 0}, {6, 0.2f, 6}));
  s.mesh(Primitive::Box, placed({3, 1, 0}, {0.2f, 2, 6}));
  s.light(point({0, 2, 0}, {1, 1, 1}, 6));
  s.frame();
  // A thing spawned beside the scene is lit forward.
  const size_t spawned = s.mesh(Primitive::Box, placed({1, 0.2f, 1}, {0.4f, 0.4f, 0.4f}));
  s.frame();
  EXPECT_EQ(s.entryOf[spawned], -1);
  EXPECT_EQ(s.bake.fullBakes(), 1);
  // Everything replaced at once (a scene load, the same addresses or not): baked anew.
  s.meshes.clear();
  s.lights.clear();
  s.things.clear();
  const size_t floor = s.mesh(Primitive::Box, placed({0, -0.1f, 0}, {6, 0.2f, 6}));
  s.mesh(Primitive::Box, placed({-3, 1, 0}, {0.2f, 2, 6}));
  s.light(point({0, 2, 0}, {1, 1, 1}, 6));
  s.frame();
  EXPECT_EQ(s.bake.fullBakes(), 2);
  EXPECT_GE(s.entryOf[floor], 0);
  EXPECT_TRUE(s.lightBaked[0]);
}

// Shadows: a lamp over a floor, one thing placed about it, and a point of the floor read. The
// lamp's share there is either what the forward formula gives or nothing.
struct ShadowCase {
  const char* name;
  Primitive primitive;
  Vec3 at, size;
  bool canMove;
  bool shadowed;
};

class BakedShadow : public ::testing::TestWithParam<ShadowCase> {};

TEST_P(BakedShadow, a_still_mesh_between_the_lamp_and_the_floor_blocks_its_light) {
  const ShadowCase& c = GetParam();
  Scene s;
  const size_t floor = s.mesh(Primitive::Box, placed({0, -0.1f, 0}, {12, 0.2f, 12}));
  s.mesh(c.primitive, placed(c.at, c.size), c.canMove);
  const LightItem lamp = point({-3, 2.5f, 0}, {1, 0.8f, 0.6f}, 10);
  s.light(lamp);
  s.frame();
  const Vec3 spot(3.0f / 12, 0.5f, 0);  // the floor at x = 3, across from the lamp
  const Vec3 full = s.forward(floor, spot, {0, 1, 0}, {lamp});
  const glm::vec4 got = s.read(floor, 3, spot);
  ASSERT_GT(full.r, 0.05f);
  if (c.shadowed)
    EXPECT_LT(got.r, full.r * 0.05f) << c.name;
  else
    EXPECT_NEAR(got.r, full.r, 0.01f + 0.02f * full.r) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Casters, BakedShadow,
    ::testing::Values(
        ShadowCase{"wall_between", Primitive::Box, {0, 1.5f, 0}, {0.2f, 3, 6}, false, true},
        ShadowCase{
            "pillar_between", Primitive::Cylinder, {0, 1.5f, 0}, {0.8f, 3, 0.8f}, false, true},
        ShadowCase{"ball_between", Primitive::Sphere, {1.5f, 0.8f, 0}, {1, 1, 1}, false, true},
        ShadowCase{"door_leaf_between", Primitive::Box, {0, 1.5f, 0}, {0.05f, 3, 6}, true, false},
        ShadowCase{"shade_round_the_bulb",
                   Primitive::Sphere,
                   {-3, 2.5f, 0},
                   {0.4f, 0.4f, 0.4f},
                   false,
                   false},
        ShadowCase{"fitting_by_the_bulb",
                   Primitive::Box,
                   {-2.4f, 2.2f, 0},
                   {0.5f, 0.5f, 0.5f},
                   false,
                   false},
        ShadowCase{
            "wall_behind_the_lamp", Primitive::Box, {-5, 1.5f, 0}, {0.2f, 3, 6}, false, false},
        ShadowCase{
            "rug_the_light_falls_on", Primitive::Plane, {3, 0.005f, 0}, {2, 1, 2}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BakedShadow, fades_across_its_edge_and_is_baked_away_when_its_caster_goes) {
  Scene s;
  const size_t floor = s.mesh(Primitive::Box, placed({0, -0.1f, 0}, {12, 0.2f, 12}));
  // A low wall whose shadow's edge runs across the floor beyond it, about x = 1.1.
  const size_t wall = s.mesh(Primitive::Box, placed({0, 0.3f, 0}, {0.2f, 0.6f, 6}));
  const LightItem lamp = point({-3, 2.4f, 0}, {1, 1, 1}, 12);
  s.light(lamp);
  s.frame();
  auto share = [&](float x) {
    const Vec3 spot(x / 12, 0.5f, 0);
    return s.read(floor, 3, spot).r / s.forward(floor, spot, {0, 1, 0}, {lamp}).r;
  };
  EXPECT_LT(share(0.5f), 0.05f) << "deep in the shadow";
  EXPECT_GT(share(2.5f), 0.95f) << "well past it";
  // Not a step: somewhere on the way out it is part lit.
  bool between = false;
  for (float x = 0.7f; x < 1.6f; x += 0.05f)
    between = between || (share(x) > 0.2f && share(x) < 0.8f);
  EXPECT_TRUE(between) << "the edge is softened";
  s.meshes.erase(s.meshes.begin() + long(wall));
  s.frame();
  EXPECT_EQ(s.bake.fullBakes(), 1);
  EXPECT_GT(share(0.5f), 0.95f) << "the floor behind it is lit again";
}

TEST(BakedShadow, of_a_caster_that_goes_is_baked_away_however_far_it_fell) {
  Scene s;
  // A floor tile 2 m beyond a tall screen: out of the screen's occlusion, inside its shadow.
  const size_t tile = s.mesh(Primitive::Box, placed({4, -0.1f, 0}, {4, 0.2f, 4}));
  const size_t screen = s.mesh(Primitive::Box, placed({0, 1, 0}, {0.2f, 2, 4}));
  const LightItem lamp = point({-3, 2.4f, 0}, {1, 1, 1}, 12);
  s.light(lamp);
  s.frame();
  const Vec3 spot(0, 0.5f, 0);
  const float full = s.forward(tile, spot, {0, 1, 0}, {lamp}).r;
  EXPECT_LT(s.read(tile, 3, spot).r, full * 0.05f);
  s.meshes.erase(s.meshes.begin() + long(screen));
  s.frame();
  EXPECT_NEAR(s.read(tile, 3, spot).r, full, 0.01f + 0.02f * full);
}

// A shape of the mesh kit comes as the box around it: it holds no texels (it is lit forward),
// it casts its shadow, and a lamp behind a wall is blocked from it.
TEST(BakedShadow, a_kit_shape_casts_as_its_box_and_is_kept_from_lamps_it_cannot_see) {
  Scene s;
  const size_t floor = s.mesh(Primitive::Box, placed({0, -0.1f, 0}, {12, 0.2f, 12}));
  const size_t desk = s.mesh(Primitive::Box, placed({0, 0.5f, 0}, {0.8f, 1, 3}));
  s.meshes[desk].faceless = true;
  s.mesh(Primitive::Box, placed({-4, 1.5f, 0}, {0.2f, 3, 12}));  // a wall
  const size_t chair = s.mesh(Primitive::Box, placed({-5, 0.4f, 0}, {0.5f, 0.8f, 0.5f}));
  s.meshes[chair].faceless = true;
  const LightItem lamp = point({-2, 2.4f, 0}, {1, 1, 1}, 12);
  const size_t l = s.light(lamp);
  s.frame();
  EXPECT_EQ(s.entryOf[desk], -1) << "lit forward";
  const Vec3 behind(1.2f / 12, 0.5f, 0);  // the floor in the desk's shadow
  EXPECT_LT(s.read(floor, 3, behind).r, 0.05f * s.forward(floor, behind, {0, 1, 0}, {lamp}).r);
  EXPECT_TRUE(s.bake.blockedFrom(s.meshes[chair].id, s.lights[l].id, lamp)) << "beyond the wall";
  EXPECT_FALSE(s.bake.blockedFrom(s.meshes[desk].id, s.lights[l].id, lamp)) << "in the lamp's room";
}

TEST(BakedShadow, a_tall_kit_block_whose_middle_is_hidden_is_lit_by_its_top) {
  Scene s;
  // Two steps of a stair, the lower one before the higher: the higher one's middle is behind
  // the lower one as the lamp above the stair sees it, its top is not.
  const size_t lower = s.mesh(Primitive::Box, placed({0, 1.75f, -0.7f}, {2, 3.5f, 1}));
  const size_t higher = s.mesh(Primitive::Box, placed({0, 2, 0.5f}, {2, 4, 1}));
  s.meshes[lower].faceless = s.meshes[higher].faceless = true;
  const LightItem lamp = point({0, 6, -4}, {1, 1, 1}, 12);
  const size_t l = s.light(lamp);
  s.frame();
  EXPECT_FALSE(s.bake.blockedFrom(s.meshes[higher].id, s.lights[l].id, lamp));
}

// A night loaded again reads its light map back from the disk cache: the same meshes and lamps
// (new objects, at other addresses) find it, what moves is no part of it, and a changed lamp or
// a damaged file makes the bake afresh.
TEST(LightBakeCache, a_scene_baked_before_reads_its_light_map_back) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("dh-bake-cache-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  auto bake = [&](Scene& s, Vec3 lamp, Vec3 mover) {
    s.bake.setDiskCache(DiskCache(dir.string()));
    s.bake.setCacheSlot("Lobby");
    s.mesh(Primitive::Box, placed({0, -0.5f, 0}, {6, 1, 6}));
    s.mesh(Primitive::Box, placed({1, 0.5f, 0}, {1, 1, 1}));
    s.mesh(Primitive::Box, placed(mover, {0.3f, 2, 0.3f}), true);
    s.light(point({0, 2.5f, 0}, lamp, 8));
    s.frame();
    return s.bake.lastFromDisk();
  };
  const Vec3 warm(1.0f, 0.9f, 0.8f), here(-1, 1, 0);
  Scene first, again, moved, changed;
  EXPECT_FALSE(bake(first, warm, here));
  EXPECT_TRUE(bake(again, warm, here));
  EXPECT_EQ(again.bake.texels(), first.bake.texels());
  EXPECT_TRUE(bake(moved, warm, {-2, 1, 1}));
  EXPECT_FALSE(bake(changed, {0.2f, 0.2f, 1.0f}, here));
  EXPECT_NE(changed.bake.texels(), first.bake.texels());
  // The slot now holds the blue lamp's map: the warm one is made afresh, the file cut short.
  for (const auto& e : std::filesystem::directory_iterator(dir))
    std::filesystem::resize_file(e.path(), std::filesystem::file_size(e.path()) - 16);
  Scene cut;
  EXPECT_FALSE(bake(cut, warm, here));
  EXPECT_EQ(cut.bake.texels(), first.bake.texels());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace dh::frontend
