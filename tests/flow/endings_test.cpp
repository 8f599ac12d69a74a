// Scenes that end by themselves, and the hotel's exit that opens only once Drubo is dead.
#include <gtest/gtest.h>

#include "flow/ReturnRows.h"
#include "support/PlayerRig.h"

namespace dh::test {
namespace {

// The one scene asked for so far, when, and whether an advert was asked for just before it.
struct LoadSeen {
  // The defaults describe a run with no load request: an empty scene name and a time of -1, which
  // no real event has.
  std::string scene;
  double time = -1;
  bool adFirst = false;
};

// Searches the trace from its beginning, so later requests don't matter.
LoadSeen firstLoad(TestGame& t) {
  const auto& ev = t.game().trace().events();
  for (size_t i = 0; i < ev.size(); ++i) {
    if (ev[i].event != "load-request") continue;
    // The advert has to be the event directly before the request; even a log line between them
    // gives false. The order of the tests matters: `i > 0` guards the look back, and the field is
    // read only once the event is known to be an advert.
    bool ad = i > 0 && ev[i - 1].event == "ad" && *ev[i - 1].field("call") == "interstitial";
    return {*ev[i].field("name"), ev[i].time, ad};
  }
  return {};
}

// `add` hides the script's type behind a plain function, so one test body can serve scripts of
// different classes. `after` is in seconds of game time.
struct ReturnCase {
  const char* name;
  void (*add)(TestGame&);
  double after;
  const char* backTo;
};
void PrintTo(const ReturnCase& c, std::ostream* os) { *os << c.name; }

class JumpScareScenes : public ::testing::TestWithParam<ReturnCase> {};

// Brackets the moment from both sides: for a 3 second scene nothing may be requested by 2.9, and
// the request must be there by 3.1.
TEST_P(JumpScareScenes, return_to_their_night_after_a_fixed_time) {
  const ReturnCase& c = GetParam();
  TestGame t;
  c.add(t);
  t.seconds(c.after - 0.1);
  EXPECT_EQ(t.count("load-request"), 0);
  t.seconds(0.2);
  LoadSeen load = firstLoad(t);
  EXPECT_EQ(load.scene, c.backTo);
  // The wait can only end on a frame, so the recorded time may miss the exact value by a frame or
  // so.
  EXPECT_NEAR(load.time, c.after, 2 * TestGame::kFrame);
  EXPECT_TRUE(load.adFirst);
}

INSTANTIATE_TEST_SUITE_P(Endings, JumpScareScenes,
                         ::testing::Values(ReturnCase{"desk_scare_to_first_night",
                                                      [](TestGame& t) {
                                                        t.script<ExitAfterJumpscare>(
                                                            t.object("S"), "ExitAfterJumpscare");
                                                      },
                                                      3.0, "FirstNight"},
                                           ReturnCase{"chase_scare_to_fifth_night",
                                                      [](TestGame& t) {
                                                        t.script<ExitAfterJumpscare1>(
                                                            t.object("S"), "ExitAfterJumpscare1");
                                                      },
                                                      2.0, "FifthNight"}),
                         [](const auto& info) { return std::string(info.param.name); });

// With the time scale at 0, ten seconds of frames, over three times this script's wait, must not
// bring the return any closer.
TEST(JumpScareScenes, the_return_waits_on_game_time) {
  TestGame t;
  t.script<ExitAfterJumpscare>(t.object("S"), "ExitAfterJumpscare");
  t.game().setTimeScale(0);
  t.seconds(10);
  EXPECT_EQ(t.count("load-request"), 0);
}

TEST(FinishNightmare1, moves_on_to_the_third_night_with_an_advert_first) {
  TestGame t;
  auto& s = t.script<FinishNightmare1>(t.object("End"), "FinishNightmare1");
  t.frame();
  // No frame follows the call, so the advert and the load must both be requested before the
  // operation returns.
  s.FinishNightMare1();
  LoadSeen load = firstLoad(t);
  EXPECT_EQ(load.scene, "ThirdNight");
  EXPECT_TRUE(load.adFirst);
}

// The exit's volume sits at the origin, the first point given to `PlayerRig`; the second lies 20
// units away on z, well outside it. The members here use the base's `t`, which is constructed
// before them.
struct ExitRig : PlayerRig {
  engine::Object& exit = t.object("Exit", nullptr, {0, 0, 0});
  engine::AnimatorComponent& prompt = t.animator(t.object("Prompt"));
  engine::AnimatorComponent& doors = t.animator(t.object("Doors"));
  engine::Object& image = t.object("GodRayImage");
  engine::AnimatorComponent& imageAnim = t.animator(image);
  engine::Object& rays = t.object("GodRays");
  engine::SoundSourceComponent& sound = t.sound(t.object("GodRaySound"));
  ExitHotel& hotelExit = t.script<ExitHotel>(exit, "ExitHotel");

  // Everything is wired before the frame at the end, in which the script starts. The rays begin
  // hidden and `CanS` begins true, so that a later change to either can be seen.
  ExitRig() : PlayerRig({0, 0, 0}, {0, 0, -20}) {
    t.trigger(exit, {4, 4, 4});
    rays.setActive(false);
    hotelExit.GoDRAYImage = wire(image);
    hotelExit.GoDRAYImageAnim = wire<Animator>(imageAnim);
    hotelExit.GUDRAY = wire(rays);
    hotelExit.GodraySound = wire<SoundSource>(sound);
    hotelExit.E_UiLocked = wire<Animator>(prompt);
    hotelExit.OpenDoors = wire<Animator>(doors);
    t.flags().CharacterControler.CanS = true;
    t.frame();
  }
  // Time of the first quit in the trace, or -1 if there was none.
  double quitAt() {
    for (auto& e : t.game().trace().events())
      if (e.event == "quit") return e.time;
    return -1;
  }
};

TEST(ExitHotel, refuses_the_player_while_drubo_lives) {
  ExitRig r;
  // The image was active when the rig was built, so the script itself hid it on starting.
  EXPECT_FALSE(r.image.activeSelf());
  r.walkIn();
  EXPECT_FALSE(r.prompt.getBool("FadeIn"));
  EXPECT_TRUE(r.t.flags().CharacterControler.CanS);
  r.pressE();
  // Longer than the 10 seconds between an accepted press and the quit, so a press that had wrongly
  // counted would show by now.
  r.t.seconds(11);
  EXPECT_FALSE(r.doors.getBool("OpenD"));
  EXPECT_FALSE(r.t.flags().CharacterControler.StopW);
  EXPECT_FALSE(r.t.game().quitRequested());
}

TEST(ExitHotel, once_drubo_is_dead_forbids_sprint_inside_and_lets_go_outside) {
  ExitRig r;
  r.t.flags().ColliderTable2.DruboIsDead = true;
  // Set to false so that the true expected after walking in can only come from the exit script.
  r.t.flags().CharacterControler.NormalWalking = false;
  r.walkIn();
  EXPECT_TRUE(r.prompt.getBool("FadeIn"));
  EXPECT_FALSE(r.t.flags().CharacterControler.CanS);
  EXPECT_TRUE(r.t.flags().CharacterControler.NormalWalking);
  r.walkOut();
  EXPECT_FALSE(r.prompt.getBool("FadeIn"));
  EXPECT_TRUE(r.t.flags().CharacterControler.CanS);
  r.pressE();
  EXPECT_FALSE(r.doors.getBool("OpenD"));  // E counts only inside
}

// The second press comes 5 seconds after the first, and the test stops about 11 seconds after the
// first. If that press restarted the wait, the quit would be due at 15 and would not have been
// seen.
TEST(ExitHotel, escape_holds_the_player_and_quits_10s_after_the_first_press) {
  ExitRig r;
  r.t.flags().ColliderTable2.DruboIsDead = true;
  r.walkIn();
  r.pressE();
  double pressed = r.t.game().clock().time;
  EXPECT_TRUE(r.doors.getBool("OpenD"));
  EXPECT_TRUE(r.rays.activeSelf());
  EXPECT_TRUE(r.image.activeSelf());
  EXPECT_TRUE(r.imageAnim.getBool("godray"));
  EXPECT_TRUE(r.t.flags().CharacterControler.StopW);
  EXPECT_EQ(r.sound.playSerial, 1u);
  EXPECT_TRUE(r.prompt.getBool("FadeIn"));

  r.t.seconds(5);
  r.pressE();  // plays the sound again, but does not move the end
  EXPECT_EQ(r.sound.playSerial, 2u);
  r.t.seconds(6);
  // Stops the test here if there was no quit, since `quitAt` would then return -1 and the next
  // comparison would mean nothing.
  ASSERT_TRUE(r.t.game().quitRequested());
  EXPECT_NEAR(r.quitAt(), pressed + 10.0, 2 * TestGame::kFrame);
  EXPECT_EQ(r.t.count("quit"), 1);
  // This ending closes the game and must not ask for another scene as well.
  EXPECT_EQ(r.t.count("load-request"), 0);
}

}  // namespace
}  // namespace dh::test
