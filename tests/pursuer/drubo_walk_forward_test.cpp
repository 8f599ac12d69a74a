// The first nightmare's walker: distance per second of game time, whatever the frame rate, and
// only along +z.
#include <gtest/gtest.h>

#include "pursuer/DruboWalkForward.h"
#include "support/TestSupport.h"

namespace {

using namespace dh;
using dh::test::TestGame;

struct WalkCase {
  const char* name;
  float speed;
  // Passed to every frame of the case, so the same two seconds are 120 steps at 1/60 and 60 at
  // 1/30.
  double frameSeconds;
  float timeScale;
  // A displacement, compared with the distance moved and not with the final position.
  Vec3 after2s;  // from (1, 0, 5), facing sideways
};

class DruboWalks : public ::testing::TestWithParam<WalkCase> {};

TEST_P(DruboWalks, along_z_by_speed_times_game_time) {
  const WalkCase& c = GetParam();
  TestGame t;
  engine::Object& drubo = t.object("Drubo", nullptr, {1, 0, 5});
  // Turned to face +x, so a walk along his own forward would show up in x and fail.
  drubo.setLocalRotation(fromEuler({0, 90, 0}));
  t.script<DruboWalkForward>(drubo, "DruboWalkForward").speed = c.speed;
  t.game().setTimeScale(c.timeScale);
  t.frame(c.frameSeconds);  // start
  Vec3 before = drubo.position();
  t.seconds(2.0, c.frameSeconds);
  Vec3 moved = drubo.position() - before;
  EXPECT_NEAR(moved.x, c.after2s.x, 1e-3);
  EXPECT_NEAR(moved.y, c.after2s.y, 1e-3);
  // Wider than the other axes: 0.05 is one step of 1.5 / 30, so one frame more or less in the two
  // seconds does not matter.
  EXPECT_NEAR(moved.z, c.after2s.z, 0.05);
}

INSTANTIATE_TEST_SUITE_P(
    Nightmare, DruboWalks,
    ::testing::Values(WalkCase{"at_sixty_frames", 1.5f, 1.0 / 60, 1.0f, {0, 0, 3.0f}},
                      WalkCase{"at_thirty_frames", 1.5f, 1.0 / 30, 1.0f, {0, 0, 3.0f}},
                      WalkCase{"standing", 0.0f, 1.0 / 60, 1.0f, {0, 0, 0}},
                      WalkCase{"backwards", -2.0f, 1.0 / 60, 1.0f, {0, 0, -4.0f}},
                      WalkCase{"paused", 1.5f, 1.0 / 60, 0.0f, {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
