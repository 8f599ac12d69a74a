// A door's leaf swung by its hinge into a player who stands in its way: a pushing leaf shoves
// him out of its path every frame; any other solid is left to the player's own moves.
#include <gtest/gtest.h>

#include <cmath>

#include "support/TestSupport.h"

namespace dh {
namespace {

using dh::test::TestGame;

struct Swing {
  const char* name;
  bool pushes;
  Vec3 standsAt;
  bool shoved;  // whether the player is moved at all
};

class DoorPush : public ::testing::TestWithParam<Swing> {
 protected:
  TestGame t;
  engine::Object* hinge = nullptr;
  engine::Object* leaf = nullptr;
  engine::Object* player = nullptr;

  void SetUp() override {
    engine::Object& ground = t.object("Floor", nullptr, {0, -0.5f, 0});
    t.solid(ground, {20, 1, 20});
    // The leaf hangs from a hinge at the origin and reaches 1.28 m along +x while shut, as the
    // hotel's doors do.
    hinge = &t.object("Hinge");
    leaf = &t.object("Leaf", hinge, {0.65f, 1.09f, 0});
    leaf->setLocalScale({1.28f, 2.18f, 0.06f});
    auto c = std::make_unique<engine::ColliderComponent>();
    c->pushes = GetParam().pushes;
    t.world().registerCollider(*leaf->addComponent(std::move(c)));
    player = &t.player(GetParam().standsAt);
    t.frames(2);
  }

  // How far the player's axis stands from the leaf's box, across the floor.
  float clearance() const {
    const Vec3 p = player->position();
    const glm::mat4 m = leaf->worldMatrix();
    const Vec3 local = Vec3(glm::inverse(m) * Vec4(p.x, 1.09f, p.z, 1.0f));
    const Vec3 scale = leaf->worldScale();
    return glm::length(glm::max(glm::abs(local) - Vec3(0.5f), Vec3(0.0f)) * scale);
  }
};

TEST_P(DoorPush, the_leaf_swings_a_quarter_turn_past_where_he_stands) {
  const Vec3 before = player->position();
  float closest = 1e9f;
  // A quarter turn toward +z in 0.9 s, as a door opens.
  for (int f = 1; f <= 54; ++f) {
    hinge->setLocalRotation(glm::angleAxis(glm::radians(-90.0f * f / 54), Vec3(0, 1, 0)));
    t.frame();
    closest = std::min(closest, clearance());
  }
  if (GetParam().pushes) {
    // Out to the capsule's radius, give or take the slop a resting capsule is left at.
    EXPECT_GE(closest, 0.4f - 1e-3f) << "the leaf came into his body";
    EXPECT_NEAR(player->position().y, before.y, 1e-4f) << "pushed across the floor, not up";
  } else {
    EXPECT_LT(closest, 0.4f - 1e-3f) << "a leaf that does not push passes into him";
  }
  if (GetParam().shoved)
    EXPECT_GT(glm::distance(player->position(), before), 0.3f);
  else
    EXPECT_EQ(player->position(), before) << "nobody in the way: not moved by a hair";
}

INSTANTIATE_TEST_SUITE_P(
    Swings, DoorPush,
    ::testing::Values(Swing{"in_the_way_of_a_pushing_leaf", true, {0.65f, 0.92f, 0.8f}, true},
                      Swing{"in_the_way_of_a_plain_solid", false, {0.65f, 0.92f, 0.8f}, false},
                      Swing{"behind_the_leaf_as_it_opens", true, {0.65f, 0.92f, -0.8f}, false},
                      Swing{"beyond_its_reach", true, {2.5f, 0.92f, 0.8f}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dh
