// Which floor's objects are shown, from the area volumes' flags; and the one music object that
// outlives every scene change.
#include <gtest/gtest.h>

#include "flow/AreaRows.h"
#include "flow/Music.h"
#include "support/TestSupport.h"

namespace dh::test {
namespace {

// Ties a reference to an object's lifetime: once the object is destroyed the reference tests
// false, which the music test below relies on.
Ref<SceneObject> wire(engine::Object& o) { return o.ref<SceneObject>(&o); }

// A game with two floor groups and one tracker. `t` has to stay the first member, because the
// references below it are initialised in declaration order from objects that `t` creates.
template <class Tracker>
struct TrackerRig {
  TestGame t;
  engine::Object& l1 = t.object("L1");
  engine::Object& l2 = t.object("L2");
  Tracker& tracker = t.template script<Tracker>(t.object("Tracker"), "Tracker");

  // Wires the groups but runs no frame, so a test can still change objects or flags before the
  // tracker starts.
  TrackerRig() {
    tracker.L1 = wire(l1);
    tracker.L2 = wire(l2);
  }
  // Reads each group's own active flag, in the order L1, L2.
  std::pair<bool, bool> shown() const { return {l1.activeSelf(), l2.activeSelf()}; }
};

// The first three fields are written into the flags and the last two are the expected visibility
// of L1 and L2. The cases fill them by position, so reordering fields would silently change what
// each case means.
struct Where {
  bool lobby, level2, bedSays;
  bool l1, l2;
};

struct TrackerCase {
  const char* name;
  Where where;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name on failure instead
// of the raw bytes of the struct.
void PrintTo(const TrackerCase& c, std::ostream* os) { *os << c.name; }

// The ordinary nights' tracker and the midnight one read the same way, each from its own flags.
template <class Tracker>
std::pair<bool, bool> track(const Where& w, bool& (*lobby)(Flags&), bool& (*level2)(Flags&),
                            bool& (*bed)(Flags&)) {
  // The first frame has to come before the flags are written: the midnight tracker clears its bed
  // flag when it starts, so a value set earlier would be lost. The second frame is the one in
  // which the tracker reads the flags.
  TrackerRig<Tracker> r;
  r.t.frame();
  lobby(r.t.flags()) = w.lobby;
  level2(r.t.flags()) = w.level2;
  bed(r.t.flags()) = w.bedSays;
  r.t.frame();
  return r.shown();
}

class Trackers : public ::testing::TestWithParam<TrackerCase> {};

TEST_P(Trackers, show_the_area_the_player_is_in) {
  const Where& w = GetParam().where;
  // The tracker type appears in none of the arguments, so it has to be named. The lambdas capture
  // nothing, which lets them convert to plain function pointers, and they return references so
  // that `track` can write through them.
  auto ordinary = track<SceanManeger>(
      w, [](Flags& f) -> bool& { return f.Lobby.PlayerIsInLobby; },
      [](Flags& f) -> bool& { return f.Level2.PlayerIsInLevel2; },
      [](Flags& f) -> bool& { return f.SceanManeger.BedSays; });
  EXPECT_EQ(ordinary, std::make_pair(w.l1, w.l2)) << "SceanManeger";
  auto midnight = track<SceanManegerMIDnight3>(
      w, [](Flags& f) -> bool& { return f.Lobby1.PlayerIsInLobby; },
      [](Flags& f) -> bool& { return f.Level2MID.PlayerIsInLevel2; },
      [](Flags& f) -> bool& { return f.SceanManegerMIDnight3.BedSays; });
  EXPECT_EQ(midnight, std::make_pair(w.l1, w.l2)) << "SceanManegerMIDnight3";
}

// Outside both areas the two groups are shown together, and the bed flag does the same wherever
// the player stands. With both area flags set, {true, true, false, true, false} expects L1 alone,
// so the lobby takes precedence over upstairs.
INSTANTIATE_TEST_SUITE_P(
    LocationTracker, Trackers,
    ::testing::Values(TrackerCase{"in_the_lobby", {true, false, false, true, false}},
                      TrackerCase{"upstairs", {false, true, false, false, true}},
                      TrackerCase{"between_the_areas", {false, false, false, true, true}},
                      TrackerCase{"overlap_goes_to_the_lobby", {true, true, false, true, false}},
                      TrackerCase{"gone_to_bed_in_the_lobby", {true, false, true, true, true}},
                      TrackerCase{"gone_to_bed_upstairs", {false, true, true, true, true}}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs the whole chain instead of setting flags by hand: the player's position drives the volumes,
// their scripts set the flags, and the tracker switches the groups. The volumes are centred 10
// apart on x, and x = 5 falls in the gap between them.
TEST(SceanManeger, walking_up_from_the_lobby_switches_the_groups) {
  TrackerRig<SceanManeger> r;
  engine::Object& player = r.t.player({0, 0, 0});
  engine::Object& lobby = r.t.object("LobbyArea", nullptr, {0, 0, 0});
  r.t.script<Lobby>(lobby, "Lobby");
  r.t.trigger(lobby, {4, 4, 4});
  engine::Object& up = r.t.object("Level2Area", nullptr, {10, 0, 0});
  r.t.script<Level2>(up, "Level2");
  r.t.trigger(up, {4, 4, 4});

  // One frame after the move has to be enough for the volumes and the tracker both to react.
  // Walking back over the same points also shows that leaving a volume clears its flag.
  auto walk = [&](float x) {
    r.t.teleport(player, {x, 0, 0});
    r.t.frame();
    return r.shown();
  };
  EXPECT_EQ(walk(0), std::make_pair(true, false));
  EXPECT_EQ(walk(5), std::make_pair(true, true));
  EXPECT_EQ(walk(10), std::make_pair(false, true));
  EXPECT_EQ(walk(5), std::make_pair(true, true));
  EXPECT_EQ(walk(0), std::make_pair(true, false));
}

// No player or trigger volume is added, so what changes the flags here is the scripts starting.
// The ordinary flags are set opposite to the expected result, and both midnight flags are set to
// true so that a reset of either would show.
TEST(AreaVolumes, nights_start_in_the_lobby_while_midnight_keeps_the_last_visit) {
  TestGame t;
  Flags& f = t.flags();
  f.Lobby.PlayerIsInLobby = false;
  f.Level2.PlayerIsInLevel2 = true;
  f.Lobby1.PlayerIsInLobby = true;  // left standing there in an earlier visit
  f.Level2MID.PlayerIsInLevel2 = true;
  t.script<Lobby>(t.object("A"), "Lobby");
  t.script<Level2>(t.object("B"), "Level2");
  t.script<Lobby1>(t.object("C"), "Lobby1");
  t.script<Level2MID>(t.object("D"), "Level2MID");
  t.frame();
  EXPECT_TRUE(f.Lobby.PlayerIsInLobby);
  EXPECT_FALSE(f.Level2.PlayerIsInLevel2);
  EXPECT_TRUE(f.Lobby1.PlayerIsInLobby);
  EXPECT_TRUE(f.Level2MID.PlayerIsInLevel2);
}

// Calls `start` directly, with no frame, so the result is that of the start alone. L2 is hidden
// and the bed flag set beforehand, otherwise both checks would pass without `start` doing
// anything.
TEST(SceanManegerMIDnight3, starts_with_both_groups_and_its_bed_flag_cleared) {
  TrackerRig<SceanManegerMIDnight3> r;
  r.l2.setActive(false);
  r.t.flags().SceanManegerMIDnight3.BedSays = true;
  r.tracker.start();
  EXPECT_EQ(r.shown(), std::make_pair(true, true));
  EXPECT_FALSE(r.t.flags().SceanManegerMIDnight3.BedSays);
}

// Each loaded scene brings its own music object, so the newcomer has to give way to the one
// already playing.
TEST(Soundmanager, keeps_one_music_object_across_loads) {
  TestGame t;
  auto music = [&](const char* name) -> engine::Object& {
    engine::Object& o = t.object(name);
    o.setTag("MusicTag");
    auto& src = t.sound(o);
    src.loop = true;
    t.script<Soundmanager>(o, "Soundmanager");
    return o;
  };
  engine::Object& first = music("Music");
  auto& firstSource = t.sound(first);
  t.frame();
  firstSource.play();
  // The serial goes up with every `play`, so an unchanged value at the end shows that the music
  // was not started again.
  unsigned plays = firstSource.playSerial;
  Ref<SceneObject> kept = wire(first);

  for (const char* scene : {"FirstNight", "SecondNight"}) {
    // `loadScene` only files a request; the frame after it carries the change out. The copy is
    // built afterwards, as if the new scene had brought it, and gets a frame of its own in which
    // to remove itself.
    t.game().loadScene(scene);
    t.frame();
    Ref<SceneObject> copy = wire(music("Music"));
    t.frame();
    EXPECT_FALSE(copy) << scene;
    EXPECT_TRUE(kept) << scene;
    EXPECT_EQ(t.game().countWithTag("MusicTag"), 1) << scene;
  }
  EXPECT_EQ(firstSource.playSerial, plays);  // never restarted
}

}  // namespace
}  // namespace dh::test
