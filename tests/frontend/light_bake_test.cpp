// The light map, without GL: what it holds is what the scene shader would have lit at that
// point, a light or a mesh that changes leaves it, and what is expected to move never enters.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <memory>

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

}  // namespace
}  // namespace dh::frontend
