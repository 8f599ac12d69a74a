// What the still walls hide from the eye: a mesh wholly behind them is left out, and one seen
// through a doorway, past a wall's end or nearer than the wall is kept.
#include "frontend/render/Occlusion.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "frontend/render/SceneView.h"
#include "support/CaseName.h"

namespace dh::frontend {
namespace {

struct Box {
  Vec3 at, size;
};

struct HideCase {
  const char* what;
  std::vector<Box> walls;
  Vec3 sphereAt;
  float radius;
  bool hidden;
};

// The eye stands 1.6 m up at the origin, looking along +z.
const Vec3 kEye(0, 1.6f, 0);
// A wall 10 m ahead with a doorway 1.2 m wide in the middle, and a floor under it all.
const Box kLeftOfDoor{{-2.6f, 1.5f, 10}, {4, 3, 0.2f}},
    kRightOfDoor{{2.6f, 1.5f, 10}, {4, 3, 0.2f}};
const Box kFloor{{0, -0.1f, 10}, {30, 0.2f, 30}};

class OcclusionHides : public ::testing::TestWithParam<HideCase> {};

TEST_P(OcclusionHides, only_what_lies_wholly_behind_the_walls) {
  const HideCase& c = GetParam();
  const glm::mat4 viewProjection =
      glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.05f, 200.0f) *
      glView(kEye, Quat(1, 0, 0, 0));
  OcclusionBuffer buffer(viewProjection, kEye);
  for (const Box& b : c.walls)
    buffer.addBox(glm::scale(glm::translate(glm::mat4(1.0f), b.at), b.size));
  EXPECT_EQ(buffer.hides(c.sphereAt, c.radius), c.hidden);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OcclusionHides,
    ::testing::Values(
        HideCase{"behind_the_wall", {kLeftOfDoor, kRightOfDoor}, {-2.5f, 1.5f, 14}, 0.5f, true},
        HideCase{"through_the_doorway", {kLeftOfDoor, kRightOfDoor}, {0, 1.5f, 14}, 0.3f, false},
        HideCase{"half_behind_the_door_post",
                 {kLeftOfDoor, kRightOfDoor},
                 {0.8f, 1.5f, 14},
                 0.5f,
                 false},
        HideCase{
            "in_front_of_the_wall", {kLeftOfDoor, kRightOfDoor}, {-2.5f, 1.5f, 6}, 0.5f, false},
        HideCase{
            "past_the_end_of_the_wall", {kLeftOfDoor, kRightOfDoor}, {6.5f, 1.5f, 12}, 0.5f, false},
        HideCase{"reaching_nearer_than_the_wall", {kLeftOfDoor}, {-2.5f, 1.5f, 10.6f}, 0.8f, false},
        // Where two walls meet, neither covers the pixels along the seam alone.
        HideCase{"at_the_foot_of_the_wall", {kFloor, kLeftOfDoor}, {-2.5f, 0.3f, 14}, 0.3f, true},
        HideCase{
            "on_the_floor_before_the_wall", {kFloor, kLeftOfDoor}, {-2.5f, 0.3f, 8}, 0.3f, false},
        // A wall beside the eye runs on behind it: cut off short of the eye, it still hides.
        HideCase{"behind_a_wall_reaching_past_the_eye",
                 {{{-1, 1.5f, 5}, {0.2f, 3, 20}}},
                 {-3, 1.5f, 6},
                 0.4f,
                 true},
        HideCase{"round_the_eye", {kLeftOfDoor}, {-2.5f, 1.5f, 14}, 20.0f, false},
        HideCase{"inside_a_box_round_the_eye", {{kEye, {6, 6, 6}}}, {0, 1.5f, 8}, 0.3f, false},
        HideCase{"with_no_walls", {}, {0, 1.5f, 14}, 0.3f, false}),
    [](const auto& i) { return test::caseName(i.param.what); });

}  // namespace
}  // namespace dh::frontend
