// Routes play the game with the player's keys and mouse only: the lines that reach into the
// game are refused before anything runs, a walk that cannot get on fails with where and what
// the player saw, and E and Space are pressed only where the player could see a reason to.
#include <gtest/gtest.h>

#include <string>

#include "app/Autopilot.h"
#include "support/TestSupport.h"

namespace dh {
namespace {

using dh::test::TestGame;

// The shipped first night, loaded, with an autopilot at its start.
struct FirstNightPilot {
  TestGame game;
  app::Autopilot pilot;

  FirstNightPilot() : pilot(loaded(game)) {}

  static engine::Game& loaded(TestGame& t) {
    t.useData(DH_DATA_DIR);
    t.load("FirstNight");
    return t.game();
  }
};

bool says(const app::ScenarioResult& r, const std::string& text) {
  return r.message.find(text) != std::string::npos;
}

TEST(Route, lines_a_player_cannot_play_are_refused_before_any_frame_runs) {
  struct Case {
    std::string text;
    int line;
    std::string word;
  } cases[] = {
      {"frames 5\nteleport Markers/AtDesk", 2, "teleport"},
      {"set CharacterControler.StopW true", 1, "set"},
      {"# a comment\n\n  call Player CharacterControler.Stand", 3, "call"},
      {"load SecondNight", 1, "load"},
      {"\"teleport\" Markers/AtDesk", 1, "teleport"},
  };
  for (const auto& c : cases) {
    FirstNightPilot rig;
    app::Autopilot& pilot = rig.pilot;
    const app::ScenarioResult r = pilot.runText(c.text, "case.route");
    EXPECT_FALSE(r.ok) << c.text;
    EXPECT_EQ(r.line, c.line) << c.text;
    EXPECT_TRUE(says(r, c.word + " is not a player's move")) << r.message;
    EXPECT_EQ(pilot.gameSeconds(), 0.0) << c.text;
  }
  EXPECT_EQ(app::refusedRouteLine("walkto Markers/AtDesk\nexpect flag Bed.CanSleep false"), "");
}

TEST(Route, walks_the_floor_to_the_desk_with_the_mouse_and_W) {
  FirstNightPilot rig;
  app::Autopilot& pilot = rig.pilot;
  const app::ScenarioResult r = pilot.runText(
      "dt 0.0166667\n"
      "frames 5\n"
      "walkto Markers/AtDesk\n"
      "expect position Player 0 - 9.6 0.15\n"
      "see prompt\n"
      "interact\n"
      "see \"Oh hello there! Welcome! to Drubo's hotel how can I help you?\"\n"
      "next\n"
      "see \"Hi, Can I get a room for 5 nights, please?\"\n"
      "face 90\n"
      "expect yaw Player 90 3\n");
  EXPECT_TRUE(r.ok) << r.message;
  // The greeting holds out 0.4 s before Space takes it.
  EXPECT_GT(pilot.gameSeconds(), 0.4);
}

TEST(Route, failures_name_the_line_the_scene_the_position_and_what_shows) {
  struct Case {
    std::string text, says;
  } cases[] = {
      // Door 1 stands shut until the check-in: no way up the stairs.
      {"frames 2\nwalkto Markers/TopOfStairs", "no way across the floor to Markers/TopOfStairs"},
      // Nothing prompts for E at the entrance.
      {"frames 2\ninteract", "no prompt to press E"},
      {"frames 2\nnext", "no line showing"},
      {"frames 2\nsee \"Hello\"", "saw \"\""},
      {"frames 2\nwalkto Nowhere", "no object at Nowhere"},
      {"frames 2\nwait until flag Bed.CanSleep true within 0.5", "not within 0.5"},
      {"frames 2\npress E 0", "press KEY N takes"},
      {"frames 2\nwait until nonsense within 1", "unknown expectation"},
  };
  for (const auto& c : cases) {
    FirstNightPilot rig;
    app::Autopilot& pilot = rig.pilot;
    const app::ScenarioResult r = pilot.runText(c.text, "case.route");
    EXPECT_FALSE(r.ok) << c.text;
    EXPECT_EQ(r.line, 2) << c.text;
    EXPECT_TRUE(says(r, c.says)) << c.text << " -> " << r.message;
    if (c.says.rfind("no object", 0) != 0 && c.says.rfind("press KEY", 0) != 0 &&
        c.says.rfind("unknown", 0) != 0) {
      EXPECT_TRUE(says(r, "scene \"FirstNight\", player at (")) << r.message;
    }
  }
}

TEST(Route, a_walk_held_still_fails_as_stuck_after_some_seconds_of_game_time) {
  FirstNightPilot rig;
  app::Autopilot& pilot = rig.pilot;
  // Checked in and asked again: the reminder holds him at the desk while it shows.
  const app::ScenarioResult r = pilot.runText(
      "frames 2\nwalkto Markers/AtDesk\ninteract\nnext\nnext\nnext\nseconds 0.5\ninteract\n"
      "walkto Markers/BeforeWC\n",
      "held.route");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.line, 9);
  EXPECT_TRUE(says(r, "stuck on the way to Markers/BeforeWC")) << r.message;
  EXPECT_TRUE(says(r, "line \"I said we have an empty room on the second floor!\"")) << r.message;
  EXPECT_LT(pilot.gameSeconds(), 30.0);
}

}  // namespace
}  // namespace dh
