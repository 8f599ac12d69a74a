// The front end's scripts on small scenes built in code: what each asks of the advert service,
// the scene loader and the application, and in which order.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "flow/FrontEnd.h"
#include "flow/Pause.h"
#include "flow/ReturnRows.h"
#include "support/CaseName.h"
#include "support/TestSupport.h"

namespace {

using namespace dh;
using dh::test::TestGame;

// Interstitials, load requests, quits and log lines since `mark`, in the order they happened.
std::vector<std::string> happenings(TestGame& t, size_t mark = 0) {
  // Starting at `mark` leaves out what a test's setup caused; 0 takes the whole run. Events of
  // other kinds are dropped.
  std::vector<std::string> out;
  const auto& events = t.game().trace().events();
  for (size_t i = mark; i < events.size(); ++i) {
    const auto& e = events[i];
    // Lists every advert call by its name, not interstitials alone, so an unexpected call of
    // another kind breaks the exact comparisons in the tests.
    if (e.event == "ad")
      out.push_back(*e.field("call"));
    else if (e.event == "load-request")
      out.push_back("load " + *e.field("name"));
    else if (e.event == "quit")
      out.push_back("quit");
    else if (e.event == "log")
      out.push_back("log " + *e.field("text"));
  }
  return out;
}

// The number of events so far is the index of the next one, so a list taken from here holds only
// what follows.
size_t mark(TestGame& t) { return t.game().trace().events().size(); }

Ref<SceneObject> refTo(engine::Object& o) { return o.ref<SceneObject>(&o); }

// Calls an operation by the name scene data uses ("nEXTsCENE"), as buttons and animation events
// do, rather than by its C++ member.
class OperationsOf {
 public:
  explicit OperationsOf(Script&) {}
  void call(Script& s, const std::string& name) {
    Operation op = findOperation(s, name);
    // A failed assertion returns from this function only: the null operation is not called, but
    // the test goes on and its own comparison then fails too.
    ASSERT_NE(op, nullptr) << "no operation " << name;
    (s.*op)();
  }
};

// ---- scene changes invoked from scene data ----

struct InvokedChange {
  // Picks the script in the test body, so a case for another class also needs a branch there;
  // without one the script stays null and the test stops.
  const char* className;
  const char* operation;
  std::vector<std::string> expected;
};

class FrontEndOperation : public ::testing::TestWithParam<InvokedChange> {};

TEST_P(FrontEndOperation, asks_for_its_adverts_and_scene_in_order) {
  const InvokedChange& c = GetParam();
  TestGame t;
  auto& o = t.object("FrontEnd");
  Script* s = nullptr;
  const std::string name = c.className;
  if (name == "LogoToMenu") s = &t.script<LogoToMenu>(o, name);
  if (name == "spaceToSkipFirstAnim") s = &t.script<spaceToSkipFirstAnim>(o, name);
  if (name == "Switchsceans") s = &t.script<Switchsceans>(o, name);
  ASSERT_NE(s, nullptr);
  // Lets the script get through its first frame before the mark, so that only the operation's own
  // requests are compared.
  t.frame();
  const size_t before = mark(t);

  // No frame runs after the call, so everything expected must be asked for within the operation
  // itself.
  OperationsOf(*s).call(*s, c.operation);

  EXPECT_EQ(happenings(t, before), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    SceneData, FrontEndOperation,
    ::testing::Values(InvokedChange{"LogoToMenu", "Play", {"interstitial", "load MainMenu"}},
                      InvokedChange{
                          "Switchsceans", "StartFirstNight", {"interstitial", "load FirstNight"}},
                      // The intro's own end asks for two adverts before the first night.
                      InvokedChange{"spaceToSkipFirstAnim",
                                    "nEXTsCENE",
                                    {"interstitial", "interstitial", "load FirstNight"}}),
    [](const auto& i) { return dh::test::caseNameOf(i.param.className, i.param.operation); });

// ---- held keys ----

TEST(MainMenuUi, asks_for_an_interstitial_and_the_intro_in_every_frame_a_key_is_held) {
  TestGame t;
  auto& menu = t.object("Menu");
  t.script<MainMenuUi>(menu, "MainMenuUi");
  // Kept across its own load requests, so that the repetition until the scene changes shows.
  menu.markPersistent();
  t.frames(3);
  EXPECT_TRUE(happenings(t).empty()) << "nothing held yet";

  t.hold(Key::E);
  t.frames(3);

  // One advert and one load request for each of the three frames, the advert first each time.
  EXPECT_EQ(happenings(t), (std::vector<std::string>{"interstitial", "load StartAnimation",
                                                     "interstitial", "load StartAnimation",
                                                     "interstitial", "load StartAnimation"}));
}

// Without markPersistent the menu goes with its scene, so a single frame both asks for the intro
// and arrives there, with just one advert.
TEST(MainMenuUi, leaves_the_menu_in_the_first_frame_of_the_key) {
  TestGame t;
  t.script<MainMenuUi>(t.object("Menu"), "MainMenuUi");
  t.press(Key::Space);
  t.frame();
  EXPECT_EQ(t.game().sceneName(), "StartAnimation");
  EXPECT_EQ(t.ads().count("interstitial"), 1);
}

// The order is the reverse of the script's nEXTsCENE operation, which asks for two adverts and
// then the load. Here the load comes first, with one advert after it, again in every held frame.
TEST(spaceToSkipFirstAnim, holding_space_loads_the_first_night_before_asking_for_the_advert) {
  TestGame t;
  auto& intro = t.object("Intro");
  t.script<spaceToSkipFirstAnim>(intro, "spaceToSkipFirstAnim");
  intro.markPersistent();
  t.frames(2);
  EXPECT_TRUE(happenings(t).empty());

  t.hold(Key::Space);
  t.frames(2);

  EXPECT_EQ(happenings(t), (std::vector<std::string>{"load FirstNight", "interstitial",
                                                     "load FirstNight", "interstitial"}));
}

// ---- exits ----

TEST(ExitGame, fake_exit_shows_the_bad_screen_for_two_and_a_half_seconds_then_quits) {
  TestGame t;
  auto& bad = t.object("BadUI");
  auto& good = t.object("GoodUI");
  bad.setActive(false);
  auto& exit = t.script<ExitGame>(t.object("Exit"), "ExitGame");
  exit.BadUI = refTo(bad);
  exit.GoodUI = refTo(good);
  t.frame();

  OperationsOf(exit).call(exit, "ExitGameFake");
  EXPECT_TRUE(bad.activeSelf());
  EXPECT_FALSE(good.activeSelf());

  // The two waits sit on either side of the 2.5 seconds: 2.4 is still short of it, and 2.4 + 0.2 =
  // 2.6 is past it.
  t.seconds(2.4);
  EXPECT_FALSE(t.game().quitRequested());
  EXPECT_TRUE(bad.activeSelf());

  t.seconds(0.2);
  EXPECT_TRUE(t.game().quitRequested());
  EXPECT_FALSE(bad.activeSelf()) << "the bad screen is hidden after the quit request";
  EXPECT_EQ(happenings(t), std::vector<std::string>{"quit"}) << "the fake exit shows no advert";
}

// Five seconds at time scale 0 must not count towards the wait, which finishes only once the scale
// is back at 1. BadUI and GoodUI are left unset, so the quit must not depend on them.
TEST(ExitGame, fake_exit_waits_in_game_time) {
  TestGame t;
  auto& exit = t.script<ExitGame>(t.object("Exit"), "ExitGame");
  t.frame();
  exit.ExitGameFake();
  t.game().setTimeScale(0.0f);
  t.seconds(5);
  EXPECT_FALSE(t.game().quitRequested());
  t.game().setTimeScale(1.0f);
  t.seconds(2.6);
  EXPECT_TRUE(t.game().quitRequested());
}

// No operation is called: the script's wait begins with the scene. 29.9 seconds must leave no
// trace, and 30.1 must give the log line, the advert and the load, in that order.
TEST(ExitGame1, returns_to_the_first_night_thirty_seconds_after_its_scene_starts) {
  TestGame t;
  t.script<ExitGame1>(t.object("Timer"), "ExitGame1");
  t.seconds(29.9);
  EXPECT_TRUE(happenings(t).empty());

  t.seconds(0.2);

  EXPECT_EQ(happenings(t),
            (std::vector<std::string>{"log EXIT", "interstitial", "load FirstNight"}));
}

// ---- pause screen ----

struct PauseScene {
  // The order of these members matters: add() reads `controls` and `menu`, so `pause` has to be
  // declared after them, and `t` before all.
  TestGame t;
  engine::Object& controls = t.object("ControllerCanvas");
  engine::Object& menu = t.object("PauseMenu");
  pauseManager& pause = add(t);

  pauseManager& add(TestGame& g) {
    auto& p = g.script<pauseManager>(g.object("Pause"), "pauseManager");
    p.ControllerCanvas = refTo(controls);
    p.pauseM = refTo(menu);
    return p;
  }
  void escape() {
    t.press(Key::Escape);
    t.frame();
  }
  // Time, sound and both canvases must agree. running() asks for the opposite of each part rather
  // than for "not paused", so a half-applied change satisfies neither.
  bool paused() {
    return t.game().clock().timeScale == 0.0f && t.game().audioPaused() && menu.activeSelf() &&
           !controls.activeSelf();
  }
  bool running() {
    return t.game().clock().timeScale == 1.0f && !t.game().audioPaused() && !menu.activeSelf() &&
           controls.activeSelf();
  }
};

// Everything is set to the paused state before the script has run a frame, so the resume can only
// come from its first one. That resume must not cost an advert.
TEST(pauseManager, first_frame_resumes_whatever_the_last_scene_left) {
  PauseScene s;
  s.t.game().setTimeScale(0.0f);
  s.t.game().setAudioPaused(true);
  s.controls.setActive(false);
  s.menu.setActive(true);

  s.t.frame();

  EXPECT_TRUE(s.running());
  EXPECT_EQ(s.t.ads().count("interstitial"), 0);
}

TEST(pauseManager, the_next_scene_with_a_pause_screen_resumes_a_game_left_paused) {
  PauseScene s;
  s.t.frame();
  s.escape();
  ASSERT_TRUE(s.paused());

  // From here only the game in `s` is used. Its controls, menu and pause script belong to the
  // scene left behind, so running() would look at the wrong objects, and the states are checked
  // one by one instead.
  s.t.game().loadSceneNow("FirstNight");
  auto& controls = s.t.object("ControllerCanvas");
  controls.setActive(false);
  auto& next = s.t.script<pauseManager>(s.t.object("Pause"), "pauseManager");
  next.ControllerCanvas = refTo(controls);
  s.t.frame();

  EXPECT_EQ(s.t.game().clock().timeScale, 1.0f);
  EXPECT_FALSE(s.t.game().audioPaused());
  EXPECT_TRUE(controls.activeSelf());
}

TEST(pauseManager, escape_pauses_and_resumes_applying_each_change_once) {
  PauseScene s;
  s.t.frame();
  ASSERT_TRUE(s.running());

  s.escape();
  s.t.frames(10);
  EXPECT_TRUE(s.paused());
  EXPECT_EQ(s.t.ads().count("interstitial"), 1) << "one advert per pause, not per paused frame";

  // The time scale is 0 at this point, so Escape must be acted on even while game time stands
  // still.
  s.escape();
  s.t.frames(10);
  EXPECT_TRUE(s.running());

  s.escape();
  EXPECT_TRUE(s.paused());
  // One advert for each of the two pauses; the resume between them adds none.
  EXPECT_EQ(s.t.ads().count("interstitial"), 2);
}

TEST(pauseManager, resume_button_then_escape_pauses_again) {
  PauseScene s;
  s.t.frame();
  s.escape();
  ASSERT_TRUE(s.paused());

  OperationsOf(s.pause).call(s.pause, "Resume");
  s.t.frames(3);
  EXPECT_TRUE(s.running());
  // The button has to clear this flag as well as restart the game, since the next Escape must find
  // it running.
  EXPECT_FALSE(s.pause.isPause);

  s.escape();
  EXPECT_TRUE(s.paused()) << "the button's resume leaves Escape to pause, not to resume";
  EXPECT_EQ(s.t.ads().count("interstitial"), 2);
}

// Unlike ExitGameFake, which quits after a wait and without an advert, this asks for both within
// the call, the advert first.
TEST(pauseManager, exit_asks_for_an_advert_then_quits) {
  PauseScene s;
  s.t.frame();
  const size_t before = mark(s.t);
  OperationsOf(s.pause).call(s.pause, "Exit");
  EXPECT_EQ(happenings(s.t, before), (std::vector<std::string>{"interstitial", "quit"}));
}

}  // namespace
