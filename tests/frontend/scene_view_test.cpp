// The renderer's view of the world, without GL: the unit shapes, the camera turned into GL's
// conventions, the lights kept when there are too many and the ones each mesh gets, what the
// view leaves out, and rain as one item.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Builtins.h"
#include "frontend/render/LightBake.h"
#include "frontend/render/MeshKit.h"
#include "frontend/render/Meshes.h"
#include "frontend/render/Renderer.h"
#include "frontend/render/SceneView.h"
#include "support/CaseName.h"
#include "support/TestSupport.h"

namespace dh::frontend {
namespace {

using engine::Primitive;

struct ShapeCase {
  Primitive primitive;
  Vec3 extent;  // full size along x, y, z
};

class UnitShapes : public ::testing::TestWithParam<ShapeCase> {};
// Indexed by the enum's value when the cases are named, so the order must follow Primitive. A case
// whose value lies past the last name would read outside the array.
constexpr const char* kPrimitiveNames[] = {"box", "plane", "sphere", "cylinder", "capsule", "quad"};

TEST_P(UnitShapes, have_unit_size_outward_normals_and_winding_that_agrees) {
  const MeshData m = makeMesh(GetParam().primitive);
  ASSERT_GT(m.indices.size(), 0u);
  // Starts inside out, so the first vertex replaces both corners.
  Vec3 lo(1e9f), hi(-1e9f);
  // A vertex is six floats, position then normal: vertex 2 has its position at 12 to 14 and its
  // normal at 15 to 17.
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
  // Opposite corners cancel only when the box around the shape is centred on the origin along all
  // three axes.
  EXPECT_NEAR(glm::length(hi + lo), 0.0f, 1e-4f) << "centred";
  // Culling keeps front faces: each triangle must wind counter-clockwise about its normals.
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    const uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
    // The cross product points to the side from which a, b, c run counter-clockwise. It is
    // compared with the sum of the three normals because on a curved shape they differ from corner
    // to corner. A triangle without area gives zero and fails too.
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
                                           ShapeCase{Primitive::Capsule, {1, 2, 1}}),
                         [](const auto& i) {
                           return std::string(kPrimitiveNames[static_cast<int>(i.param.primitive)]);
                         });

// The world has +x right, +y up and +z ahead, while GL looks down -z. A rotation alone would bring
// ahead to -z but swap left and right, so the view has to mirror an axis. From the eye at height
// 1, the point 5 ahead lands at z = -5.
TEST(GlView, what_is_ahead_is_down_minus_z_and_right_stays_right) {
  const glm::mat4 v = glView({0, 1, 0}, Quat(1, 0, 0, 0));
  const glm::vec4 ahead = v * glm::vec4(0, 1, 5, 1);
  EXPECT_NEAR(ahead.z, -5.0f, 1e-5f);
  const glm::vec4 right = v * glm::vec4(2, 1, 5, 1);
  EXPECT_GT(right.x, 0.0f);
  const glm::vec4 up = v * glm::vec4(0, 3, 5, 1);
  EXPECT_GT(up.y, 0.0f);
}

// The turn is 90 degrees about +y, so a point 5 along +x ends up straight ahead, at z = -5 with no
// sideways offset. A turn the other way would put it behind the eye, at z = +5.
TEST(GlView, turning_right_brings_what_was_on_the_right_ahead) {
  const glm::mat4 v = glView({0, 0, 0}, axisAngle({0, 1, 0}, 90));
  const glm::vec4 east = v * glm::vec4(5, 0, 0, 1);
  EXPECT_NEAR(east.z, -5.0f, 1e-4f);
  EXPECT_NEAR(east.x, 0.0f, 1e-4f);
}

// Four lights compete for two places, the last argument being the limit. The moon comes first
// although it stands 50 away, and of the rest the one 2 from the eye wins over those at 12 and 80.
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

// Blending needs what lies behind to be on screen already, so the glass at 9 comes before the
// glass at 2. Alpha decides the list: 1 is opaque, 0.5 transparent, and 0 lands in neither, like
// an inactive object.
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
  // Column 3 of a model matrix is its translation, which is how these tests tell the items apart.
  EXPECT_FLOAT_EQ(v.transparent[0].model[3].z, 9.0f);
  EXPECT_FLOAT_EQ(v.transparent[1].model[3].z, 2.0f);
}

// A mesh of `size` standing at `at`.
void box(test::TestGame& tg, const std::string& name, Vec3 at, Vec3 size) {
  engine::Object& o = tg.object(name, nullptr, at);
  o.setLocalScale(size);
  o.addComponent(std::make_unique<engine::MeshRenderer>());
}

// A crate standing on a wide floor is further from the eye than the floor's centre, but it
// hides part of the floor: drawn first, the floor's pixels behind it are never shaded.
TEST(SceneViewBuild, draws_what_stands_in_a_room_before_the_floor_around_it) {
  test::TestGame tg;
  tg.object("Camera").addComponent(std::make_unique<engine::Camera>());
  auto mesh = [&](const std::string& name, Vec3 at, Vec3 size) { box(tg, name, at, size); };
  mesh("Floor", {0, -1.5f, 4}, {20, 0.2f, 20});
  mesh("Crate", {0, -1, 9}, {1, 1, 1});
  mesh("NearCrate", {0, -1, 3}, {1, 1, 1});
  LightBake bake;
  // The same bake goes through two builds in a row and only the second view is checked, so the
  // expectations are about a bake that has already seen this world once.
  buildSceneView(tg.world(), 1.0f, 1.0f, 16, &bake);
  const SceneView v = buildSceneView(tg.world(), 1.0f, 1.0f, 16, &bake);
  // Three meshes giving more than three items shows that the floor was cut into pieces.
  ASSERT_GT(v.opaque.size(), 3u);
  EXPECT_FLOAT_EQ(v.opaque[0].model[3].z, 3.0f);
  // Both start at 0, so if either is not found the checks below fail: the crate must come after
  // index 0, which the near crate holds, and the floor piece after the crate.
  size_t crate = 0, under = 0;  // the far crate, and the floor's piece it stands on
  for (size_t i = 0; i < v.opaque.size(); ++i) {
    const Vec3 at(v.opaque[i].model[3]);
    // Half the size along x and z. The boxes are not turned, so column 0 holds only the x size and
    // column 2 only the z size.
    const Vec3 half = glm::abs(Vec3(v.opaque[i].model[0] + v.opaque[i].model[2])) * 0.5f;
    if (at.z == 9.0f && at.y == -1.0f) crate = i;
    // Height tells floor from crates, as the floor's pieces are centred at -1.5 and the crates at
    // -1. The borders count as inside, so where pieces meet at x = 0 the last one in drawing order
    // is kept.
    if (at.y < -1.4f && std::abs(at.x) <= half.x && std::abs(at.z - 9.0f) <= half.z) under = i;
  }
  EXPECT_GT(crate, 0u);
  EXPECT_LT(crate, under);
}

// Drawn from the light map, a floor is still cut: only its pieces near the eye pay for relief
// and fog at each pixel. No piece drawn the cheap way reaches into the relief's fade, so the
// near and the far meet where the relief is already gone.
TEST(SceneViewBuild, a_baked_floor_is_shaded_in_full_only_near_the_eye) {
  test::TestGame tg;
  tg.object("Camera", nullptr, {0, 1.6f, 0}).addComponent(std::make_unique<engine::Camera>());
  // The floor runs from z = -3 to 27, so it passes under the eye and on well beyond it.
  box(tg, "Floor", {0, 0, 12}, {24, 0.2f, 30});
  LightBake bake;
  buildSceneView(tg.world(), 1.0f, 1.0f, 16, &bake);
  const SceneView v = buildSceneView(tg.world(), 1.0f, 1.0f, 16, &bake);
  int near = 0, far = 0;
  for (const DrawItem& d : v.opaque) {
    // A negative index means no light map; a piece without one would make the rest of this test
    // meaningless.
    ASSERT_GE(d.baked, 0);
    if (nearness(d.distance, d.radius, true) != kFar) {
      ++near;
      continue;
    }
    ++far;
    // The piece's nearest point to the eye.
    const Vec3 at(d.model[3]);
    // Summing the absolute columns gives the half size of the box around the piece along the
    // world's axes, whichever way the piece is turned.
    Vec3 half(0);
    for (int k = 0; k < 3; ++k) half += glm::abs(Vec3(d.model[k])) * 0.5f;
    // Clamping the eye into that box gives the box's closest point to it. The centre's distance
    // would not do, since a piece's near edge can reach into the relief while its centre lies
    // beyond.
    const Vec3 nearest = glm::clamp(v.eye, at - half, at + half);
    EXPECT_GE(glm::length(nearest - v.eye), kReliefGoneAt) << at.x << ", " << at.z;
  }
  EXPECT_GE(near, 1) << "the floor under the eye";
  EXPECT_GT(far, near) << "most of a long floor lies beyond the relief";
}

// The camera stands at the origin looking along +z. The wide wall spans x from -8.5 to -2.5 at 5
// ahead: its centre is out of view but its end is not, so a test of centres alone would wrongly
// drop it.
TEST(SceneViewBuild, leaves_out_what_lies_outside_the_view) {
  test::TestGame tg;
  tg.object("Camera").addComponent(std::make_unique<engine::Camera>());
  auto mesh = [&](const std::string& name, Vec3 at, Vec3 size) { box(tg, name, at, size); };
  mesh("Ahead", {0, 0, 5}, {1, 1, 1});
  mesh("Behind", {0, 0, -5}, {1, 1, 1});
  mesh("FarLeft", {-40, 0, 5}, {1, 1, 1});
  mesh("WideWallBehindTheEdge", {-5.5f, 0, 5}, {6, 1, 1});  // its end reaches into view
  mesh("PastTheFarPlane", {0, 0, 260}, {1, 1, 1});
  const SceneView v = buildSceneView(tg.world(), 1.0f, 1.0f, 16);
  ASSERT_EQ(v.opaque.size(), 2u);
  EXPECT_FLOAT_EQ(v.opaque[0].model[3].z, 5.0f);
  EXPECT_FLOAT_EQ(v.opaque[0].model[3].x, 0.0f);
  // Holds for the wall drawn whole, centred at -5.5, and for any piece of it, as the wall ends at
  // -2.5.
  EXPECT_LT(v.opaque[1].model[3].x, -2.0f);
}

// The two walls leave a gap from x = -0.6 to 0.6 at z = 10. The line from the eye to the box at x
// = -2.5, z = 14 crosses that plane at about x = -1.8, inside the left wall, while the line to the
// other box passes through the middle of the gap.
TEST(SceneViewBuild, leaves_out_what_the_still_walls_hide_but_not_what_shows_through_a_door) {
  test::TestGame tg;
  tg.object("Camera", nullptr, {0, 1.6f, 0}).addComponent(std::make_unique<engine::Camera>());
  box(tg, "LeftOfDoor", {-2.6f, 1.5f, 10}, {4, 3, 0.2f});
  box(tg, "RightOfDoor", {2.6f, 1.5f, 10}, {4, 3, 0.2f});
  const Vec3 hidden(-2.5f, 1.5f, 14), throughTheDoor(0, 1.5f, 14);
  box(tg, "BehindTheWall", hidden, {0.5f, 0.5f, 0.5f});
  box(tg, "ThroughTheDoor", throughTheDoor, {0.3f, 0.3f, 0.3f});
  // Compares the place of the whole mesh rather than of the item, so a wall drawn in pieces is
  // still found by its own position.
  auto drawn = [](const SceneView& v, Vec3 at) {
    for (const DrawItem& d : v.opaque)
      if (glm::length(Vec3(d.whole[3]) - at) < 1e-4f) return true;
    return false;
  };
  LightBake bake;
  buildSceneView(tg.world(), 1.0f, 1.0f, 16, &bake);
  const SceneView v = buildSceneView(tg.world(), 1.0f, 1.0f, 16, &bake);
  EXPECT_FALSE(drawn(v, hidden));
  EXPECT_TRUE(drawn(v, throughTheDoor));
  EXPECT_TRUE(drawn(v, {-2.6f, 1.5f, 10})) << "a wall is not hidden by itself";
  // Without a bake nothing is known to stand still, so nothing hides anything.
  EXPECT_TRUE(drawn(buildSceneView(tg.world(), 1.0f, 1.0f, 16), hidden));
}

// Kind 0 is a point light, 1 a spot and 2 a directional light. The sphere stands for the bounds of
// a mesh.
struct ReachCase {
  const char* what;
  int kind;
  Vec3 lightAt, shining;
  Vec3 sphereAt;
  float radius;
  bool reaches;
};

class LightReach : public ::testing::TestWithParam<ReachCase> {};

// The range is 5 for each case, so a sphere centred 6 away is reached with radius 1.5, its edge
// being at 4.5, and missed with radius 0.5, its edge being at 5.5. The spot's limit is 20 degrees
// off its axis: the sphere at (3, 0, 3) is in range but 45 degrees off. The one centred behind the
// lamp with radius 2 encloses the lamp, so part of it is in the cone.
TEST_P(LightReach, a_mesh_gets_only_the_lights_that_can_add_to_it) {
  const ReachCase& c = GetParam();
  LightItem l;
  l.kind = c.kind;
  l.position = c.lightAt;
  l.direction = glm::normalize(c.shining);
  l.range = 5;
  l.cosOuter = std::cos(glm::radians(20.0f));
  EXPECT_EQ(lightReaches(l, c.sphereAt, c.radius), c.reaches) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Lights, LightReach,
    ::testing::Values(
        ReachCase{"point, inside", 0, {0, 0, 0}, {0, 0, 1}, {3, 0, 0}, 0.5f, true},
        ReachCase{"point, out of range", 0, {0, 0, 0}, {0, 0, 1}, {6, 0, 0}, 0.5f, false},
        ReachCase{"point, only its edge in range", 0, {0, 0, 0}, {0, 0, 1}, {6, 0, 0}, 1.5f, true},
        ReachCase{"spot, in its cone", 1, {0, 0, 0}, {0, 0, 1}, {0, 0, 4}, 0.2f, true},
        ReachCase{"spot, beside its cone", 1, {0, 0, 0}, {0, 0, 1}, {3, 0, 3}, 0.2f, false},
        ReachCase{"spot, behind it", 1, {0, 0, 0}, {0, 0, 1}, {0, 0, -3}, 0.5f, false},
        ReachCase{
            "spot, a big sphere round its lamp", 1, {0, 0, 0}, {0, 0, 1}, {0, 0, -1}, 2.0f, true},
        ReachCase{"directional, anywhere", 2, {0, 0, 0}, {0, -1, 0}, {900, 0, 0}, 0.1f, true}),
    [](const auto& i) { return dh::test::caseName(i.param.what); });

// The lamp hangs 1 above the near mesh and 27 short of the far one, with a range of 4.
TEST(SceneViewBuild, each_mesh_carries_the_lights_that_reach_it) {
  test::TestGame tg;
  tg.object("Camera").addComponent(std::make_unique<engine::Camera>());
  tg.object("NearMesh", nullptr, {0, 0, 3}).addComponent(std::make_unique<engine::MeshRenderer>());
  tg.object("FarMesh", nullptr, {0, 0, 30}).addComponent(std::make_unique<engine::MeshRenderer>());
  auto* l = tg.object("Lamp", nullptr, {0, 1, 3}).addComponent(std::make_unique<engine::Light>());
  l->range = 4;
  const SceneView v = buildSceneView(tg.world(), 1.0f, 1.0f, 16);
  ASSERT_EQ(v.lights.size(), 1u);
  ASSERT_EQ(v.opaque.size(), 2u);
  // A bit mask over the view's lights: bit i stands for v.lights[i], so 1 means the first light
  // and 0 none.
  EXPECT_EQ(v.opaque[0].lights, 1u);
  EXPECT_EQ(v.opaque[1].lights, 0u);
}

// The floor covers x from -6 to 6 and z from 0 to 12, and the lamp hangs over its far left corner
// with a range of 2. Each piece has its own light mask, so the lamp costs nothing on the rest of
// the floor.
TEST(SceneViewBuild, a_big_floor_is_drawn_in_pieces_lit_only_by_the_lamps_near_each) {
  test::TestGame tg;
  tg.object("Camera", nullptr, {0, 5, -8}).addComponent(std::make_unique<engine::Camera>());
  engine::Object& floor = tg.object("Floor", nullptr, {0, 0, 6});
  floor.setLocalScale({12, 0.2f, 12});
  floor.addComponent(std::make_unique<engine::MeshRenderer>());
  auto* l = tg.object("CornerLamp", nullptr, {-5, 0.5f, 11})
                .addComponent(std::make_unique<engine::Light>());
  l->range = 2;
  const SceneView v = buildSceneView(tg.world(), 1.0f, 1.0f, 16);
  ASSERT_EQ(v.opaque.size(), 16u) << "12 m each way in 3 m pieces";
  float volume = 0;
  int lit = 0;
  for (const DrawItem& d : v.opaque) {
    // For a box of unit size, the determinant of the model's 3 by 3 part is its volume, here 3 *
    // 0.2 * 3 = 1.8 for each of 16 pieces. The sum must be 28.8; a missing piece or one of the
    // wrong size would change it.
    volume += std::abs(glm::determinant(glm::mat3(d.model)));
    lit += d.lights != 0;
  }
  EXPECT_NEAR(volume, 12 * 0.2f * 12, 1e-3f) << "the pieces make up the floor";
  EXPECT_GE(lit, 1);
  EXPECT_LE(lit, 4) << "only the pieces by the lamp";
}

// 30 columns of 3 drops make 90 positions in a single transparent item, instead of 90 items to
// sort and draw.
TEST(SceneViewBuild, rain_is_one_item_holding_every_drop) {
  test::TestGame tg;
  tg.object("Camera").addComponent(std::make_unique<engine::Camera>());
  auto* rain = tg.object("Rain", nullptr, {0, 0, 10})
                   .addComponent(std::make_unique<engine::RainComponent>());
  rain->columns = 30;
  rain->drops = 3;
  rain->spacing = 2;
  rain->areaMin = {-4, -2, -4};
  rain->areaMax = {4, 0, 4};
  const SceneView v = buildSceneView(tg.world(), 1.0f, 1.0f, 16);
  ASSERT_EQ(v.transparent.size(), 1u);
  const DrawItem& d = v.transparent[0];
  // An index into the view's instance lists, so it is checked before being cast to an unsigned
  // type.
  ASSERT_GE(d.instances, 0);
  const auto& drops = v.instances[static_cast<size_t>(d.instances)];
  ASSERT_EQ(drops.size(), 90u);
  for (size_t i = 0; i < drops.size(); ++i) {
    const Vec3 p = drops[i];
    EXPECT_GE(p.x, -4.0f);
    EXPECT_LE(p.x, 4.0f);
    EXPECT_GE(p.y, -2.0f);
    // Above the area's top of 0 by the two spacings of 2 that the third drop of a column is
    // raised, which makes 4.
    EXPECT_LE(p.y, 4.0f);
    // The positions are local, while the bounding sphere is in the world. A drop outside the
    // sphere could vanish when the item is culled by its bounds.
    EXPECT_LE(glm::length(Vec3(d.model * glm::vec4(p, 1)) - d.center), d.radius);
    // The drops are stored column after column, so indices 0, 1 and 2 share a column and each
    // third index starts a new one, with no drop below it to compare with.
    if (i % 3 != 0) {
      EXPECT_FLOAT_EQ(p.y - drops[i - 1].y, 2.0f) << "drops stack up their column";
    }
  }
  EXPECT_NE(drops[0].x, drops[3].x) << "columns stand apart";
  EXPECT_EQ(buildSceneView(tg.world(), 1.0f, 1.0f, 16).instances[0], drops)
      << "the same every frame";
}

// A shape of the kit is drawn from the kit, whole and lit forward even with a light map, by the
// lamps that light it most; with no kit to build it, it is left out rather than drawn as a box.
TEST(SceneViewBuild, draws_a_kit_shape_lit_forward_by_its_strongest_lamps) {
  test::TestGame tg;
  tg.object("Camera").addComponent(std::make_unique<engine::Camera>());
  auto* vase =
      tg.object("Vase", nullptr, {0, 0, 5}).addComponent(std::make_unique<engine::MeshRenderer>());
  vase->primitive = Primitive::Lathe;
  vase->profile = {{0, -0.5f, 0}, {0.3f, -0.4f, 0}, {0.2f, 0.5f, 0}};
  // Six lamps that all reach it, the weaker ones the further.
  for (int i = 0; i < 6; ++i) {
    auto* l = tg.object("Lamp" + std::to_string(i), nullptr, {static_cast<float>(i), 2, 5})
                  .addComponent(std::make_unique<engine::Light>());
    // Intensities run 6, 5, 4, 3, 2, 1 as the lamps move away, so a threshold of 2.5 parts the
    // four strongest from the two weakest.
    l->intensity = 6.0f - static_cast<float>(i);
    l->range = 20;
  }
  EXPECT_TRUE(buildSceneView(tg.world(), 1.0f, 1.0f, 16).opaque.empty());

  LightBake bake;
  MeshKit kit;
  buildSceneView(tg.world(), 1.0f, 1.0f, 16, &bake, &kit);
  const SceneView v = buildSceneView(tg.world(), 1.0f, 1.0f, 16, &bake, &kit);
  ASSERT_EQ(v.opaque.size(), 1u);
  const DrawItem& d = v.opaque[0];
  EXPECT_GE(d.kit, 0);
  // No light map, although a bake was given: the lamps in its mask light it instead.
  EXPECT_EQ(d.baked, -1);
  EXPECT_EQ(kit.shapeCount(), 1) << "built once over two frames";
  EXPECT_NEAR(d.center.z, 5.0f, 1e-4f);
  // The vase is not scaled, so its radius in the world equals the kit shape's own.
  EXPECT_NEAR(d.radius, kit.shape(d.kit).radius, 1e-4f);
  // Built from the brightness of each light and not from fixed bits, as the mask follows the order
  // the view lists its lights in.
  uint32_t strongest = 0;
  for (size_t i = 0; i < v.lights.size(); ++i)
    if (v.lights[i].color.r > 2.5f) strongest |= 1u << i;
  EXPECT_EQ(d.lights, strongest) << "the four brightest of the six";
}

// What moves casts no baked shadow; it gets a soft shade on the floor it stands over, as
// strong as it is near the floor, turned with it, and none once it is lifted well clear.
TEST(SceneViewBuild, what_moves_gets_a_contact_shade_on_the_floor_under_it) {
  test::TestGame tg;
  engine::Object& cam = tg.object("Camera", nullptr, {0, 3, -6});
  cam.addComponent(std::make_unique<engine::Camera>());
  // Looking down 25 degrees from height 3 and 6 back, the eye meets the floor near the origin,
  // which keeps the spots under the movers in view.
  cam.setLocalRotation(axisAngle({1, 0, 0}, 25.0f));
  box(tg, "Floor", {0, -0.1f, 0}, {12, 0.2f, 12});
  box(tg, "Table", {3, 0.4f, 0}, {1.2f, 0.8f, 1.2f});
  // Movers: below an animator, each a mesh of its own.
  engine::Object& rig = tg.object("Rig");
  // The rig stays at the origin, so the positions given to the movers are also their places in the
  // world.
  rig.addComponent(std::make_unique<engine::AnimatorComponent>());
  auto mover = [&](const std::string& name, Vec3 at, Vec3 size, float turn = 0.0f) {
    engine::Object& o = tg.object(name, &rig, at);
    o.setLocalScale(size);
    o.setLocalRotation(axisAngle({0, 1, 0}, turn));
    o.addComponent(std::make_unique<engine::MeshRenderer>());
  };
  mover("Leaf", {-2, 1, 0}, {1, 2, 0.05f}, 90.0f);     // a door leaf swung open
  mover("Carried", {3, 1.1f, 0}, {0.4f, 0.4f, 0.4f});  // held over the table
  // Its underside is 2.45 above the floor, against 0 for the leaf and 0.1 above the table for the
  // carried box.
  mover("Lamp", {0, 2.6f, 2}, {0.3f, 0.3f, 0.3f});     // swinging high up
  LightBake bake;
  buildSceneView(tg.world(), 1.0f, 1.0f, 16, &bake);
  const SceneView v = buildSceneView(tg.world(), 1.0f, 1.0f, 16, &bake);
  ASSERT_EQ(v.shades.size(), 2u) << "the leaf and the box; the lamp hangs too high";
  const DrawItem* leaf = nullptr;
  const DrawItem* carried = nullptr;
  // Sorted by the sign of x, the leaf being at -2 and the box at 3. Two shades on one side would
  // leave the other pointer null and stop the test at the next check.
  for (const DrawItem& d : v.shades) (d.model[3].x < 0 ? leaf : carried) = &d;
  ASSERT_TRUE(leaf && carried);
  EXPECT_TRUE(leaf->shade);
  // The floor's top is at 0 and the table's at 0.4 + 0.4 = 0.8; a shade lies 0.01 above its
  // surface, so the two do not share a depth.
  EXPECT_NEAR(leaf->model[3].y, 0.01f, 1e-4f) << "on the floor's top";
  EXPECT_NEAR(carried->model[3].y, 0.81f, 1e-4f) << "on the table's top, not the floor";
  EXPECT_GT(leaf->color.a, carried->color.a) << "touching the floor, it is the darker";
  EXPECT_GT(carried->color.a, 0.05f);
  // Swung by 90 degrees, the leaf's width runs along z and its thin side along x.
  EXPECT_NEAR(std::abs(leaf->model[0].z), 1.5f, 1e-3f);
  // The leaf is 1 wide and 0.05 thick, and its shade is 1.5 long, reaching past it by 0.25 at each
  // end. The thin side stays narrow, so the shade keeps the leaf's outline instead of becoming a
  // round blot.
  EXPECT_LT(std::abs(leaf->model[1].x), 0.4f);
  // Shades live in their own list and must not turn up among the opaque items as well.
  for (const DrawItem& d : v.opaque) EXPECT_FALSE(d.shade);
}

}  // namespace
}  // namespace dh::frontend
