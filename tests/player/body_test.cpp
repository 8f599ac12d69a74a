// The walking body of the nights: gaits, displacement, gravity, the measured speed and the
// footsteps that trail it by a frame.
#include <cmath>

#include "player/Bodies.h"
#include "player/BodyRig.h"

namespace dh::test {
namespace {

// Length of one rig frame as a float, so expected displacements come out as units per second times
// kDt.
constexpr float kDt = static_cast<float>(TestGame::kFrame);

using Rig = BodyRig<CharacterControler>;

// ---- gaits ----

struct GaitCase {
  const char* name;
  // The key and the three flags a case sets: shift holds Left Shift, canSprint goes to CanS,
  // slowed to SlowD and held to StopW.
  bool shift, canSprint, slowed, held;
  float pitch, bobFactor, speedM;
  bool sprinting;
};
void PrintTo(const GaitCase& c, std::ostream* os) { *os << c.name; }

class Gaits : public ::testing::TestWithParam<GaitCase> {};

TEST_P(Gaits, sets_pitch_bob_and_speed_from_the_flags) {
  const GaitCase& c = GetParam();
  Rig r;
  r.body.Gravity = 0;
  // Start-up runs inside this frame and writes StopW, CanS and CamM itself, so the case's values
  // must be set after it or they would be overwritten.
  r.t.frame();  // scene start
  auto& f = r.t.flags().CharacterControler;
  f.CamM = 2.0f;  // shows that the bob is scaled by CamM, and that holding still is not
  f.CanS = c.canSprint;
  f.SlowD = c.slowed;
  f.StopW = c.held;
  if (c.shift) r.t.hold(Key::LeftShift);
  r.t.frame();

  EXPECT_FLOAT_EQ(r.steps.pitch(), c.pitch);
  // Walking expects 2 × 0.7 = 1.4. A held body expects plain 1 whatever CamM is, so the bobFactor
  // of that case is not read.
  EXPECT_FLOAT_EQ(r.cam.speed(), c.held ? 1.0f : 2.0f * c.bobFactor);
  EXPECT_FLOAT_EQ(f.speedM, c.speedM);
  // Sprinting tells which gait the key and CanS choose, not how fast the body goes: with SlowD or
  // StopW set it stays true while speedM drops to 0.5 or 0.
  EXPECT_EQ(f.Sprinting, c.sprinting);
  EXPECT_EQ(f.NormalWalking, !c.sprinting);
}

INSTANTIATE_TEST_SUITE_P(
    CharacterControler, Gaits,
    ::testing::Values(
        GaitCase{"walking", false, true, false, false, 0.9f, 0.7f, 1.0f, false},
        GaitCase{"sprinting", true, true, false, false, 1.2f, 1.2f, 1.4f, true},
        GaitCase{"shift_where_sprint_is_forbidden", true, false, false, false, 0.9f, 0.7f, 1.0f,
                 false},
        GaitCase{"slowed_walking", false, true, true, false, 0.7f, 0.5f, 0.5f, false},
        GaitCase{"slowed_wins_over_sprint", true, true, true, false, 0.7f, 0.5f, 0.5f, true},
        GaitCase{"held_still_wins_over_all", true, true, true, true, 0.0f, 0.0f, 0.0f, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- displacement ----

struct StepCase {
  const char* name;
  float h, v;
  bool shift;
  float yaw;
  Vec3 perSecond;  // expected world velocity
};
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class Displacement : public ::testing::TestWithParam<StepCase> {};

TEST_P(Displacement, follows_axes_body_heading_and_speed_factor) {
  const StepCase& c = GetParam();
  Rig r;
  r.body.Gravity = 0;  // nothing but the axes moves the body
  // A yaw of 90 turns the body's +z onto world +x, which is why the turned case expects its
  // forward motion in x.
  r.player.setLocalRotation(axisAngle({0, 1, 0}, c.yaw));
  r.t.frame();
  if (c.shift) r.t.hold(Key::LeftShift);
  r.t.axis("Horizontal", c.h);
  r.t.axis("Vertical", c.v);
  // Taken after the start-up frame, so the difference covers exactly one frame of input.
  Vec3 before = r.position();
  r.t.frame();
  Vec3 moved = r.position() - before;
  EXPECT_NEAR(moved.x, c.perSecond.x * kDt, 1e-4);
  EXPECT_NEAR(moved.y, 0.0f, 1e-6);
  EXPECT_NEAR(moved.z, c.perSecond.z * kDt, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    CharacterControler, Displacement,
    ::testing::Values(StepCase{"forward", 0, 1, false, 0, {0, 0, 12}},
                      StepCase{"right", 1, 0, false, 0, {12, 0, 0}},
                      StepCase{"diagonal_unnormalised", 1, 1, false, 0, {12, 0, 12}},
                      StepCase{"half_back", 0, -0.5f, false, 0, {0, 0, -6}},
                      StepCase{"sprint_factor", 0, 1, true, 0, {0, 0, 12 * 1.4f}},
                      StepCase{"forward_after_turning_right", 0, 1, false, 90, {12, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CharacterControlerMotion, diagonal_speed_is_sqrt2_times_one_axis) {
  Rig r;
  r.body.Gravity = 0;
  // The first frame measures speed from the origin, not from the start position, so it has to pass
  // before speedPerSec means anything here.
  r.t.frame();
  r.t.axis("Horizontal", 1);
  r.t.axis("Vertical", 1);
  r.t.frame();
  EXPECT_NEAR(r.body.speedPerSec, 12.0f * std::sqrt(2.0f), 1e-3);
}

// ---- gravity and the ground ----

TEST(CharacterControlerMotion, falls_with_constant_acceleration_and_counts_as_walking) {
  Rig r({0, 50, 0});
  float y0 = r.position().y;
  // The steps 1 to 30 add up to 465, so the drop is 465 × 10 dt². The continuous formula would
  // give 450; the extra 15 comes from updating velocity before moving.
  const int n = 30;
  r.t.frames(n);
  // Velocity is updated before the move: after k frames it is -10 k dt.
  float drop = 10.0f * kDt * kDt * (n * (n + 1) / 2.0f);
  EXPECT_NEAR(y0 - r.position().y, drop, 1e-3);
  // Walking is judged by the measured speed, and a fall counts like a step.
  EXPECT_TRUE(r.cam.getBool("Iswalking"));
  EXPECT_FALSE(r.steps.muted());
}

struct GroundCase {
  const char* name;
  // The rig's ground mask holds kFloorLayer only. A floor on layer 5 still stops the body but
  // leaves isGrounded false.
  int floorLayer;
  bool probeSeesFloor;
};
void PrintTo(const GroundCase& c, std::ostream* os) { *os << c.name; }

class GroundHold : public ::testing::TestWithParam<GroundCase> {};

TEST_P(GroundHold, standing_holds_the_fall_speed_at_minus_two_only_where_the_probe_sees_ground) {
  const GroundCase& c = GetParam();
  Rig r({0, 1.1f, 0});
  engine::Object& floor = r.floor(c.floorLayer);
  r.t.seconds(2.0);  // settle, then stand long enough for an unheld fall speed to reach -20

  EXPECT_EQ(r.body.isGrounded, c.probeSeesFloor);
  // The speed is measured from real movement, not from the stored fall speed, so both cases read 0
  // even where that fall speed keeps growing.
  EXPECT_FLOAT_EQ(r.body.speedPerSec, 0.0f);
  EXPECT_TRUE(r.steps.muted());
  EXPECT_FALSE(r.cam.getBool("Iswalking"));

  // Taking the floor away lets the stored fall speed show as one frame's drop. Held, it is 2 plus
  // two gravity steps of 10 dt; unheld for two seconds, it is near 20, hence the bound of 15.
  floor.setActive(false);
  float y0 = r.position().y;
  r.t.frame();
  float drop = y0 - r.position().y;
  if (c.probeSeesFloor)
    EXPECT_NEAR(drop, (2.0f + 2.0f * 10.0f * kDt) * kDt, 1e-4);
  else
    EXPECT_GT(drop, 15.0f * kDt);
}

INSTANTIATE_TEST_SUITE_P(CharacterControler, GroundHold,
                         ::testing::Values(GroundCase{"floor_on_ground_layer", kFloorLayer, true},
                                           GroundCase{"floor_on_other_layer", 5, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- measured speed and footsteps ----

struct FirstFrameCase {
  const char* name;
  // The previous position starts at zero, so the first measured speed is the distance from the
  // origin over dt. For {3, 1, 4} that is about 5.1 × 60 = 306; for a height of 0.01 it is 0.6,
  // too slow to count as walking.
  Vec3 start;
  bool walkingInFirstFrame;
};
void PrintTo(const FirstFrameCase& c, std::ostream* os) { *os << c.name; }

class FirstFrame : public ::testing::TestWithParam<FirstFrameCase> {};

TEST_P(FirstFrame, measures_from_the_origin_and_sounds_a_frame_later) {
  const FirstFrameCase& c = GetParam();
  Rig r(c.start);
  r.body.Gravity = 0;
  r.t.frame();
  EXPECT_NEAR(r.body.speedPerSec, glm::length(c.start) / kDt, 1e-2);
  EXPECT_EQ(r.cam.getBool("Iswalking"), c.walkingInFirstFrame);
  EXPECT_TRUE(r.steps.muted());  // start-up mutes, and frame 1 applies the start-up's "silent"
  // The footsteps now take up the first frame's result, while the body, which has not moved,
  // already measures as standing. The third frame then mutes them again.
  r.t.frame();
  EXPECT_EQ(r.steps.muted(), !c.walkingInFirstFrame);
  EXPECT_FALSE(r.cam.getBool("Iswalking"));
  r.t.frame();
  EXPECT_TRUE(r.steps.muted());
}

INSTANTIATE_TEST_SUITE_P(
    CharacterControler, FirstFrame,
    ::testing::Values(FirstFrameCase{"away_from_origin", {3, 1, 4}, true},
                      FirstFrameCase{"at_the_origin", {0, 0, 0}, false},
                      FirstFrameCase{"within_one_frame_step_of_origin", {0, 0.01f, 0}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CharacterControlerFootsteps, follow_walking_one_frame_late) {
  // Starting at the origin keeps the first measured speed at 0. From elsewhere the first frame
  // would count as walking and unmute the steps in the second, where they must still be silent.
  Rig r({0, 0, 0});
  r.body.Gravity = 0;
  r.t.frame();
  r.t.axis("Vertical", 1);
  r.t.frame();
  EXPECT_TRUE(r.cam.getBool("Iswalking"));
  EXPECT_TRUE(r.steps.muted());
  r.t.frame();
  EXPECT_FALSE(r.steps.muted());
  // The body stops in the very next frame, but the steps sound through it, since they use the
  // result of the frame before.
  r.t.axis("Vertical", 0);
  r.t.frame();
  EXPECT_FALSE(r.cam.getBool("Iswalking"));
  EXPECT_FALSE(r.steps.muted());
  r.t.frame();
  EXPECT_TRUE(r.steps.muted());
}

TEST(CharacterControlerFootsteps, a_paused_frame_counts_as_standing_still) {
  Rig r({0, 0, 0});
  r.body.Gravity = 0;
  r.t.frame();
  r.t.axis("Vertical", 1);
  // Two frames are enough to unmute the steps; the third makes sure they are running before the
  // pause.
  r.t.frames(3);
  ASSERT_FALSE(r.steps.muted());

  r.t.game().setTimeScale(0);
  Vec3 before = r.position();
  r.t.frame();
  EXPECT_EQ(r.position(), before);
  // Nothing moved and no time passed, so the speed is 0 / 0. NaN is not greater than any number,
  // so the body counts as standing.
  EXPECT_TRUE(std::isnan(r.body.speedPerSec));
  EXPECT_FALSE(r.cam.getBool("Iswalking"));
  EXPECT_FALSE(r.steps.muted());
  r.t.frame();
  EXPECT_TRUE(r.steps.muted());
}

TEST(CharacterControlerFootsteps, held_still_but_falling_still_counts_as_walking) {
  Rig r({0, 50, 0});
  r.t.frame();
  // Set after the first frame because start-up clears StopW. It brings speedM to 0, which stops
  // the axes but not gravity, so the measured speed comes from the fall alone.
  r.t.flags().CharacterControler.StopW = true;
  r.t.axis("Vertical", 1);
  r.t.frames(20);
  EXPECT_FLOAT_EQ(r.t.flags().CharacterControler.speedM, 0.0f);
  EXPECT_TRUE(r.cam.getBool("Iswalking"));
  EXPECT_FLOAT_EQ(r.position().x, 0.0f);
  EXPECT_FLOAT_EQ(r.position().z, 0.0f);
}

}  // namespace
}  // namespace dh::test
