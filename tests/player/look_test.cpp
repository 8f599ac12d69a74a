// Looking around: pitch within straight up and straight down on the view, yaw on the body, both
// scaled by the settings' factor.
#include "player/BodyRig.h"
#include "player/MouseLook.h"

namespace dh::test {
namespace {

// The view is a child of the body: yaw turns the body and carries the view along, while pitch
// stays on the view. The members are built in this order because each needs the ones before it.
struct LookRig {
  TestGame t;
  engine::Object& body = t.object("Body");
  engine::Object& view = t.object("View", &body, {0, 0.7f, 0});
  mouseLook& look = t.script<mouseLook>(view, "mouseLook");

  explicit LookRig(float sensitivityFactor = 1.0f) {
    look.playerBody = wire(body);
    t.flags().IntensityValue.MouseSens = sensitivityFactor;
  }
  float yaw() const { return toEuler(body.localRotation()).y; }
};

struct TurnCase {
  const char* name;
  float factor, mouseX;
  int frames;
  // Expected yaw is 100 degrees per second × factor × axis × time. Half left for 30 frames gives
  // 100 × 1 × -0.5 × 0.5 = -25.
  float degrees;
};
void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }

class Turning : public ::testing::TestWithParam<TurnCase> {};

TEST_P(Turning, turns_the_body_by_sensitivity_times_factor_per_second) {
  const TurnCase& c = GetParam();
  LookRig r(c.factor);
  r.t.axis("Mouse X", c.mouseX);
  r.t.frames(c.frames);
  EXPECT_NEAR(r.yaw(), c.degrees, 0.01f);
  // Yaw never reaches the view itself, which only pitches.
  EXPECT_NEAR(toEuler(r.view.localRotation()).y, 0.0f, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(mouseLook, Turning,
                         ::testing::Values(TurnCase{"full_right_one_second", 1, 1, 60, 100},
                                           TurnCase{"half_left_half_second", 1, -0.5f, 30, -25},
                                           TurnCase{"slider_at_25", 0.5f, 1, 60, 50},
                                           TurnCase{"factor_zero_before_settings", 0, 1, 60, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(mouseLook, pitch_stops_at_straight_up_and_down_and_leaves_the_limit_at_once) {
  LookRig r;
  r.t.axis("Mouse Y", 1);
  // Without a limit two seconds would reach -200. Negative xRotation looks up.
  r.t.seconds(2);
  EXPECT_FLOAT_EQ(r.look.xRotation, -90.0f);
  // The view tilts up: its forward points along +y.
  EXPECT_NEAR(rotate(r.view.localRotation(), {0, 0, 1}).y, 1.0f, 1e-5);

  // The stored angle itself is clamped, not just the view, so reversing the mouse works in the
  // next frame: -90 + 100 / 60 is about -88.3. Otherwise the overshoot would have to be unwound
  // first.
  r.t.axis("Mouse Y", -1);
  r.t.frame();
  EXPECT_NEAR(r.look.xRotation, -90.0f + 100.0f * TestGame::kFrame, 1e-3);

  // The way to +90 takes about 1.8 seconds, so three run well into the lower limit.
  r.t.seconds(3);
  EXPECT_FLOAT_EQ(r.look.xRotation, 90.0f);
  EXPECT_NEAR(rotate(r.view.localRotation(), {0, 0, 1}).y, -1.0f, 1e-5);
}

TEST(mouseLook, a_paused_frame_turns_nothing) {
  LookRig r;
  // The turn is scaled by game time, so full mouse input adds nothing while that stands still.
  r.t.game().setTimeScale(0);
  r.t.axis("Mouse X", 1);
  r.t.axis("Mouse Y", 1);
  r.t.frames(10);
  EXPECT_NEAR(r.yaw(), 0.0f, 1e-6);
  EXPECT_FLOAT_EQ(r.look.xRotation, 0.0f);
}

}  // namespace
}  // namespace dh::test
