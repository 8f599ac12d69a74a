// The collision world: shapes, the ground probe, trigger contacts, switching shapes off.
#include <algorithm>

#include "physics/PhysicsFixture.h"

namespace dh::engine::test {
namespace {

// ---- shapes as the scene gives them ----

struct Probe {
  // Ends up as the suffix of the test's name, where gtest takes only letters, digits and
  // underscores, so no spaces or dashes here.
  const char* name;
  Vec3 at;
  bool inside;
};

// Each probe runs as its own test in a freshly built world. The three shapes stand 10 m apart, so
// a hit near one can't come from another.
class ShapeGeometry : public PhysicsTest, public ::testing::WithParamInterface<Probe> {
 protected:
  void SetUp() override {
    // A capsule 2 m tall, caps included, standing at x = 0; the same lying along x at x = 10; a
    // 4 m by 0.2 m board turned a right angle to the right at x = 20, so it runs along z.
    capsule({0, 0, 0}, 0.5f, 2.0f);
    // A quarter turn about z lays the capsule's long axis along x, so it fills x = 9 to 11 and
    // rises only to y = 0.5.
    capsule({10, 0, 0}, 0.5f, 2.0f, axisAngle({0, 0, 1}, 90));
    // The sizes are half extents. After the turn the 2 m half length lies along z and the 0.1 m
    // one along x, so the board fills z = -2 to 2 but only x = 19.9 to 20.1.
    box({20, 0, 0}, {2, 1, 0.1f}, 0, axisAngle({0, 1, 0}, 90));
  }
};

TEST_P(ShapeGeometry, shapes_cover_the_space_their_size_and_rotation_say) {
  // The probe's own 2 cm radius counts: at 0.97 it stays under the cap's top at y = 1, while at
  // 1.03 its lowest point is 1.01 and misses.
  EXPECT_EQ(world->checkSphere(GetParam().at, 0.02f, kAllLayers), GetParam().inside);
}

INSTANTIATE_TEST_SUITE_P(
    Probes, ShapeGeometry,
    ::testing::Values(Probe{"just_inside_the_top_cap", {0, 0.97f, 0}, true},
                      Probe{"just_above_the_top_cap", {0, 1.03f, 0}, false},
                      Probe{"at_the_side_of_the_straight_part", {0.49f, 0.45f, 0}, true},
                      Probe{"lying_capsule_end", {10.97f, 0, 0}, true},
                      Probe{"above_the_lying_capsule", {10, 0.55f, 0}, false},
                      Probe{"turned_board_along_z", {20, 0, 1.9f}, true},
                      Probe{"turned_board_not_along_x", {21.5f, 0, 0}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the ground probe ----

class GroundProbe : public PhysicsTest {
 protected:
  // One candidate of each kind, kept apart so that each case below can be answered by one of them
  // alone: solids on layers 0, 3 and 31, a trigger and a mover.
  void SetUp() override {
    floor();  // layer 0
    box({3, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, 3);
    box({-3, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, 31);
    trigger({ShapeKind::Box, {1, 1, 1}}, {0, 1.5f, 3});
    mover(standing(0, 0, -3));
  }
};

TEST_F(GroundProbe, counts_only_solids_it_touches_on_the_layers_asked) {
  struct Case {
    const char* what;
    Vec3 at;
    float radius;
    // Bit n asks for layer n. Layer 31 is the top bit, which is why the masks are built from 1u
    // and not from a signed 1.
    unsigned mask;
    bool hit;
  };
  // The floor's surface is y = 0: a 0.15 sphere at 0.1 sinks 5 cm into it, and at 0.16 it clears
  // it by 1 cm. The crate, trigger and mover cases sit high enough that the floor can't answer for
  // them.
  const Case cases[] = {
      {"resting into the floor", {0, 0.1f, 0}, 0.15f, kAllLayers, true},
      {"a centimetre above the floor", {0, 0.16f, 0}, 0.15f, kAllLayers, false},
      {"the floor, on its own layer", {0, 0.1f, 0}, 0.15f, 1u << 0, true},
      {"the floor, other layers only", {0, 0.1f, 0}, 0.15f, ~1u, false},
      {"the crate on layer 3", {3, 0.5f, 0}, 0.2f, 1u << 3, true},
      {"the crate, not asked", {3, 0.5f, 0}, 0.2f, 1u << 2, false},
      {"the crate on layer 31", {-3, 0.5f, 0}, 0.2f, 1u << 31, true},
      {"no layers at all", {0, 0.1f, 0}, 0.15f, 0u, false},
      {"a point inside the crate", {3, 0.5f, 0}, 0.0f, kAllLayers, true},
      {"inside a trigger volume", {0, 1.5f, 3}, 0.3f, kAllLayers, false},
      {"inside the mover", {0, 1.0f, -3}, 0.3f, kAllLayers, false},
  };
  // EXPECT rather than ASSERT lets the remaining cases run after a failure, and the streamed text
  // tells which one failed.
  for (const Case& c : cases)
    EXPECT_EQ(world->checkSphere(c.at, c.radius, c.mask), c.hit) << c.what;
}

// ---- trigger contacts ----

struct Volume {
  const char* name;
  ShapeDesc shape;
  Quat rotation;
  // The volume is centred on x = 5 and the mover's radius is 0.4, so the limits are 5 minus and
  // plus (0.4 + the volume's half width along x). For the 0.5 box that is 4.1 and 5.9; turned by
  // 45 degrees, its half diagonal 0.70711 takes the place of 0.5.
  float enterX, leaveX;  // mover centre x between which its capsule overlaps the volume
};

class TriggerVolumes : public PhysicsTest, public ::testing::WithParamInterface<Volume> {};

// The walk covers 400 steps of 1 cm, from x = 3 to about 7, which passes the widest volume's
// leaving point at about 6.11.
TEST_P(TriggerVolumes, a_mover_walking_through_a_volume_touches_it_exactly_while_inside) {
  const Volume& v = GetParam();
  floor();
  int t = trigger(v.shape, {5, 1, 0}, v.rotation);
  int m = mover(resting(3, 0, 0));
  // Within this distance of a limit either answer is accepted. For the plain box, contact is
  // demanded from 4.115 to 5.885 and ruled out below 4.085 and above 5.915.
  const float band = 0.015f;  // one step of the walk, plus the skin the mover hovers on
  bool entered = false, left = false;
  for (int frame = 0; frame < 400; ++frame) {
    // The downward part presses the mover to the floor at each step. The checks use the x it
    // really reached, not the one asked for.
    float x = world->moveMover(m, {0.01f, -0.05f, 0}).x;
    bool in = touching(m, t);
    if (x > v.enterX + band && x < v.leaveX - band) {
      ASSERT_TRUE(in) << "x " << x;
    }
    if (x < v.enterX - band || x > v.leaveX + band) {
      ASSERT_FALSE(in) << "x " << x;
    }
    // The order matters: leaving counts only after an entry, so the untouched frames on the way in
    // don't set it.
    entered |= in;
    left |= entered && !in;
  }
  // Without this, a mover that never left x = 3 would pass every check in the loop.
  EXPECT_TRUE(entered && left);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, TriggerVolumes,
    ::testing::Values(Volume{"box", {ShapeKind::Box, {0.5f, 0.5f, 0.5f}}, kUpright, 4.1f, 5.9f},
                      Volume{"box_turned_to_a_diamond",
                             {ShapeKind::Box, {0.5f, 0.5f, 0.5f}},
                             axisAngle({0, 1, 0}, 45),
                             5 - 0.4f - 0.70711f,
                             5 + 0.4f + 0.70711f},
                      Volume{"sphere", {ShapeKind::Sphere, {}, 0.5f}, kUpright, 4.1f, 5.9f},
                      Volume{
                          "capsule", {ShapeKind::Capsule, {}, 0.3f, 2.0f}, kUpright, 4.3f, 5.7f}),
    [](const auto& info) { return std::string(info.param.name); });

// Lists are compared whole, so an unexpected pair fails as surely as a missing one. A pair holds
// the solid or mover first and the volume second.
TEST_F(PhysicsTest, walls_touching_volumes_are_reported_and_volumes_never_pair_with_each_other) {
  int wall = box({0, 1, 0}, {0.1f, 1, 3});
  int floorId = floor();
  // Its near face is at x = 0.05, 5 cm inside the wall, whose face is at 0.1. Its underside at y =
  // 0.5 keeps it off the floor.
  int onWall = trigger({ShapeKind::Box, {0.5f, 0.5f, 0.5f}}, {0.55f, 1, 0});
  int overlapping = trigger({ShapeKind::Sphere, {}, 0.4f}, {0.95f, 1, 0});  // into onWall
  int clear = trigger({ShapeKind::Box, {0.5f, 0.5f, 0.5f}}, {5, 2, 0});
  trigger({ShapeKind::Box, {0.5f, 0.5f, 0.5f}}, {-0.605f, 1, 0});  // 5 mm short of the wall
  trigger({ShapeKind::Capsule, {}, 0.3f, 1.0f}, {-5, 2, 0});
  // Half of its 1 m height reaches down to y = -0.05, so it dips 5 cm into the floor.
  int onFloor = trigger({ShapeKind::Capsule, {}, 0.3f, 1.0f}, {-3, 0.45f, 0});
  int m = mover(resting(3, 0, 3));
  std::vector<std::pair<int, int>> expected{{wall, onWall}, {floorId, onFloor}};
  EXPECT_EQ(contacts(), expected);

  // The mover walks into two volumes at once; the list stays sorted, each pair once.
  world->setTransform(clear, {3, 1, 3}, kUpright);
  // The two volumes overlap each other here as well, and still only their pairs with the mover may
  // appear.
  world->setTransform(overlapping, {3.5f, 1, 3}, kUpright);
  world->moveMover(m, {0.01f, 0, 0});
  expected = {{wall, onWall}, {floorId, onFloor}, {m, overlapping}, {m, clear}};
  // Sorting here spares the test from assuming how the mover's and the volumes' ids compare.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(contacts(), expected);
}

TEST_F(PhysicsTest, a_volume_moved_onto_a_mover_that_stands_still_touches_it_and_then_leaves) {
  floor();
  int m = mover(resting(0, 0, 0));
  int t = trigger({ShapeKind::Sphere, {}, 0.5f}, {4, 1, 0});
  EXPECT_FALSE(touching(m, t));
  // The centres are 0.6 apart and the radii add up to 0.9, so they overlap. At 1.2 along z,
  // further down, they don't. The mover itself is never moved, so the contact must follow from the
  // volume's change alone.
  world->setTransform(t, {0.6f, 1, 0}, kUpright);
  EXPECT_TRUE(touching(m, t));
  EXPECT_TRUE(touching(m, t));  // and it stays, frame after frame
  world->setTransform(t, {0, 1, 1.2f}, kUpright);
  EXPECT_FALSE(touching(m, t));
}

// ---- switched off and removed ----

enum class Gone { Disabled, Removed };

class GoneShapes : public PhysicsTest, public ::testing::WithParamInterface<Gone> {
 protected:
  // Runs the same test both ways: a disabled shape keeps its id and can return, a removed one
  // can't.
  void goAway(int id) {
    if (GetParam() == Gone::Disabled)
      world->setEnabled(id, false);
    else
      world->remove(id);
  }
};

TEST_P(GoneShapes, a_gone_wall_neither_blocks_nor_counts_for_the_probe) {
  floor();
  int wall = box({2.5f, 1.5f, 0}, {0.5f, 1.5f, 5});
  int m = mover(resting(0, 0, 0));
  // Shows that the wall answers this probe first. The sphere's lowest point is y = 0.9, so the
  // floor can't cause the hit.
  ASSERT_TRUE(world->checkSphere({2.5f, 1, 0}, 0.1f, kAllLayers));
  goAway(wall);
  EXPECT_FALSE(world->checkSphere({2.5f, 1, 0}, 0.1f, kAllLayers));
  // 100 steps of 0.05 make 5 m, straight through where the wall stood at x = 2 to 3.
  EXPECT_NEAR(walk(m, {0.05f, -0.05f, 0}, 100).x, 5.0f, 1e-3f);
}

TEST_P(GoneShapes, a_gone_volume_or_mover_loses_its_contacts) {
  floor();
  int m = mover(resting(0, 0, 0));
  int a = trigger({ShapeKind::Box, {1, 1, 1}}, {0.5f, 1, 0});
  int b = trigger({ShapeKind::Sphere, {}, 0.6f}, {-0.5f, 1, 0});
  ASSERT_TRUE(touching(m, a) && touching(m, b));
  goAway(a);
  EXPECT_EQ(contacts(), (std::vector<std::pair<int, int>>{{m, b}}));
  // The second volume is still on, but touches nothing solid once the mover is gone.
  goAway(m);
  EXPECT_TRUE(contacts().empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, GoneShapes, ::testing::Values(Gone::Disabled, Gone::Removed),
                         [](const auto& info) {
                           return info.param == Gone::Disabled ? "disabled" : "removed";
                         });

TEST_F(PhysicsTest, a_shape_switched_back_on_takes_part_again_where_it_was_moved_meanwhile) {
  floor();
  int m = mover(resting(0, 0, 0));
  int t = trigger({ShapeKind::Box, {0.5f, 0.5f, 0.5f}}, {6, 1, 0});
  int wall = box({2.5f, 1.5f, 0}, {0.5f, 1.5f, 5});
  world->setEnabled(t, false);
  world->setEnabled(wall, false);
  // Moved while off: it must not touch the mover yet, and must be found here, not at x = 6, once
  // it is back on.
  world->setTransform(t, {0, 1, 0}, kUpright);
  EXPECT_TRUE(contacts().empty());
  world->setEnabled(t, true);
  world->setEnabled(wall, true);
  EXPECT_EQ(contacts(), (std::vector<std::pair<int, int>>{{m, t}}));
  // Unblocked, the walk would end at x = 5. The wall's face is at x = 2, so the mover's centre has
  // to stop more than a radius before it.
  EXPECT_LT(walk(m, {0.05f, -0.05f, 0}, 100).x, 2.0f - shape.radius);
}

TEST_F(PhysicsTest, a_switched_off_mover_stays_put_and_a_moved_one_starts_from_where_it_was_put) {
  floor();
  int m = mover(resting(0, 0, 0));
  world->setEnabled(m, false);
  // The position comes back bit for bit, although a 1 m move was asked for.
  EXPECT_TRUE(sameBits(world->moveMover(m, {1, 0, 0}), resting(0, 0, 0)));
  world->setTransform(m, resting(3, 0, 1), kUpright);
  world->setEnabled(m, true);
  // The mover was put at resting height, so the floor takes up the whole downward move and the
  // position doesn't change.
  EXPECT_TRUE(sameBits(world->moveMover(m, {0, -0.1f, 0}), resting(3, 0, 1)));
}

TEST_F(PhysicsTest, ids_that_name_nothing_are_ignored) {
  int t = trigger({ShapeKind::Box, {1, 1, 1}}, {0, 0, 0});
  world->remove(t);
  // Covers an id that was valid until its removal, a negative one and one never handed out. Moving
  // any of them returns the zero vector.
  for (int id : {t, -1, 999}) {
    world->setTransform(id, {1, 2, 3}, kUpright);
    world->setEnabled(id, true);
    world->remove(id);
    EXPECT_TRUE(sameBits(world->moveMover(id, {1, 0, 0}), Vec3(0)));
  }
  EXPECT_TRUE(contacts().empty());
}

}  // namespace
}  // namespace dh::engine::test
