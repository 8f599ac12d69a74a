// The onion challenge on a small stage: the countdown's display, the decision at time-out (and
// only then), the hunt that follows a miss, and the onions themselves.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "chores/OnionHunt.h"
#include "support/CaseName.h"
#include "support/TestSupport.h"

namespace dh {
namespace {

using engine::Object;
using test::TestGame;

struct CountdownCase {
  float seconds;
  const char* shown;
};

// Seconds are cut, never rounded, so 59.98 shows 00 :59. Minutes don't wrap into hours: 6000 s
// gives 6000 / 60 = 100. Time below zero and NaN both show as zero.
const CountdownCase kCountdown[] = {
    {60.0f, "01 :00"},
    {59.98f, "00 :59"},
    {9.99f, "00 :09"},
    {0.0f, "00 :00"},
    {0.01f, "00 :00"},
    {-0.016f, "00 :00"},
    {-75.0f, "00 :00"},
    {61.5f, "01 :01"},
    {3599.9f, "59 :59"},
    {6000.0f, "100 :00"},
    {std::numeric_limits<float>::quiet_NaN(), "00 :00"},
};

TEST(Countdown, shows_minutes_a_space_a_colon_and_seconds_and_never_a_negative_time) {
  for (const CountdownCase& c : kCountdown)
    EXPECT_EQ(countdownText(c.seconds), c.shown) << "at " << c.seconds << " s";
}

// The countdown object as the challenge desk switches it on, the onion count beside it, the two
// Drubos and one onion on the player's way.
class Challenge : public ::testing::Test {
 protected:
  // Every reference is wired before any frame runs, because the scripts' start happens in the
  // first frame. The constructor steps no frame itself, so each test must do so before it relies
  // on a started script.
  Challenge() {
    Object& manager = g.object("Onions");
    g.label(manager);
    onions = &g.script<OnionManager>(manager, "OnionManager");
    onions->OLText = manager.ref<TextLabel>(manager.component<engine::Text>());
    standing = &g.object("Drubo1");
    following = &g.object("DruboFollowing");
    clock = &g.object("Countdown");
    g.label(*clock);
    timer = &g.script<Timer>(*clock, "Timer");
    timer->TextT = clock->ref<TextLabel>(clock->component<engine::Text>());
    timer->Drubo1 = standing->ref<SceneObject>(standing);
    timer->DruboFollowing = following->ref<SceneObject>(following);
    Object& sound = g.object("PickUp");
    pickUp = &g.sound(sound);
    // Five units down z from the player, so nothing is picked up until a test moves him there.
    onion = &g.object("Onion", nullptr, {0, 1, 5});
    g.trigger(*onion, {1, 1, 1});
    g.script<onionD>(*onion, "onionD").OnionSoundPickUp = sound.ref<SoundSource>(pickUp);
    player = &g.player({0, 1, 0});
  }
  std::string countdown() const { return clock->component<engine::Text>()->text(); }
  std::string onionLabel() { return g.world().find("Onions")->component<engine::Text>()->text(); }
  int winLoads() const { return g.count("load-request", "name", "YouWIN"); }
  // Writes the count directly and leaves the onion object in the world. The manager notices the
  // zero only when a later frame runs.
  void takeAll() { g.flags().OnionManager.OnionLeft = 0; }

  TestGame g;
  OnionManager* onions = nullptr;
  Timer* timer = nullptr;
  Object* standing = nullptr;
  Object* following = nullptr;
  Object* clock = nullptr;
  Object* onion = nullptr;
  Object* player = nullptr;
  engine::SoundSourceComponent* pickUp = nullptr;
};

TEST_F(Challenge, an_onion_is_taken_by_the_player_alone_and_only_once) {
  g.frame();
  // Placed at the onion's own centre, so the two certainly overlap and only the kind of object can
  // decide.
  Object& box = g.object("Box", nullptr, {0, 1, 5});
  g.solid(box, {0.3f, 0.3f, 0.3f});
  g.frame();
  EXPECT_EQ(g.flags().OnionManager.OnionLeft, 40) << "a crate touching it takes nothing";
  g.teleport(*player, {0, 1, 5});
  g.frame();
  EXPECT_EQ(g.flags().OnionManager.OnionLeft, 39);
  EXPECT_EQ(pickUp->playSerial, 1u);
  EXPECT_EQ(g.world().find("Onion"), nullptr);
  // The player still stands on the spot, so a pick-up that fired again would bring the count below
  // 39.
  g.frames(3);
  EXPECT_EQ(g.flags().OnionManager.OnionLeft, 39);
  EXPECT_EQ(onionLabel(), "Onions Left : 39");
}

TEST_F(Challenge, the_display_starts_at_59_and_the_time_out_comes_one_frame_after_zero) {
  g.frame();
  // 60 s less one frame is just under 60, and cutting the fraction gives 59.
  EXPECT_EQ(countdown(), "00 :59") << "the first frame already counts";
  while (timer->timeV > 0.0f) g.frame();
  EXPECT_EQ(countdown(), "00 :00");
  EXPECT_FALSE(g.flags().Timer.TimeIsOut) << "the frame that crosses zero only counts down";
  g.frame();
  EXPECT_TRUE(g.flags().Timer.TimeIsOut);
  // The crossing frame may leave timeV below zero. The time-out puts it back to exactly 0.
  EXPECT_EQ(timer->timeV, 0.0f);
  EXPECT_EQ(countdown(), "00 :00");
  EXPECT_EQ(g.count("log", "text", "Time OUT!"), 1);
}

TEST_F(Challenge, every_onion_taken_early_wins_only_when_the_minute_is_up) {
  g.frame();
  takeAll();
  // About half the minute is left here, so the manager is done while the timer has decided
  // nothing.
  g.seconds(30);
  EXPECT_EQ(onionLabel(), "Onions Left : 0");
  EXPECT_TRUE(g.flags().OnionManager.DoneOnions);
  EXPECT_GT(g.count("log", "text", "You WIN"), 100) << "said every frame the count stays 0";
  EXPECT_EQ(winLoads(), 0);
  // 30 + 31 s passes the 60 s mark inside this stretch, and the win is loaded once, not on each
  // later frame.
  g.seconds(31);
  EXPECT_EQ(winLoads(), 1);
  EXPECT_EQ(g.ads().count("interstitial"), 1);
}

TEST_F(Challenge, a_miss_sets_the_following_drubo_on_him_and_the_rest_of_the_onions_still_win) {
  g.frame();
  EXPECT_TRUE(standing->activeSelf());
  EXPECT_FALSE(following->activeSelf());
  // The minute runs out with the count still at 40, which is what makes this a miss. After it, a
  // win no longer waits for the clock.
  g.seconds(61);
  EXPECT_TRUE(g.flags().Timer.TimeIsOut);
  EXPECT_TRUE(following->activeSelf());
  EXPECT_FALSE(standing->activeSelf());
  EXPECT_EQ(winLoads(), 0);
  takeAll();
  g.frames(2);  // the count is seen in this frame or the next, by the order of the two scripts
  EXPECT_EQ(winLoads(), 1);
}

TEST_F(Challenge, a_paused_game_stops_the_countdown) {
  g.seconds(10);
  const float left = timer->timeV;
  const std::string shown = countdown();
  g.game().setTimeScale(0);
  // Twice the whole countdown, so even a partly running clock would show. The comparison below is
  // exact because a paused frame may take nothing off.
  g.seconds(120);
  EXPECT_EQ(timer->timeV, left);
  EXPECT_EQ(countdown(), shown);
  EXPECT_FALSE(g.flags().Timer.TimeIsOut);
  g.game().setTimeScale(1);
  // 10 s before the pause and 51 after make 61, just past the minute.
  g.seconds(51);
  EXPECT_TRUE(g.flags().Timer.TimeIsOut);
}

// The minute is up in the first frame after the one that takes it to zero, whatever the frame
// rate: never before 60 s of game time, and within two frames after.
class TimeOut : public Challenge, public ::testing::WithParamInterface<double> {};

TEST_P(TimeOut, comes_in_the_frame_after_the_minute_at_any_frame_rate) {
  const double dt = GetParam();
  g.frame(dt);
  double elapsed = dt;
  while (!g.flags().Timer.TimeIsOut && elapsed < 70) {
    g.frame(dt);
    elapsed += dt;
  }
  EXPECT_GE(elapsed, 60.0 + dt - 1e-3);
  EXPECT_LE(elapsed, 60.0 + 2 * dt + 1e-3);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, TimeOut, ::testing::Values(1.0 / 60.0, 1.0 / 30.0, 0.05, 0.1),
                         [](const auto& i) {
                           return dh::test::caseNameOf(int(1 / i.param + 0.5), "fps");
                         });

// Only an exact zero wins: the count at the time-out one more than none, none, or one past it.
class CountAtTimeOut : public Challenge, public ::testing::WithParamInterface<int> {};

TEST_P(CountAtTimeOut, wins_only_at_exactly_zero) {
  g.frame();
  g.flags().OnionManager.OnionLeft = GetParam();
  g.seconds(61);
  EXPECT_TRUE(g.flags().Timer.TimeIsOut);
  EXPECT_EQ(winLoads(), GetParam() == 0 ? 1 : 0);
  // A win's load clears the stage, the following figure with it: it is read only on a miss.
  if (GetParam() != 0) {
    EXPECT_TRUE(following->activeSelf());
  }
}

INSTANTIATE_TEST_SUITE_P(Onions, CountAtTimeOut, ::testing::Values(1, 0, -1),
                         [](const auto& i) { return dh::test::caseNameOf(i.param, "left"); });

TEST_F(Challenge, the_count_passes_zero_without_a_win_when_no_frame_saw_it_at_zero) {
  g.flags().OnionManager.OnionLeft = 1;
  g.frame();  // the manager's start puts 40 back
  EXPECT_EQ(g.flags().OnionManager.OnionLeft, 40);
  // Set between two frames, the count goes from 40 to -2 and no frame sees 0. The label prints the
  // negative number, but DoneOnions needs the count to be exactly 0.
  g.flags().OnionManager.OnionLeft = -2;
  g.frames(2);
  EXPECT_EQ(onionLabel(), "Onions Left : -2");
  EXPECT_FALSE(g.flags().OnionManager.DoneOnions);
}

}  // namespace
}  // namespace dh
