// The chase nightmare's clock: Drubo released at 10 s, the jump scare on capture or at 70 s, the
// midnight scene 2 s after the scare, on game time.
#include <optional>

#include "player/Bodies.h"
#include "player/BodyRig.h"

namespace dh::test {
namespace {

// The base is built first, so its TestGame is ready when the member initialisers below call
// hidden().
struct NightmareRig : BodyRig<CharacterControler2> {
  engine::Object& drubo = hidden("DruboRunning");
  engine::Object& head = hidden("DrubosHead");
  engine::Object& scream = hidden("JumpscareSound");
  engine::Object& overlay = hidden("JumpScareUi");

  NightmareRig() {
    body.Gravity = 0;
    body.DruboRunnign = wire(drubo);
    body.DrubosHead = wire(head);
    body.JumpscareSound = wire(scream);
    body.JumpScareUi = wire(overlay);
  }
  // The props start inactive, so finding one active later proves that the body switched it on.
  engine::Object& hidden(const char* name) {
    engine::Object& o = t.object(name);
    o.setActive(false);
    return o;
  }
  // Game time until `time` has passed (and the scene has not been replaced).
  void until(double time) {
    while (t.game().clock().time < time && t.game().sceneName().empty()) t.frame();
  }
  bool scared() const { return head.activeSelf() && scream.activeSelf() && overlay.activeSelf(); }
  // When the midnight scene was asked for, with the advert asked for just before it.
  std::optional<double> midnightLoadedAt() {
    // Searches the trace for the first load request and returns its time, or nothing if there is
    // none. The scene name and the advert directly before it are checked on the way, so each call
    // repeats those expectations.
    const auto& ev = t.game().trace().events();
    for (size_t i = 0; i < ev.size(); ++i) {
      if (ev[i].event != "load-request") continue;
      EXPECT_EQ(*ev[i].field("name"), "ThirdMIDNight");
      EXPECT_TRUE(i > 0 && ev[i - 1].event == "ad" && *ev[i - 1].field("call") == "interstitial");
      return ev[i].time;
    }
    return std::nullopt;
  }
};

constexpr double kDt = TestGame::kFrame;

TEST(CharacterControler2Clock, releases_drubo_at_10s_scares_at_70s_and_leaves_at_72s) {
  NightmareRig r;
  // Time moves in whole frames, so an event is checked one frame before its due time and two
  // frames after, leaving room for rounding.
  r.until(10.0 - kDt);
  EXPECT_FALSE(r.drubo.activeSelf());
  r.until(10.0 + 2 * kDt);
  EXPECT_TRUE(r.drubo.activeSelf());

  r.until(70.0 - kDt);
  EXPECT_FALSE(r.head.activeSelf());
  r.until(70.0 + 2 * kDt);
  EXPECT_TRUE(r.scared());
  // The scare and the scene change are separate steps, two seconds apart.
  EXPECT_FALSE(r.midnightLoadedAt());

  r.until(75.0);
  ASSERT_TRUE(r.midnightLoadedAt());
  EXPECT_NEAR(*r.midnightLoadedAt(), 72.0, 2 * kDt);
  EXPECT_EQ(r.t.count("load-request"), 1);
}

TEST(CharacterControler2Clock, capture_scares_next_frame_and_leaves_2s_later) {
  NightmareRig r;
  r.until(30.0);
  EXPECT_TRUE(r.drubo.activeSelf());
  EXPECT_FALSE(r.head.activeSelf());
  // Set by hand in place of a catcher. The two seconds run from this capture, so the load is due
  // near 32, not 72.
  r.t.flags().CharacterControler2.JumpScareBool = true;  // the catcher's volume
  double caught = r.t.game().clock().time;
  r.t.frame();
  EXPECT_TRUE(r.scared());
  r.until(40.0);
  ASSERT_TRUE(r.midnightLoadedAt());
  EXPECT_NEAR(*r.midnightLoadedAt(), caught + 2.0, 2 * kDt);
}

TEST(CharacterControler2Clock, a_second_visit_after_a_capture_scares_in_the_first_frame) {
  NightmareRig r;
  r.t.flags().CharacterControler2.JumpScareBool = true;  // never cleared since the first visit
  r.t.frame();
  EXPECT_TRUE(r.scared());
  // The scare comes long before the ten seconds are up, so Drubo has not been released.
  EXPECT_FALSE(r.drubo.activeSelf());
  r.until(5.0);
  ASSERT_TRUE(r.midnightLoadedAt());
  EXPECT_NEAR(*r.midnightLoadedAt(), 2.0, 2 * kDt);
}

TEST(CharacterControler2Clock, stands_still_while_the_game_is_paused) {
  NightmareRig r;
  r.t.game().setTimeScale(0);
  // These fifteen seconds are frames with no game time. The clock still reads 0 afterwards, so the
  // release stays due at 10.
  r.t.seconds(15);
  EXPECT_FALSE(r.drubo.activeSelf());
  r.t.game().setTimeScale(1);
  r.until(10.0 - kDt);
  EXPECT_FALSE(r.drubo.activeSelf());
  r.until(10.0 + 2 * kDt);
  EXPECT_TRUE(r.drubo.activeSelf());
}

TEST(CharacterControler2Clock, the_player_can_still_run_during_the_scare) {
  NightmareRig r;
  r.t.flags().CharacterControler2.JumpScareBool = true;
  // Start-up and scare both happen in this frame, so the step measured below falls wholly within
  // the scare.
  r.t.frame();
  r.t.hold(Key::LeftShift);
  r.t.axis("Vertical", 1);
  Vec3 before = r.position();
  r.t.frame();
  // The sprint factor here is 2, giving 24 units per second or 0.4 in one frame.
  EXPECT_NEAR(r.position().z - before.z, 12.0f * 2.0f * static_cast<float>(kDt), 1e-4);
}

}  // namespace
}  // namespace dh::test
