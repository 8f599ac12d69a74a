// The physics world never hands the library a shape or a position outside the world's bounds:
// outsize numbers from a script or a scale change are clamped at the boundary, the mover's own
// results included. Near the float range the library's broadphase tree corrupts the heap.
#include <cfloat>

#include "physics/PhysicsFixture.h"

namespace dh::engine::test {
namespace {

bool inWorld(Vec3 p) {
  return std::abs(p.x) <= kWorldLimit && std::abs(p.y) <= kWorldLimit &&
         std::abs(p.z) <= kWorldLimit;
}

TEST_F(PhysicsTest, outsize_shapes_positions_and_moves_are_kept_inside_the_world) {
  floor();
  int huge = box({0, 0, 0}, {FLT_MAX, 1, 1});
  sphere({3e38f, 0, 0}, 3e38f);
  capsule({0, 0, -3e38f}, 3e38f, FLT_MAX);
  int volume = trigger({ShapeKind::Box, {1, 1, 1}}, {0, 1, 0});
  MoverShape giant = shape;
  giant.radius = giant.height = giant.skin = 3e38f;
  world->addMover(giant, {0, 3e38f, 0}, 0);
  int m = mover(standing(5, 0, 5));
  EXPECT_FALSE(contacts().empty());

  world->setTransform(huge, {1e38f, -1e38f, 0}, kUpright);
  world->setTransform(volume, {-FLT_MAX, 0, 0}, kUpright);
  Vec3 p = world->moveMover(m, {1e38f, 0, 0});
  EXPECT_TRUE(inWorld(p)) << p.x;
  p = world->moveMover(m, {-FLT_MAX, FLT_MAX, 0});
  EXPECT_TRUE(inWorld(p)) << p.x << " " << p.y;
  contacts();
  EXPECT_TRUE(world->checkSphere({0, 0, 0}, FLT_MAX, kAllLayers));
  for (int i = 0; i < 3; ++i) world->moveMover(m, {0, -1, 0});
  contacts();
}

TEST_F(PhysicsTest, a_move_that_is_not_a_number_leaves_the_mover_where_it_was) {
  floor();
  int m = mover(standing(0, 0, 0));
  Vec3 before = world->moveMover(m, {0, -0.1f, 0});
  EXPECT_TRUE(sameBits(world->moveMover(m, {NAN, 0, 0}), before));
  EXPECT_TRUE(sameBits(world->moveMover(m, {INFINITY, -INFINITY, 0}), before));
}

}  // namespace
}  // namespace dh::engine::test
