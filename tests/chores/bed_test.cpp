// The beds: refusing with what is still to do, accepting sleep, and where sleep leads.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "chores/BedRows.h"
#include "support/CaseName.h"
#include "support/PlayerRig.h"

namespace {

using namespace dh;
using dh::test::TestGame;

// The two spots handed to PlayerRig, ten units apart along z. The bed's trigger is placed at
// kAtBed, so the player standing at kCorridor is away from it.
constexpr Vec3 kCorridor{0, 1, 0};
constexpr Vec3 kAtBed{0, 1, 10};

using MakeBed = BedFrame& (*)(TestGame&, engine::Object&);

// Attaches the concrete script B but returns it as BedFrame&, so each instantiation fits the one
// MakeBed pointer type and the tables below can name a bed class as plain data.
template <class B>
BedFrame& makeBed(TestGame& t, engine::Object& o) {
  return t.script<B>(o, "Bed");
}

// A bed in a room of its own, every field wired.
struct BedRoom : test::PlayerRig {
  // Members are initialised in declaration order, after the PlayerRig base that provides t.
  // bedObject must stay ahead of bed, because make(t, bedObject) uses it, and each object below
  // must stay ahead of the component built on it.
  engine::Object& bedObject;
  BedFrame& bed;
  engine::Object& promptObject = t.object("Prompt");
  engine::AnimatorComponent& prompt = t.animator(promptObject);
  engine::Object& sleepAnimation = t.object("SleepCamera");
  engine::AnimatorComponent& sleepS = t.animator(sleepAnimation);
  engine::Object& subtitle = t.object("Subtitle");
  engine::Object& playerGroup = t.object("PlayerTextGB");
  engine::Text& playerText = t.label(playerGroup);
  engine::Object& skipHint = t.object("SpaceTextSkipSleep");
  engine::Object& shownWithHint = t.object("BLABLABLA");
  engine::Object& black = t.object("BlackImage");

  // The bed script is attached in the initialiser list, while its references are only assigned in
  // the body. A bed therefore has no wiring until this constructor ends, and no frame may be run
  // before that.
  explicit BedRoom(MakeBed make)
      : PlayerRig(kAtBed, kCorridor),
        bedObject(t.object("BedVolume", nullptr, kAtBed)),
        bed(make(t, bedObject)) {
    t.trigger(bedObject);
    bed.E_UiLocked = promptObject.ref<Animator>(&prompt);
    bed.SleepS = sleepAnimation.ref<Animator>(&sleepS);
    bed.Subtitle = subtitle.ref<SceneObject>(&subtitle);
    bed.PlayerTextGB = playerGroup.ref<SceneObject>(&playerGroup);
    bed.PlayerText = playerGroup.ref<TextLabel>(&playerText);
    bed.SpaceTextSkipSleep = skipHint.ref<SceneObject>(&skipHint);
    // Both fields point at one object, so shownWithHint tells that something was shown but not
    // through which of the two.
    bed.BLABLABLA = shownWithHint.ref<SceneObject>(&shownWithHint);
    bed.BLABLABLA2 = shownWithHint.ref<SceneObject>(&shownWithHint);
    bed.BlackImage = black.ref<SceneObject>(&black);
    // Hidden from the start, so that a later activeSelf() of true can only come from the script
    // under test.
    for (engine::Object* hidden : {&subtitle, &playerGroup, &skipHint, &shownWithHint, &black})
      hidden->setActive(false);
  }

  // All three must hold: the right text on a label whose group or subtitle is inactive does not
  // count as shown.
  bool lineShown(const std::string& line) const {
    return subtitle.activeSelf() && playerGroup.activeSelf() && playerText.text() == line;
  }
};

// The adverts and loads the scripts asked for, in the order they asked.
std::vector<std::string> adsAndLoads(TestGame& t) {
  std::vector<std::string> out;
  // Walks the trace in recorded order and keeps two kinds of event. An "ad" event with call
  // "interstitial" followed by a "load-request" for SecondNight gives {"ad interstitial", "load
  // SecondNight"}, so comparing the whole vector checks order and number at once.
  for (const auto& e : t.game().trace().events()) {
    if (e.event == "ad") out.push_back("ad " + *e.field("call"));
    if (e.event == "load-request") out.push_back("load " + *e.field("name"));
  }
  return out;
}

// Returns a reference, since the tests both read the flag and clear it by hand.
bool& stopOf(Flags& f) { return f.CharacterControler.StopW; }
bool& stopOfMidnight(Flags& f) { return f.CharacterControlerMID.StopW; }

// One row per bed and per answer it can give.
struct BedCase {
  const char* name;
  MakeBed make;
  // Picks the flag by which this bed holds the player; the midnight bed uses a different
  // controller's flag from the others.
  bool& (*stop)(Flags&);
  // Sets the flag that must be up before E is pressed for the bed to accept sleep.
  void (*allowSleep)(Flags&);
  // The value expected in SceanManeger.BedSays once sleep has started; false means it must stay
  // unset.
  bool setsBedSays;
  void (*arrange)(Flags&);  // what the night has done so far (null: nothing)
  std::string refusal;
  // Whether the refusal must also appear in the log trace, or must be absent from it.
  bool refusalLogged;
};

// A real function rather than null, because RefusingBed calls arrange unchecked and caseName
// compares against this address to tell plain rows from chore rows.
void nothingYet(Flags&) {}

// GoogleTest finds this by argument-dependent lookup and prints the row readably instead of as raw
// bytes.
void PrintTo(const BedCase& c, std::ostream* os) { *os << c.name << " \"" << c.refusal << '"'; }

const BedCase kBedCollider{"BedCollider",
                           makeBed<BedCollider>,
                           stopOf,
                           [](Flags& f) { f.Bed.CanSleep = true; },
                           true,
                           nothingYet,
                           "I need to go bathroom before I sleep...",
                           false};
const BedCase kBedCollider2{"BedCollider2",
                            makeBed<BedCollider2>,
                            stopOf,
                            [](Flags& f) { f.Bed2.CanSleep = true; },
                            true,
                            nothingYet,
                            "I need to take the boxes first",
                            true};
// Shares Bed2.CanSleep with BedCollider2; the two rows differ in script, refusal and setsBedSays.
const BedCase kBedCollider3{"BedCollider3",
                            makeBed<BedCollider3>,
                            stopOf,
                            [](Flags& f) { f.Bed2.CanSleep = true; },
                            false,
                            nothingYet,
                            "I need to clean the toilet first",
                            true};
const BedCase kMidnightBed{"BedColliderMIDnight3",
                           makeBed<BedColliderMIDnight3>,
                           stopOfMidnight,
                           [](Flags& f) { f.BedColliderMIDnight3.CanSleepMIDnight3 = true; },
                           false,
                           nothingYet,
                           "I just had the worst nightmare ever...I can't sleep now.",
                           false};

// Takes the row by value, so the shared constant stays as it was. Only the arrangement, the line
// and the logging change: the chore-done lines are expected not to be logged.
BedCase withChore(BedCase c, void (*arrange)(Flags&), std::string line) {
  c.arrange = arrange;
  c.refusal = std::move(line);
  c.refusalLogged = false;
  return c;
}

// GoogleTest needs unique names made of letters, digits and underscores. The index keeps rows of
// the same bed apart: the third row of RefusingBed becomes "BedCollider2_chore_done_2".
std::string caseName(const ::testing::TestParamInfo<BedCase>& info) {
  return std::string(info.param.name) + (info.param.arrange == nothingYet ? "" : "_chore_done") +
         "_" + std::to_string(info.index);
}

class RefusingBed : public ::testing::TestWithParam<BedCase> {};

TEST_P(RefusingBed, the_line_holds_the_player_every_frame_until_space) {
  const BedCase& c = GetParam();
  BedRoom room(c.make);
  c.arrange(room.t.flags());
  room.walkIn();
  EXPECT_TRUE(room.prompt.getBool("FadeIn"));
  room.pressE();
  EXPECT_FALSE(room.prompt.getBool("FadeIn"));
  EXPECT_TRUE(room.lineShown(c.refusal));
  // Clearing the flag by hand separates a bed that sets it every frame from one that sets it once
  // on the key press.
  c.stop(room.t.flags()) = false;  // someone else lets go: the bed takes him again
  room.t.frame();
  EXPECT_TRUE(c.stop(room.t.flags()));
  EXPECT_EQ(room.t.count("log", "text", c.refusal) > 0, c.refusalLogged);
  // Only the first night's bed sends the player to ask the way to the bathroom.
  EXPECT_EQ(room.t.flags().Bed.NeedToGoToToilet, std::string(c.name) == "BedCollider");

  room.space();
  EXPECT_FALSE(c.stop(room.t.flags()));
  EXPECT_FALSE(room.subtitle.activeSelf());
  EXPECT_FALSE(room.playerGroup.activeSelf());
  // Further frames show that Space ended the hold for good, as the bed would otherwise set the
  // flag again.
  room.t.frames(3);
  EXPECT_FALSE(c.stop(room.t.flags()));
  // This exact spelling is what a bed logs when sleep starts, so a count of zero means the refusal
  // never turned into sleep.
  EXPECT_EQ(room.t.count("log", "text", "intracted"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Beds, RefusingBed,
    ::testing::Values(kBedCollider, kBedCollider2,
                      withChore(
                          kBedCollider2, [](Flags& f) { f.putBoxDownManager.IsAllDone = true; },
                          "I need to tell Drubo that I have done the task."),
                      kBedCollider3,
                      withChore(
                          kBedCollider3, [](Flags& f) { f.YouCanClean.IsDoneCleaning = true; },
                          "I need to put the broom back to the room"),
                      kMidnightBed),
    caseName);

TEST(BedRetry, a_second_try_needs_leaving_and_coming_back) {
  BedRoom room(makeBed<BedCollider>);
  room.walkIn();
  room.pressE();
  room.space();
  // Permission arrives while he is still inside the volume, so the ignored E below is due to the
  // earlier try and not to a missing flag.
  room.t.flags().Bed.CanSleep = true;  // the toilet in between changes nothing while he stays
  room.pressE();
  room.t.frames(3);
  EXPECT_FALSE(room.t.flags().CharacterControler.StopW);
  EXPECT_FALSE(room.sleepS.getBool("Sleeep"));
  room.walkOut();
  room.walkIn();
  room.pressE();
  EXPECT_TRUE(room.sleepS.getBool("Sleeep"));
}

class AcceptingBed : public ::testing::TestWithParam<BedCase> {};

TEST_P(AcceptingBed, sleep_starts_once_and_holds_the_player) {
  const BedCase& c = GetParam();
  BedRoom room(c.make);
  c.allowSleep(room.t.flags());
  room.walkIn();
  room.pressE();
  // Many frames after a single E, so a bed that restarted sleep each frame would log more than
  // once below.
  room.t.frames(30);
  EXPECT_TRUE(room.sleepS.getBool("Sleeep"));
  EXPECT_TRUE(c.stop(room.t.flags()));
  EXPECT_EQ(room.t.flags().SceanManeger.BedSays, c.setsBedSays);
  EXPECT_EQ(room.t.count("log", "text", "intracted"), 1);
  EXPECT_FALSE(room.subtitle.activeSelf());
  // Sleep.SLP was never raised, so lying down alone must ask for neither an advert nor a load.
  EXPECT_TRUE(adsAndLoads(room.t).empty());
}

INSTANTIATE_TEST_SUITE_P(Beds, AcceptingBed,
                         ::testing::Values(kBedCollider, kBedCollider2, kBedCollider3,
                                           kMidnightBed),
                         caseName);

// Asleep in a bed that wakes into the next night.
struct WakeCase {
  BedCase bed;
  std::string nextNight;
  bool holdSpaceEarly;  // Space held down since before the sleep marker went up
};

void PrintTo(const WakeCase& c, std::ostream* os) {
  *os << c.bed.name << (c.holdSpaceEarly ? ", Space held early" : "");
}

class WakingBed : public ::testing::TestWithParam<WakeCase> {};

TEST_P(WakingBed, space_once_asleep_requests_an_advert_and_wakes_into_the_next_night) {
  const WakeCase& c = GetParam();
  BedRoom room(c.bed.make);
  c.bed.allowSleep(room.t.flags());
  room.walkIn();
  room.pressE();
  // Held from before the marker, so the skip must work from the key being down, not only from a
  // fresh press.
  if (c.holdSpaceEarly) room.t.hold(Key::Space);
  room.t.frames(20);
  EXPECT_TRUE(adsAndLoads(room.t).empty()) << "no skip before the sleep marker";
  EXPECT_FALSE(room.skipHint.activeSelf());

  room.t.flags().Sleep.SLP = true;
  // With Space already held, the first frame after the marker skips at once, so the hint is
  // checked only in the other case.
  if (!c.holdSpaceEarly) {
    room.t.frame();
    EXPECT_TRUE(room.skipHint.activeSelf());
    EXPECT_TRUE(room.shownWithHint.activeSelf());
    EXPECT_TRUE(room.bed.canSkip);
    room.t.press(Key::Space);
  }
  room.t.frame();
  // Exact equality: the advert comes first, and each request is made once.
  const std::vector<std::string> expected{"ad interstitial", "load " + c.nextNight};
  EXPECT_EQ(adsAndLoads(room.t), expected);
  EXPECT_EQ(room.t.game().sceneName(), c.nextNight);
  EXPECT_FALSE(c.bed.stop(room.t.flags()));
}

INSTANTIATE_TEST_SUITE_P(Beds, WakingBed,
                         ::testing::Values(WakeCase{kBedCollider, "SecondNight", false},
                                           WakeCase{kBedCollider, "SecondNight", true},
                                           WakeCase{kMidnightBed, "ForthNight", false}),
                         [](const auto& i) {
                           // The two BedCollider rows share bed and next night, so the suffix is
                           // what keeps their names unique.
                           return dh::test::caseNameOf(
                               i.param.bed.name, "to", i.param.nextNight,
                               i.param.holdSpaceEarly ? "space_held_early" : "");
                         });

TEST(BedSleepMarker, the_sleep_marker_alone_does_not_wake_a_player_who_never_lay_down) {
  BedRoom room(makeBed<BedCollider>);
  room.t.flags().Sleep.SLP = true;
  room.t.hold(Key::Space);
  room.t.frames(10);
  // canSkip follows the marker even for a player who is not in bed, so it cannot by itself be what
  // allows the wake-up.
  EXPECT_TRUE(room.bed.canSkip);
  EXPECT_TRUE(adsAndLoads(room.t).empty());
}

// Beds that go straight into a nightmare once the player is asleep; the order of the advert
// and the load is each bed's own.
struct NightmareCase {
  BedCase bed;
  std::vector<std::string> requests;
  // Whether StopW is down again after the frame that requests the nightmare.
  bool releasesPlayer;
};

void PrintTo(const NightmareCase& c, std::ostream* os) { *os << c.bed.name; }

class NightmareBed : public ::testing::TestWithParam<NightmareCase> {};

// Space is never pressed here: one frame with the marker up must make both requests, in the row's
// order.
TEST_P(NightmareBed, the_sleep_marker_loads_the_nightmare_at_once) {
  const NightmareCase& c = GetParam();
  BedRoom room(c.bed.make);
  c.bed.allowSleep(room.t.flags());
  room.walkIn();
  room.pressE();
  room.t.flags().Sleep.SLP = true;
  room.t.frame();
  EXPECT_EQ(adsAndLoads(room.t), c.requests);
  // Reads the flag directly instead of through c.bed.stop, which holds only while the rows are
  // beds that use CharacterControler.
  EXPECT_EQ(room.t.flags().CharacterControler.StopW, !c.releasesPlayer);
}

INSTANTIATE_TEST_SUITE_P(
    Beds, NightmareBed,
    ::testing::Values(NightmareCase{kBedCollider2, {"load NightMare1", "ad interstitial"}, true},
                      NightmareCase{kBedCollider3, {"ad interstitial", "load NightMare2"}, false}),
    [](const auto& i) { return dh::test::caseName(i.param.bed.name); });

}  // namespace
