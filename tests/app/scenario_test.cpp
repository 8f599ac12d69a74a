// Scenario files are outside input: every line either runs as written or stops the scenario
// with a readable message; none runs for ever, silently does nothing, or always passes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "app/Scenario.h"
#include "support/TestSupport.h"

namespace dh {
namespace {

using dh::test::TestGame;

TEST(Scenario, bad_numbers_are_refused_with_the_line_that_holds_them) {
  struct Case {
    std::string text, says;
  } cases[] = {
      // a wait that never ends
      {"dt 0\nuntil active Thing false within 1", "dt is a number"},
      {"dt -1", "dt is a number"},
      {"dt 2", "dt is a number"},
      {"dt nan", "dt is a number"},
      {"dt 1e-320\nseconds 1", "more than 1000000 frames"},
      {"dt 1e-320\nuntil active Thing false within 1", "more than 1000000 frames"},
      {"dt inf", "dt is a number"},
      // conversions that used to run zero frames
      {"frames 1e18", "frames is a whole number"},
      {"frames 3e9", "frames is a whole number"},
      {"frames inf", "frames is a whole number"},
      {"frames 2.5", "frames is a whole number"},
      {"frames -1", "frames is a whole number"},
      {"frames 1000001", "frames is a whole number"},
      {"seconds nan", "seconds is a number"},
      {"seconds 1e9", "seconds is a number"},
      {"dt 0.001\nseconds 3600", "more than 1000000 frames"},
      {"until active Thing false within nan", "within takes"},
      {"until active Thing false within inf", "within takes"},
      // expectations that used to pass whatever was found
      {"expect position Thing nan 0 0 1", "found (0.000"},
      {"expect position Thing 0 0 0 nan", "a bad tolerance"},
      {"expect position Thing 5 0 0 -1", "a bad tolerance"},
      {"expect yaw Thing nan 1", "a bad number"},
      {"axis Horizontal nan", "cannot read this line"},
      // float flags hold finite numbers: a NaN yaw turns the view black
      {"set CharacterControler.speedM nan", "not a value for"},
      {"set CharacterControler.speedM -inf", "not a value for"},
      {"set CharacterControler.speedM 1e39", "not a value for"},
      // counts are whole numbers of times, written plainly
      {"expect load Thing -5", "a count is a whole number"},
      {"expect log \"x\" 2.0", "a count is a whole number"},
      {"expect ad show 07", "a count is a whole number"},
      {"expect sound Thing play +1", "a count is a whole number"},
      {"until tagged Player -1 within 1", "a count is a whole number"},
  };
  for (const auto& c : cases) {
    TestGame t;
    t.object("Thing");
    app::ScenarioRunner runner(t.game());
    const app::ScenarioResult r = runner.runText(c.text, "case.scn");
    EXPECT_FALSE(r.ok) << c.text;
    EXPECT_NE(r.message.find(c.says), std::string::npos) << c.text << " -> " << r.message;
  }
}

TEST(Scenario, good_numbers_still_run) {
  TestGame t;
  t.object("Thing");
  app::ScenarioRunner runner(t.game());
  const app::ScenarioResult r = runner.runText(
      "dt 1\nframes 0\nframes 3\nseconds 2\ndt 0.02\nseconds 0.1\n"
      "until active Thing true within 0\nexpect position Thing 0 - 0 0\n",
      "good.scn");
  EXPECT_TRUE(r.ok) << r.message;
  EXPECT_EQ(t.game().clock().frame, 3 + 2 + 5);
}

// A NUL used to cut the message short when printed; other bytes reached the terminal raw.
TEST(Scenario, messages_show_every_byte_of_a_binary_line) {
  TestGame t;
  app::ScenarioRunner runner(t.game());
  const std::string line =
      std::string("bogus \x01\x1b[2J ") + '\0' + " tail \xff caf\xc3\xa9 \xe2\x80\xae";
  const app::ScenarioResult r = runner.runText(line, "bin.scn");
  ASSERT_FALSE(r.ok);
  EXPECT_EQ(r.message,
            "bin.scn:1: bogus \\x01\\x1b[2J \\x00 tail \\xff caf\xc3\xa9 \\xe2\\x80\\xae: "
            "cannot read this line");
}

// A chained route plays on where the story took the game; it never loads a scene itself, never
// reads a file outside its folder, and stops when the story went elsewhere.
TEST(Scenario, a_continued_file_plays_on_in_the_scene_the_story_reached) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("dh-continue-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto write = [&](const char* name, const char* text) { std::ofstream(dir / name) << text; };
  write("room.scn", "load TestRoom\nexpect scene TestRoom\n");
  write("other.scn", "load MainMenu\n");
  struct Case {
    const char* text;
    bool ok;
    const char* says;
  } cases[] = {
      {"load TestRoom\nframes 2\ncontinue room.scn\n", true, ""},
      {"load TestRoom\ncontinue other.scn\n", false,
       "the story brought the game to TestRoom, not MainMenu"},
      {"continue ../room.scn\n", false, "continue takes a file name of this folder"},
      {"continue /etc/passwd\n", false, "continue takes a file name of this folder"},
      {"continue missing.scn\n", false, "cannot read missing.scn"},
  };
  for (const auto& c : cases) {
    write("chain.scn", c.text);
    TestGame t;
    t.useData(DH_TEST_DATA);
    app::ScenarioRunner runner(t.game());
    const app::ScenarioResult r = runner.runFile((dir / "chain.scn").string());
    EXPECT_EQ(r.ok, c.ok) << c.text << " -> " << r.message;
    EXPECT_NE(r.message.find(c.says), std::string::npos) << c.text << " -> " << r.message;
  }
  std::filesystem::remove_all(dir);
}

// A leaf that comes into the player's capsule or up to his camera is caught by `expect clear`;
// `always` checks its expectation before every frame and after each, and names the time of the
// first failure, so a leaf that swings through him between two looks is not missed.
TEST(Scenario, a_box_clear_of_the_player_and_an_expectation_held_for_a_while) {
  struct Case {
    const char* text;
    bool ok;
    const char* says;
  } cases[] = {
      {"expect clear Box", true, ""},
      {"always clear Box for 0.5", true, ""},
      // The box is moved onto him in the 40th frame (below).
      {"always clear Box for 1", false, "after 0.667 s: expected it clear of the player, found"},
      {"frames 40\nexpect clear Box", false, "0.250 m from the capsule's axis (radius 0.40)"},
      {"expect clear Nothing", false, "no object at Nothing"},
      {"expect clear Volume", false, "no solid box Collider on Volume"},
      {"always active Box true for nan", false, "for takes a number of seconds"},
      {"always bogus for 1", false, "unknown expectation"},
      // Never held, so it fails before any frame runs.
      {"always active Box false for 1", false, "after 0.000 s"},
      // The game quits in the 60th frame: an expectation cut short by the end is not held.
      {"always active Box true for 0.9", true, ""},
      {"always active Box true for 500", false, "held only 1.000 s of 500 s: the game quit"},
  };
  for (const auto& c : cases) {
    TestGame t;
    engine::Object& box = t.object("Box", nullptr, {3, 1, 0});
    t.solid(box, {0.1f, 2, 1});
    engine::Object& volume = t.object("Volume");
    t.trigger(volume);
    engine::Object& p = t.player({0, 1, 0});
    // A camera at eye height, as the player's own.
    engine::Object& eye = t.object("Eye", &p, {0, 0.7f, 0});
    eye.addComponent(std::make_unique<engine::Camera>());
    struct Mover final : Script {
      engine::Object* box;
      int frames = 0;
      void update() override {
        if (++frames == 40 && moves) box->setPosition({0.3f, 1, 0});
        if (frames == 60) game().quit();
      }
      bool moves = true;
    };
    auto& mover = t.script<Mover>(box, "Mover");
    mover.box = &box;
    mover.moves = std::string_view(c.text).find("active Box true") == std::string_view::npos;
    app::ScenarioRunner runner(t.game());
    runner.runText("dt 0.0166667\n", "setup.scn");
    const app::ScenarioResult r = runner.runText(c.text, "case.scn");
    EXPECT_EQ(r.ok, c.ok) << c.text << " -> " << r.message;
    EXPECT_NE(r.message.find(c.says), std::string::npos) << c.text << " -> " << r.message;
  }
}

// Tonight's task is the last step whose flag holds, a counter at its least; a flag that goes back
// takes the line back with it.
TEST(Scenario, the_objective_is_the_last_step_whose_flag_holds) {
  TestGame t;
  engine::Object& story = t.object("Story");
  auto step = [&](const char* text, const char* flag, int atLeast = 1) {
    auto* s = story.addComponent(std::make_unique<engine::ObjectiveStep>());
    s->text = text;
    s->flag = flag;
    s->atLeast = atLeast;
  };
  step("Talk to Drubo at the desk", "");
  step("Carry the boxes to room 4", "BoxTaskManager.DruboLetYou");
  step("Two boxes to go", "putBoxDownManager.TaskDoneN", 1);
  app::ScenarioRunner runner(t.game());
  const app::ScenarioResult r = runner.runText(
      "expect objective \"Talk to Drubo at the desk\"\n"
      "set BoxTaskManager.DruboLetYou true\n"
      "expect objective \"Carry the boxes to room 4\"\n"
      "set putBoxDownManager.TaskDoneN 1\n"
      "expect objective \"Two boxes to go\"\n"
      "set putBoxDownManager.TaskDoneN 0\n"
      "set BoxTaskManager.DruboLetYou false\n"
      "expect objective \"Carry the boxes to room 4\"\n",
      "objective.scn");
  ASSERT_FALSE(r.ok);
  EXPECT_NE(
      r.message.find("objective.scn:8: expect objective \"Carry the boxes to room 4\": "
                     "expected Carry the boxes to room 4, found \"Talk to Drubo at the desk\""),
      std::string::npos)
      << r.message;
}

}  // namespace
}  // namespace dh
