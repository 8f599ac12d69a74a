// The character mover: standing still, walking, walls, ramps, steps and getting unstuck.
#include <cmath>
#include <random>

#include "physics/PhysicsFixture.h"
#include "support/CaseName.h"

namespace dh::engine::test {
namespace {

// Per-frame falls of every size a script may ask for: a slow first frame of gravity up to a
// long frame at terminal speed.
constexpr float kFalls[] = {-0.0001f, -0.003f, -0.0164f, -0.1f, -0.5f, -2.0f};

struct Standing {
  const char* name;
  Vec3 floorAt;  // where the floor is (its top at floorAt.y)
  float yaw;     // the floor's turn about y, degrees
  float gap;     // how high above the floor the mover is placed
};

class StandingStill : public PhysicsTest, public ::testing::WithParamInterface<Standing> {};

TEST_P(StandingStill, a_move_straight_down_leaves_a_standing_mover_exactly_where_it_is) {
  const Standing& c = GetParam();
  box({c.floorAt.x, c.floorAt.y - 0.5f, c.floorAt.z}, {60, 0.5f, 60}, 0,
      axisAngle({0, 1, 0}, c.yaw));
  Vec3 start = standing(c.floorAt.x + 0.3f, c.floorAt.y, c.floorAt.z - 0.7f) + Vec3(0, c.gap, 0);
  int m = mover(start);
  // Placed in the air, it first lands; from then on it must not move by a single bit.
  Vec3 rest = walk(m, {0, -0.1f, 0}, 30);
  EXPECT_NEAR(rest.y - c.floorAt.y - shape.height / 2, std::min(c.gap, shape.skin), 4e-3f);
  for (int frame = 0; frame < 1000; ++frame) {
    Vec3 p = world->moveMover(m, {0, kFalls[frame % std::size(kFalls)], 0});
    ASSERT_TRUE(sameBits(p, rest)) << "frame " << frame;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Floors, StandingStill,
    ::testing::Values(Standing{"placed_touching_the_floor", {0, 0, 0}, 0, 0.0f},
                      Standing{"placed_inside_the_skin", {0, 0, 0}, 0, 0.011f},
                      Standing{"dropped_from_half_a_metre", {0, 0, 0}, 0, 0.5f},
                      Standing{"far_from_the_origin", {45, 6.5f, -38}, 0, 0.0f},
                      Standing{"dropped_far_from_the_origin", {45, 6.5f, -38}, 0, 0.37f},
                      Standing{"on_a_turned_floor", {0, 0, 0}, 37, 0.2f}),
    [](const auto& info) { return std::string(info.param.name); });

struct FlatWalk {
  const char* name;
  Vec3 step;  // per frame, gravity included
  float gap;  // start height above the floor
};

class WalkingOnFlatGround : public PhysicsTest, public ::testing::WithParamInterface<FlatWalk> {};

TEST_P(WalkingOnFlatGround, keeps_the_height_bit_for_bit_and_covers_the_ground_asked) {
  const FlatWalk& c = GetParam();
  floor();
  int m = mover(standing(0, 0, 0) + Vec3(0, c.gap, 0));
  Vec3 start = walk(m, {0, -0.1f, 0}, 10);  // settle first
  Vec3 p = start;
  for (int frame = 0; frame < 400; ++frame) {
    p = world->moveMover(m, c.step);
    ASSERT_EQ(p.y, start.y) << "frame " << frame;
  }
  EXPECT_NEAR(p.x - start.x, 400 * c.step.x, 1e-3f);
  EXPECT_NEAR(p.z - start.z, 400 * c.step.z, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Walks, WalkingOnFlatGround,
    ::testing::Values(FlatWalk{"forward_without_gravity", {0, 0, 0.05f}, 0.0f},
                      FlatWalk{"diagonal_with_gravity", {0.031f, -0.0164f, -0.027f}, 0.0f},
                      FlatWalk{
                          "sprinting_with_gravity_after_landing", {-0.15f, -0.3f, 0.02f}, 0.3f},
                      FlatWalk{"creeping_a_millimetre_a_frame", {0.0007f, -0.0164f, 0.0007f}, 0.0f},
                      FlatWalk{"from_inside_the_skin", {0.04f, 0, 0.04f}, 0.013f}),
    [](const auto& info) { return std::string(info.param.name); });

// A wall whose face is the plane x = 2, approached at `angle` degrees from head-on.
class WallSlide : public PhysicsTest, public ::testing::WithParamInterface<float> {};

TEST_P(WallSlide, a_wall_stops_the_mover_at_its_skin_and_keeps_the_motion_along_it) {
  float angle = glm::radians(GetParam());
  floor();
  box({2.5f, 1.5f, 0}, {0.5f, 1.5f, 40});
  Vec3 start = resting(1.2f, 0, 0);
  int m = mover(start);
  Vec3 step{0.05f * std::cos(angle), -0.05f, 0.05f * std::sin(angle)};
  Vec3 p{};
  for (int frame = 0; frame < 150; ++frame) {
    p = world->moveMover(m, step);
    ASSERT_LE(p.x, 2.0f - shape.radius) << "inside the wall at frame " << frame;
  }
  EXPECT_NEAR(p.x, 2.0f - shape.radius - shape.skin, 3e-3f);
  EXPECT_NEAR(p.z, 150 * step.z, 2e-3f);
  EXPECT_EQ(p.y, start.y);
}

INSTANTIATE_TEST_SUITE_P(Angles, WallSlide, ::testing::Values(0.0f, 30.0f, 60.0f, 85.0f),
                         [](const auto& i) { return dh::test::caseNameOf(i.param, "degrees"); });

// Two walls meeting at `angle` degrees, the mover pushed into the corner between them.
class Corners : public PhysicsTest, public ::testing::WithParamInterface<float> {};

TEST_P(Corners, a_mover_pushed_into_a_corner_comes_to_rest_there_without_jitter) {
  float a = glm::radians(GetParam());
  floor();
  box({2.5f, 1.5f, 0}, {0.5f, 1.5f, 10});  // face x = 2
  // The other face leaves the corner at (2, 0) along `along`, facing `facing`.
  Vec3 along{-std::sin(a), 0, std::cos(a)}, facing{-std::cos(a), 0, -std::sin(a)};
  box(Vec3(2, 1.5f, 0) + along * 5.0f - facing * 0.5f, {0.5f, 1.5f, 5}, 0,
      axisAngle({0, 1, 0}, -GetParam()));
  int m = mover(resting(0, 0, -0.5f));
  Vec3 corner = walk(m, {0.06f, -0.1f, 0.06f}, 150);
  EXPECT_NEAR(corner.x, 2.0f - shape.radius - shape.skin, 3e-3f);
  EXPECT_FALSE(sinksIntoSolid(corner));
  for (int frame = 0; frame < 100; ++frame)
    ASSERT_TRUE(sameBits(world->moveMover(m, {0.06f, -0.1f, 0.06f}), corner)) << frame;
}

INSTANTIATE_TEST_SUITE_P(Angles, Corners, ::testing::Values(90.0f, 60.0f),
                         [](const auto& i) { return dh::test::caseNameOf(i.param, "degrees"); });

struct Ramp {
  float degrees;
  bool climbs;
};

class Ramps : public PhysicsTest, public ::testing::WithParamInterface<Ramp> {};

TEST_P(Ramps, a_slope_under_the_limit_is_walked_up_and_a_steeper_one_is_a_wall) {
  const Ramp& c = GetParam();
  float a = glm::radians(c.degrees);
  floor();
  // A slab rising towards +x whose top face leaves the floor at x = 1.
  Vec3 up{-std::sin(a), std::cos(a), 0}, along{std::cos(a), std::sin(a), 0};
  box(Vec3(1, 0, 0) - up * 0.1f + along * 4.0f, {4, 0.1f, 3}, 0, axisAngle({0, 0, 1}, c.degrees));
  Vec3 start = resting(-1, 0, 0);
  int m = mover(start);
  Vec3 p = walk(m, {0.04f, -0.1f, 0}, 150);
  if (c.climbs) {
    // Resting on the slope: the lower cap's centre a skin plus a radius off the surface.
    float expected = std::tan(a) * (p.x - 1) + (shape.radius + shape.skin) / std::cos(a) +
                     shape.height / 2 - shape.radius;
    EXPECT_GT(p.x, 1.5f);
    EXPECT_NEAR(p.y, expected, 5e-3f);
    // Gravity alone never slides it back down a slope it can stand on.
    for (int frame = 0; frame < 200; ++frame)
      ASSERT_TRUE(sameBits(world->moveMover(m, {0, -0.1f, 0}), p)) << "frame " << frame;
  } else {
    EXPECT_LT(p.x, 1.0f);
    EXPECT_NEAR(p.y, start.y, 3e-3f);
  }
  EXPECT_FALSE(sinksIntoSolid(p));
}

INSTANTIATE_TEST_SUITE_P(Slopes, Ramps,
                         ::testing::Values(Ramp{10, true}, Ramp{30, true}, Ramp{43, true},
                                           Ramp{48, false}, Ramp{60, false}, Ramp{80, false}),
                         [](const auto& i) {
                           return dh::test::caseNameOf(i.param.degrees, "degrees");
                         });

struct Step {
  float height;
  float stepOffset;
  bool climbs;
};

class Steps : public PhysicsTest, public ::testing::WithParamInterface<Step> {};

TEST_P(Steps, a_step_up_to_the_step_offset_is_climbed_and_a_higher_one_blocks) {
  const Step& c = GetParam();
  shape.stepOffset = c.stepOffset;
  floor();
  box({4, c.height / 2, 0}, {3, c.height / 2, 3});  // its near face at x = 1
  Vec3 start = resting(-1, 0, 0);
  int m = mover(start);
  Vec3 p = walk(m, {0.05f, -0.1f, 0}, 60);
  if (c.climbs) {
    EXPECT_GT(p.x, 1.8f);
    EXPECT_NEAR(p.y, resting(0, c.height, 0).y, 3e-3f);
  } else {
    // Held by the step's face, or by its edge where the step is lower than the cap's centre.
    float reach = shape.radius + shape.skin, below = std::max(reach - c.height, 0.0f);
    EXPECT_NEAR(p.x, 1.0f - std::sqrt(reach * reach - below * below), 3e-3f);
    EXPECT_NEAR(p.y, start.y, 3e-3f);
  }
}

INSTANTIATE_TEST_SUITE_P(Heights, Steps,
                         ::testing::Values(Step{0.05f, 0.3f, true}, Step{0.15f, 0.3f, true},
                                           Step{0.27f, 0.3f, true}, Step{0.34f, 0.3f, false},
                                           Step{0.8f, 0.3f, false}, Step{0.05f, 0.0f, false},
                                           Step{0.45f, 0.5f, true}),
                         [](const auto& i) {
                           return dh::test::caseNameOf(i.param.height, "m_step_offset",
                                                       i.param.stepOffset);
                         });

TEST_F(PhysicsTest, a_rising_mover_is_not_lifted_onto_a_ledge_it_could_step_onto) {
  floor();
  box({4, 0.125f, 0}, {3, 0.125f, 3});  // 25 cm, under the step offset
  Vec3 start = resting(0, 0, 0);
  int m = mover(start);
  Vec3 p = walk(m, {0.05f, 0.001f, 0}, 40);
  EXPECT_LT(p.x, 0.8f);
  EXPECT_NEAR(p.y, start.y + 0.04f, 1e-4f);
}

struct Stuck {
  const char* name;
  ShapeDesc obstacle;
  Vec3 at;
  Vec3 way;  // roughly where the mover must come out
};

class Unsticking : public PhysicsTest, public ::testing::WithParamInterface<Stuck> {};

TEST_P(Unsticking, a_mover_placed_overlapping_a_solid_is_pushed_clear_before_it_moves) {
  const Stuck& c = GetParam();
  world->addShape(c.obstacle, c.at, kUpright, false, 0);
  Vec3 start = standing(0, 0, 0);
  ASSERT_TRUE(sinksIntoSolid(start, 0.01f));
  int m = mover(start);
  Vec3 p = world->moveMover(m, {0, 0, 0});
  EXPECT_FALSE(sinksIntoSolid(p, 0.0f));
  EXPECT_GT(glm::dot(p - start, c.way), 0.05f);
  EXPECT_LT(glm::length(p - start), 0.35f);  // freed, not flung
  // Free, it now walks like any other mover.
  Vec3 q = world->moveMover(m, c.way * -0.05f);
  EXPECT_FALSE(sinksIntoSolid(q));
}

INSTANTIATE_TEST_SUITE_P(
    Overlaps, Unsticking,
    ::testing::Values(
        Stuck{"sunk_into_the_floor", {ShapeKind::Box, {5, 0.5f, 5}}, {0, -0.3f, 0}, {0, 1, 0}},
        Stuck{"inside_a_wall", {ShapeKind::Box, {0.5f, 2, 5}}, {0.7f, 1, 0}, {-1, 0, 0}},
        Stuck{"against_a_boulder", {ShapeKind::Sphere, {}, 0.6f}, {0, 0.9f, 0.85f}, {0, 0, -1}},
        Stuck{"beside_a_pillar", {ShapeKind::Capsule, {}, 0.3f, 3}, {-0.55f, 1.5f, 0}, {1, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, a_mover_wandering_a_furnished_room_never_sinks_into_anything) {
  floor();
  for (float s : {-1.0f, 1.0f}) {
    box({6 * s, 1.5f, 0}, {0.5f, 1.5f, 6.5f});
    box({0, 1.5f, 6 * s}, {6.5f, 1.5f, 0.5f});
  }
  box({2, 0.5f, 2}, {0.6f, 0.5f, 0.6f}, 0, axisAngle({0, 1, 0}, 30));
  box({-2.5f, 0.12f, 2.5f}, {1, 0.12f, 1});  // a step
  sphere({-2, 0.4f, -2}, 0.8f);
  capsule({2.5f, 1.5f, -2.5f}, 0.35f, 3);
  box({0, 0.3f, -4}, {2, 0.1f, 1}, 0, axisAngle({1, 0, 0}, 20));  // a ramp
  int m = mover(standing(0, 0, 0));
  std::mt19937 rng(1234);
  std::uniform_real_distribution<float> turn(-0.6f, 0.6f), speed(0.0f, 0.12f);
  float heading = 0;
  for (int frame = 0; frame < 3000; ++frame) {
    heading += turn(rng);
    float v = speed(rng);
    Vec3 p = world->moveMover(m, {v * std::cos(heading), -0.08f, v * std::sin(heading)});
    ASSERT_FALSE(sinksIntoSolid(p)) << "frame " << frame;
    ASSERT_LT(std::max(std::abs(p.x), std::abs(p.z)), 5.5f) << "left the room, frame " << frame;
  }
}

// A mover held against a wall asks the same move every frame and is answered from the last one
// while nothing changes; every change to the world must end that.
TEST_F(PhysicsTest, a_mover_held_against_a_wall_sees_the_world_change) {
  struct Case {
    const char* what;
    void (*change)(PhysicsWorld&, int floor, int wall);
    bool goesOn, falls;
  };
  const Case cases[] = {
      {"the wall moved away",
       [](PhysicsWorld& w, int, int wall) {
         w.setTransform(wall, {0, 1.5f, 9}, kUpright);
       },
       true, false},
      {"the wall switched off", [](PhysicsWorld& w, int, int wall) { w.setEnabled(wall, false); },
       true, false},
      {"the wall taken away", [](PhysicsWorld& w, int, int wall) { w.remove(wall); }, true, false},
      {"the floor taken away", [](PhysicsWorld& w, int floor, int) { w.remove(floor); }, false,
       true},
      {"a trigger put round it",
       [](PhysicsWorld& w, int, int) {
         w.addShape({ShapeKind::Box, {2, 2, 2}}, {0, 1, 0}, kUpright, true, 0);
       },
       false, false},
  };
  const Vec3 push{0, -0.05f, 0.1f};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world = makeBulletWorld();
    const int ground = floor();
    const int wall = box({0, 1.5f, 1.5f}, {2, 1.5f, 0.5f});
    const int m = mover(standing(0, 0, 0));
    const Vec3 held = walk(m, push, 30);
    ASSERT_TRUE(sameBits(world->moveMover(m, push), held)) << "held against the wall";
    c.change(*world, ground, wall);
    const Vec3 after = world->moveMover(m, push);
    EXPECT_EQ(after.z > held.z, c.goesOn);
    EXPECT_EQ(after.y < held.y, c.falls);
    if (!c.goesOn && !c.falls) {
      EXPECT_TRUE(sameBits(after, held));
    }
  }
}

// The ground probe is answered from its last question while nothing changes, and only then.
TEST_F(PhysicsTest, the_ground_probe_sees_its_floor_go) {
  struct Case {
    const char* what;
    void (*change)(PhysicsWorld&, int floor);
  };
  const Case cases[] = {
      {"moved",
       [](PhysicsWorld& w, int f) {
         w.setTransform(f, {0, -9, 0}, kUpright);
       }},
      {"switched off", [](PhysicsWorld& w, int f) { w.setEnabled(f, false); }},
      {"taken away", [](PhysicsWorld& w, int f) { w.remove(f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world = makeBulletWorld();
    const int ground = floor();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(world->checkSphere({0, 0.1f, 0}, 0.2f, kAllLayers));
    c.change(*world, ground);
    EXPECT_FALSE(world->checkSphere({0, 0.1f, 0}, 0.2f, kAllLayers));
  }
}

}  // namespace
}  // namespace dh::engine::test
