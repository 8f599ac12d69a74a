// The renderer's view of the world, without GL: the unit shapes, the camera turned into GL's
// conventions, and the lights kept when there are too many.
#include <gtest/gtest.h>

#include "engine/Builtins.h"
#include "frontend/render/Meshes.h"
#include "frontend/render/SceneView.h"
#include "support/TestSupport.h"

namespace dh::frontend {
namespace {

using engine::Primitive;

struct ShapeCase {
  Primitive primitive;
  Vec3 extent;  // full size along x, y, z
};

class UnitShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(UnitShapes, have_unit_size_outward_normals_and_winding_that_agrees) {
  const MeshData m = makeMesh(GetParam().primitive);
  ASSERT_GT(m.indices.size(), 0u);
  Vec3 lo(1e9f), hi(-1e9f);
  auto pos = [&](uint32_t i) {
    return Vec3(m.vertices[i * 6], m.vertices[i * 6 + 1], m.vertices[i * 6 + 2]);
  };
  auto nor = [&](uint32_t i) {
    return Vec3(m.vertices[i * 6 + 3], m.vertices[i * 6 + 4], m.vertices[i * 6 + 5]);
  };
  for (uint32_t i = 0; i < m.vertexCount(); ++i) {
    lo = glm::min(lo, pos(i));
    hi = glm::max(hi, pos(i));
    EXPECT_NEAR(glm::length(nor(i)), 1.0f, 1e-4f);
  }
  for (int k = 0; k < 3; ++k)
    EXPECT_NEAR(hi[k] - lo[k], GetParam().extent[k], 1e-4f) << "axis " << k;
  EXPECT_NEAR(glm::length(hi + lo), 0.0f, 1e-4f) << "centred";
  // Culling keeps front faces: each triangle must wind counter-clockwise about its normals.
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    const uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
    const Vec3 face = glm::cross(pos(b) - pos(a), pos(c) - pos(a));
    EXPECT_GT(glm::dot(face, nor(a) + nor(b) + nor(c)), 0.0f) << "triangle " << t / 3;
  }
}

INSTANTIATE_TEST_SUITE_P(Primitives, UnitShapes,
                         ::testing::Values(ShapeCase{Primitive::Box, {1, 1, 1}},
                                           ShapeCase{Primitive::Plane, {1, 0, 1}},
                                           ShapeCase{Primitive::Quad, {1, 1, 0}},
                                           ShapeCase{Primitive::Sphere, {1, 1, 1}},
                                           ShapeCase{Primitive::Cylinder, {1, 1, 1}},
                                           ShapeCase{Primitive::Capsule, {1, 2, 1}}));

TEST(GlView, what_is_ahead_is_down_minus_z_and_right_stays_right) {
  const glm::mat4 v = glView({0, 1, 0}, Quat(1, 0, 0, 0));
  const glm::vec4 ahead = v * glm::vec4(0, 1, 5, 1);
  EXPECT_NEAR(ahead.z, -5.0f, 1e-5f);
  const glm::vec4 right = v * glm::vec4(2, 1, 5, 1);
  EXPECT_GT(right.x, 0.0f);
  const glm::vec4 up = v * glm::vec4(0, 3, 5, 1);
  EXPECT_GT(up.y, 0.0f);
}

TEST(GlView, turning_right_brings_what_was_on_the_right_ahead) {
  const glm::mat4 v = glView({0, 0, 0}, axisAngle({0, 1, 0}, 90));
  const glm::vec4 east = v * glm::vec4(5, 0, 0, 1);
  EXPECT_NEAR(east.z, -5.0f, 1e-4f);
  EXPECT_NEAR(east.x, 0.0f, 1e-4f);
}

TEST(SceneViewBuild, keeps_the_lights_that_matter_to_the_eye) {
  test::TestGame tg;
  auto& cam = *tg.object("Camera").addComponent(std::make_unique<engine::Camera>());
  (void)cam;
  auto light = [&](const std::string& name, Vec3 at, engine::LightKind kind) {
    auto* l = tg.object(name, nullptr, at).addComponent(std::make_unique<engine::Light>());
    l->kind = kind;
    l->range = 5;
  };
  light("Far", {0, 0, 80}, engine::LightKind::Point);
  light("Near", {0, 0, 2}, engine::LightKind::Point);
  light("Moon", {0, 50, 0}, engine::LightKind::Directional);
  light("Middle", {0, 0, 12}, engine::LightKind::Spot);
  const SceneView v = buildSceneView(tg.world(), 16.0f / 9, 1.0f, 2);
  ASSERT_TRUE(v.hasCamera);
  ASSERT_EQ(v.lights.size(), 2u);
  EXPECT_EQ(v.lights[0].kind, 2) << "a directional light reaches everywhere";
  EXPECT_FLOAT_EQ(v.lights[1].position.z, 2.0f);
}

TEST(SceneViewBuild, see_through_meshes_are_drawn_far_to_near_and_hidden_ones_not_at_all) {
  test::TestGame tg;
  tg.object("Camera").addComponent(std::make_unique<engine::Camera>());
  auto mesh = [&](const std::string& name, float z, float alpha) {
    engine::Object& o = tg.object(name, nullptr, {0, 0, z});
    o.addComponent(std::make_unique<engine::MeshRenderer>())->color.a = alpha;
    return &o;
  };
  mesh("Wall", 3, 1);
  mesh("NearGlass", 2, 0.5f);
  mesh("FarGlass", 9, 0.5f);
  mesh("Invisible", 4, 0);
  mesh("Off", 5, 1)->setActive(false);
  const SceneView v = buildSceneView(tg.world(), 1.0f, 1.0f, 16);
  EXPECT_EQ(v.opaque.size(), 1u);
  ASSERT_EQ(v.transparent.size(), 2u);
  EXPECT_FLOAT_EQ(v.transparent[0].model[3].z, 9.0f);
  EXPECT_FLOAT_EQ(v.transparent[1].model[3].z, 2.0f);
}

}  // namespace
}  // namespace dh::frontend
